/*
 * Tests the Linux platform services: folder lookup from KV_SYSROOT and the XDG variables, the
 * edition read from os-release, named mutexes built on flock files, and both the scripted and the
 * real message-box dialogs. Tests that change the environment do so through EnvGuard, whose
 * destructor restores each variable it touched when the test returns, also after a failed
 * QCOMPARE. Every test builds its own objects, so no state passes between test functions.
 */
#include "platform/SysPaths.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/linux/FlockNamedMutexes.h"
#include "platform/linux/LinuxKnownFolders.h"
#include "platform/linux/LinuxSystemInfo.h"
#include "platform/widgets/WidgetDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kv::platform;

// Sets environment variables for one test and puts the old values back afterwards.
class EnvGuard final {
public:
    // Only the first value seen for a name is saved, so setting the same variable twice still
    // restores what it held before the test.
    void set(const char* name, const QByteArray& value) {
        if (!m_saved.contains(name))
            m_saved.insert(name, qgetenv(name));
        qputenv(name, value);
    }
    ~EnvGuard() {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            // A null saved value stands for a variable that was unset, and it is unset again.
            if (it.value().isNull())
                qunsetenv(it.key().constData());
            else
                qputenv(it.key().constData(), it.value());
        }
    }

private:
    QMap<QByteArray, QByteArray> m_saved;
};

class TestPlatformServices final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void foldersFollowSysrootAndXdg() {
        EnvGuard env;
        env.set("KV_SYSROOT", "/srv/root/");
        env.set("XDG_DATA_HOME", "/home/u/data");
        env.set("TMPDIR", "/var/tmp/x");
        // The folders object is built before the later environment changes and still sees them, so
        // each lookup reads the environment when it is called.
        const LinuxKnownFolders folders;
        // The trailing slash of /srv/root/ is not doubled: the sysroot prefixes /var/lib as
        // /srv/root/var/lib.
        QCOMPARE(folders.commonAppData(), QStringLiteral("/srv/root/var/lib"));
        // Folders of the updater's own, which neither systemd nor the loader look into, and the
        // fonts folder of the machine, not of whoever runs the program.
        QCOMPARE(folders.windows(), QStringLiteral("/srv/root/usr/local/share/kvupdate/windows"));
        QCOMPARE(folders.system(), QStringLiteral("/srv/root/usr/local/lib/kvupdate/system"));
        // The user and temporary folders come from XDG_DATA_HOME and TMPDIR as given, without the
        // sysroot prefix.
        QCOMPARE(folders.userAppData(), QStringLiteral("/home/u/data"));
        QCOMPARE(folders.fonts(), QStringLiteral("/srv/root/usr/local/share/fonts"));
        QCOMPARE(folders.temp(), QStringLiteral("/var/tmp/x"));

        // A relative XDG value is ignored, as the base-directory rules say.
        env.set("HOME", "/home/u");
        env.set("XDG_DATA_HOME", "relative/data");
        // With HOME set to /home/u, the fallback is HOME followed by /.local/share.
        QCOMPARE(folders.userAppData(), QStringLiteral("/home/u/.local/share"));
        // An empty KV_SYSROOT means no prefix at all.
        env.set("KV_SYSROOT", "");
        QCOMPARE(folders.commonAppData(), QStringLiteral("/var/lib"));
    }

    void programFolderIsTheResolvedExecutable() {
        const LinuxKnownFolders folders;
        // canonicalFilePath resolves symbolic links, so the expected path is that of the real
        // executable.
        QCOMPARE(folders.programPath(), QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
        QCOMPARE(folders.programDir(), QFileInfo(folders.programPath()).absolutePath());
    }

    void editionFromOsRelease_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("edition");
        QTest::newRow("double quotes") << QByteArray(
                                              "NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n")
                                       << QStringLiteral("Debian GNU/Linux 12 (bookworm)");
        QTest::newRow("single quotes") << QByteArray("PRETTY_NAME='Fedora Linux 40'")
                                       << QStringLiteral("Fedora Linux 40");
        QTest::newRow("unquoted") << QByteArray("ID=arch\nPRETTY_NAME=Arch\n") << QStringLiteral("Arch");
        // Backslash escapes inside double quotes are undone: backslash-quote becomes a quote and
        // backslash-dollar a dollar sign.
        QTest::newRow("escapes") << QByteArray("PRETTY_NAME=\"A \\\"quoted\\\" \\$name\"")
                                 << QStringLiteral("A \"quoted\" $name");
        // Text with no PRETTY_NAME line gives a null QString.
        QTest::newRow("missing") << QByteArray("NAME=x\n") << QString();
        QTest::newRow("utf-8") << QByteArray("PRETTY_NAME=\"Syst\xc3\xa8me\"") << QStringLiteral("Syst\u00e8me");
    }
    void editionFromOsRelease() {
        QFETCH(QByteArray, text);
        QFETCH(QString, edition);
        QCOMPARE(LinuxSystemInfo::prettyName(text), edition);
    }

    void versionRecordIsTheNewestKnownFamily() {
        QTemporaryDir root;
        QVERIFY(QDir().mkpath(root.path() + QStringLiteral("/etc")));
        QFile osRelease(root.path() + QStringLiteral("/etc/os-release"));
        QVERIFY(osRelease.open(QIODevice::WriteOnly));
        osRelease.write("PRETTY_NAME=\"Test OS 1\"\n");
        osRelease.close();
        EnvGuard env;
        // Pointing KV_SYSROOT at the temporary tree makes the record read this etc/os-release
        // instead of the machine's own.
        env.set("KV_SYSROOT", QFile::encodeName(root.path()));

        const OsVersionRecord record = LinuxSystemInfo().versionRecord();
        QVERIFY(record.valid);
        // Only the edition comes from the file; for it the test expects the fixed platform id,
        // version 6.0 and Workstation.
        QCOMPARE(record.platformId, std::uint32_t(OsVersionRecord::WinNT));
        QCOMPARE(record.major, 6u);
        QCOMPARE(record.minor, 0u);
        QCOMPARE(int(record.productType), int(OsVersionRecord::Workstation));
        QCOMPARE(record.edition, QStringLiteral("Test OS 1"));
    }

    void namedMutexIsOnePerSession() {
        QTemporaryDir runtime;
        EnvGuard env;
        env.set("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        // The lock files go under XDG_RUNTIME_DIR, here a temporary folder, so the test stays
        // apart from any running session.
        FlockNamedMutexes mutexes;
        auto first = mutexes.tryAcquire(QStringLiteral("SolwenbrimletMutex"));
        QVERIFY(first);
        // A second acquire of a held name fails even within the same process, while a different
        // name is independent.
        QVERIFY(!mutexes.tryAcquire(QStringLiteral("SolwenbrimletMutex")));
        QVERIFY(mutexes.tryAcquire(QStringLiteral("OtherMutex")));
        // Releasing the first handle frees the name for the next acquire.
        first.reset();
        QVERIFY(mutexes.tryAcquire(QStringLiteral("SolwenbrimletMutex")));
    }

    // The lock is held across processes: a second process sees it taken until the
    // holder ends, also when it dies without releasing it.
    void namedMutexAcrossProcesses() {
        QTemporaryDir runtime;
        EnvGuard env;
        env.set("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        // Builds the same path the mutexes use, so the shell locks the very file tryAcquire will
        // try.
        const QString lockFile =
            runtime.path() + QLatin1Char('/') + FlockNamedMutexes::lockFileName(QStringLiteral("M"));
        // In the script, $1 is the lock file and sh fills $0; descriptor 9 stays open in the sleep
        // that exec puts in the shell's place, so the lock lasts until that process dies.
        QProcess holder;
        // One process that takes the lock and then only sleeps, so killing it ends the holder.
        holder.start(QStringLiteral("/bin/sh"),
                     {QStringLiteral("-c"), QStringLiteral("exec 9>\"$1\" && flock -n 9 && echo held && exec sleep 30"),
                      QStringLiteral("sh"), lockFile});
        // Waiting for the word held ensures the lock is taken before this process tries.
        QVERIFY(holder.waitForReadyRead(5000));
        FlockNamedMutexes mutexes;
        QVERIFY(!mutexes.tryAcquire(QStringLiteral("M")));
        holder.kill();
        // A flock lock goes away when its last descriptor closes, which happens when the killed
        // process ends.
        QVERIFY(holder.waitForFinished(5000));
        QVERIFY(mutexes.tryAcquire(QStringLiteral("M")));
    }

    void mutexNamesStayInTheFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("slash") << QStringLiteral("../../etc/passwd");
        QTest::newRow("dots") << QStringLiteral("..");
        QTest::newRow("blank and umlaut") << QStringLiteral("M\u00fctex 1");
    }
    void mutexNamesStayInTheFolder() {
        QFETCH(QString, name);
        // Hostile names must give a file name with no slash and no leading dot, and appending one
        // character must change the result, so distinct names do not share a lock file.
        const QString file = FlockNamedMutexes::lockFileName(name);
        QVERIFY(!file.contains(QLatin1Char('/')));
        QVERIFY(!file.startsWith(QLatin1Char('.')));
        QVERIFY(file != FlockNamedMutexes::lockFileName(name + QLatin1Char('x')));
    }

    void fakeDialogsNeverBlock_data() {
        QTest::addColumn<QList<DialogButton>>("buttons");
        QTest::addColumn<DialogButton>("escape");
        // In every row, the button expected without a queued answer is the last one listed.
        QTest::newRow("ok") << QList{DialogButton::Ok} << DialogButton::Ok;
        QTest::newRow("yes/no") << QList{DialogButton::Yes, DialogButton::No} << DialogButton::No;
        QTest::newRow("retry/cancel") << QList{DialogButton::Retry, DialogButton::Cancel} << DialogButton::Cancel;
        QTest::newRow("abort/retry/ignore")
            << QList{DialogButton::Abort, DialogButton::Retry, DialogButton::Ignore} << DialogButton::Ignore;
    }
    void fakeDialogsNeverBlock() {
        QFETCH(QList<DialogButton>, buttons);
        QFETCH(DialogButton, escape);
        kv::fake::FakeDialogs dialogs;
        DialogRequest request;
        request.buttons = buttons;
        // No answer is queued, so ask falls back to the escape button.
        QCOMPARE(dialogs.ask(request), escape);
        // A queued answer is used by the next ask, and both asks are recorded.
        dialogs.queueAnswer(buttons.first());
        QCOMPARE(dialogs.ask(request), buttons.first());
        QCOMPARE(dialogs.requests().size(), 2);
    }

    // The real message box shows the caller's captions and reports the button clicked.
    void widgetDialogsUseTheCaptions() {
        DialogRequest request;
        request.kind = DialogKind::Confirmation;
        request.title = QStringLiteral("Bestätigung");
        request.text = QStringLiteral("Line one\rLine two");
        request.buttons = {DialogButton::Yes, DialogButton::No};
        request.captions = {{DialogButton::Yes, QStringLiteral("&Ja")}, {DialogButton::No, QStringLiteral("&Nein")}};
        QStringList seen;
        QString text;
        // ask shows the box modally and blocks; this zero-delay timer fires inside that modal
        // event loop, once the box is the active modal widget.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->text();
            for (QAbstractButton* button : box->buttons())
                seen << button->text();
            box->button(QMessageBox::No)->click();
        });
        WidgetDialogs dialogs;
        QCOMPARE(dialogs.ask(request), DialogButton::No);
        // Sorted because the order in which the box lays out its buttons can depend on the
        // platform's button layout.
        seen.sort();
        QCOMPARE(seen, (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")}));
        // A lone carriage return in the request text is shown as a line break.
        QCOMPARE(text, QStringLiteral("Line one\nLine two"));
    }
};

// QTEST_MAIN creates a QApplication, which the real message box in widgetDialogsUseTheCaptions
// needs.
QTEST_MAIN(TestPlatformServices)
#include "tst_platformservices.moc"
