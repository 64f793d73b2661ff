// The session's folder of window sockets is trusted only as this user's private folder:
// anyone who could write into it could pose as one of the programs' windows.
#include "platform/linux/WindowSocketFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace kv::platform;
using namespace Qt::StringLiterals;

// Each row puts something at kv-windows in a new runtime folder, or leaves that name empty. It
// then calls WindowSocketFolder::open and checks whether the folder is accepted. An accepted
// folder must end up with mode 0700 and belong to the effective user.
class TestWindowSocketFolder final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Called before every row. emplace replaces the previous temporary folder, so every row starts
    // without kv-windows.
    void init() {
        m_runtime.emplace();
        QVERIFY(m_runtime->isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
    }

    void onlyAPrivateFolderOfOurOwn_data() {
        QTest::addColumn<QString>("found");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("none yet") << u"none"_s << true;
        // A folder of our own with mode 0777 is still accepted. The mode check below shows that
        // open() brings it back to 0700.
        QTest::newRow("ours, open to everyone") << u"open"_s << true;
        QTest::newRow("another user's") << u"another user's"_s << false;
        // A symlink is refused even though its target is a folder of ours.
        QTest::newRow("a link to a folder of ours") << u"link"_s << false;
    }
    void onlyAPrivateFolderOfOurOwn() {
        QFETCH(QString, found);
        QFETCH(bool, trusted);
        const QString folder = m_runtime->filePath(u"kv-windows"_s);
        const QByteArray native = QFile::encodeName(folder);
        if (found == u"open"_s) {
            QCOMPARE(::mkdir(native.constData(), 0700), 0);
            QCOMPARE(::chmod(native.constData(), 0777), 0);
        } else if (found == u"another user's"_s) {
            // Giving a folder to uid 65534 needs root, so this row is skipped for other users.
            if (::geteuid() != 0)
                QSKIP("only root can give a folder to another user");
            QCOMPARE(::mkdir(native.constData(), 0700), 0);
            QCOMPARE(::chown(native.constData(), 65534, 65534), 0);
        } else if (found == u"link"_s) {
            QVERIFY(QDir().mkpath(m_runtime->filePath(u"elsewhere"_s)));
            QVERIFY(QFile::link(m_runtime->filePath(u"elsewhere"_s), folder));
        }

        const WindowSocketFolder opened = WindowSocketFolder::open();
        QCOMPARE(opened.valid(), trusted);
        if (trusted) {
            struct stat info {};
            // lstat, and not stat, so a symlink at this name would be examined as itself.
            QCOMPARE(::lstat(native.constData(), &info), 0);
            QCOMPARE(info.st_mode & 07777, mode_t(0700));
            QCOMPARE(info.st_uid, ::geteuid());
        }
    }

private:
    std::optional<QTemporaryDir> m_runtime;
};

QTEST_GUILESS_MAIN(TestWindowSocketFolder)
#include "tst_windowsocketfolder.moc"
