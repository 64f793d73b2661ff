#include "platform/linux/SpawnProgramStarter.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

using kv::platform::SpawnProgramStarter;

// Programs start for real, without a shell: the parameters reach them as words, with
// quotes grouping, and nothing in them is interpreted.
class TestSpawnProgramStarter final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsProgramWithItsParameters();
    void programOnThePath();
    void missingProgramFails();
    void addressOpensAsTheUserWhoAskedForTheRights();
    void unknownUserOpensNothing();
};

namespace {
constexpr uid_t Nobody = 65534;

// Sets the variables for the life of a test and puts back what was there.
class Environment final {
public:
    void set(const char* name, const QByteArray& value) {
        if (!m_saved.contains(name))
            m_saved.insert(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv(name, value);
    }
    ~Environment() {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it.value())
                qputenv(it.key().constData(), *it.value());
            else
                qunsetenv(it.key().constData());
        }
    }

private:
    QMap<QByteArray, std::optional<QByteArray>> m_saved;
};

// A process that root runs through pkexec for the user `pkexecUid`, and a stand-in for the
// desktop's xdg-open, first on the PATH, that writes who it runs as and with what environment
// into `record`. Its folder is open to every user.
struct ElevatedOpening {
    explicit ElevatedOpening(const QByteArray& pkexecUid) {
        QFile opener(dir.filePath(QStringLiteral("xdg-open")));
        const QByteArray to = QFile::encodeName(record);
        ready = opener.open(QIODevice::WriteOnly) &&
                opener.write("#!/bin/sh\n{ echo \"uid=$(id -u) gid=$(id -g) groups=$(id -G) dir=$(pwd) address=$1\"; "
                             "echo \"descriptors $(ls /proc/$$/fd | tr '\\n' ' ')\"; env; } > '" +
                             to + ".part' && mv '" + to + ".part' '" + to + "'\n") > 0;
        opener.close();
        const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        ready = ready && opener.setPermissions(everyone) &&
                QFile::setPermissions(dir.path(), everyone | QFile::WriteGroup | QFile::WriteOther);
        env.set("PATH", QFile::encodeName(dir.path()) + ":/usr/bin:/bin");
        env.set("PKEXEC_UID", pkexecUid);
    }

    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("record"));
    Environment env;
    bool ready = false;
};
} // namespace

void TestSpawnProgramStarter::startsProgramWithItsParameters() {
    QTemporaryDir dir;
    const QString spaced = dir.filePath(QStringLiteral("a b"));
    const QString injected = dir.filePath(QStringLiteral("c;touch d"));
    SpawnProgramStarter starter;
    const auto started =
        starter.start(QStringLiteral("/usr/bin/touch"),
                      QLatin1Char('"') + spaced + QStringLiteral("\" \"") + injected + QLatin1Char('"'));
    QVERIFY2(started.ok(), started.ok() ? "" : qPrintable(started.error().message));
    QTRY_VERIFY(QFile::exists(spaced) && QFile::exists(injected));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("d"))));
}

void TestSpawnProgramStarter::programOnThePath() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("made"));
    SpawnProgramStarter starter;
    QVERIFY(starter.start(QStringLiteral("touch"), file).ok());
    QTRY_VERIFY(QFile::exists(file));
}

void TestSpawnProgramStarter::missingProgramFails() {
    SpawnProgramStarter starter;
    const auto started = starter.start(QStringLiteral("/nowhere/kv-no-such-program"), QStringLiteral("-x"));
    QVERIFY(!started.ok());
    QCOMPARE(started.error().code, kv::Error::Code::NotFound);
    QVERIFY(!starter.start(QStringLiteral("kv-no-such-program-anywhere"), QString()).ok());
}

// Root that runs for a user through pkexec (the elevated wizard) opens an address as that
// user: his ids and groups only, his home, his display, nothing else of root's environment.
void TestSpawnProgramStarter::addressOpensAsTheUserWhoAskedForTheRights() {
    if (::geteuid() != 0)
        QSKIP("only root can start a program as another user");
    const passwd* nobody = ::getpwuid(Nobody);
    if (!nobody)
        QSKIP("this machine has no user nobody");
    ElevatedOpening opening(QByteArray::number(Nobody));
    QVERIFY(opening.ready);
    opening.env.set("DISPLAY", ":42");
    opening.env.set("KV_ROOTS_OWN", "secret");
    opening.env.set("HOME", "/root");
    // A descriptor of root's that is not closed on exec.
    const int opened = ::open("/etc/shadow", O_RDONLY);
    const int rootsOwn = ::fcntl(opened, F_DUPFD, 100);
    ::close(opened);
    QVERIFY(rootsOwn >= 100);

    SpawnProgramStarter starter;
    const auto started = starter.start(QStringLiteral("https://www.tervane.example/"), QString());
    QVERIFY2(started.ok(), started.ok() ? "" : qPrintable(started.error().message));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(opening.record), 10000);
    QFile file(opening.record);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    const QByteArray who =
        "uid=65534 gid=" + QByteArray::number(nobody->pw_gid) + " groups=" + QByteArray::number(nobody->pw_gid);
    QVERIFY2(lines.value(0).startsWith(QByteArray(who + " dir=")), lines.value(0).constData());
    QVERIFY2(lines.value(0).endsWith(" address=https://www.tervane.example/"), lines.value(0).constData());
    QVERIFY(lines.contains("HOME=" + QByteArray(nobody->pw_dir)));
    QVERIFY(lines.contains("USER=" + QByteArray(nobody->pw_name)));
    QVERIFY(lines.contains("DISPLAY=:42"));
    QVERIFY(lines.contains("PATH=/usr/local/bin:/usr/bin:/bin"));
    // Nothing of root's open files goes along.
    const QByteArray descriptors = lines.value(1);
    QVERIFY2(descriptors.startsWith("descriptors ") &&
                 !descriptors.contains(QByteArray(' ' + QByteArray::number(rootsOwn) + ' ')),
             descriptors.constData());
    ::close(rootsOwn);
    for (const QByteArray& line : lines)
        QVERIFY2(!line.startsWith("KV_ROOTS_OWN=") && !line.startsWith("PKEXEC_UID="), line.constData());
}

// A user the machine does not know gets nothing opened, and root opens nothing in his place.
void TestSpawnProgramStarter::unknownUserOpensNothing() {
    if (::geteuid() != 0)
        QSKIP("only a process run as root for a user drops to him");
    ElevatedOpening opening("3999999999");
    QVERIFY(opening.ready);

    SpawnProgramStarter starter;
    const auto started = starter.start(QStringLiteral("https://www.tervane.example/"), QString());
    QVERIFY(!started.ok());
    QCOMPARE(started.error().code, kv::Error::Code::NotFound);
    QVERIFY(!QFile::exists(opening.record)); // refused before anything was started
}

QTEST_GUILESS_MAIN(TestSpawnProgramStarter)
#include "tst_spawnprogramstarter.moc"
