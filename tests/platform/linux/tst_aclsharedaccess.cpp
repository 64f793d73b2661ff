#include "platform/linux/AclSharedAccess.h"
#include "tests/support/files/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <grp.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kv;
using namespace kv::platform;
using namespace Qt::StringLiterals;
using kv::test::accessOf;

namespace {

constexpr uid_t Nobody = 65534;

// The list as getfacl shows it, one entry a line.
QStringList aclOf(const QString& path, acl_type_t type) {
    acl_t acl = acl_get_file(QFile::encodeName(path).constData(), type);
    if (!acl)
        return {u"unreadable"_s};
    char* text = acl_to_text(acl, nullptr);
    const QStringList lines = QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts);
    acl_free(text);
    acl_free(acl);
    return lines;
}

bool grantsUsers(const QStringList& acl) {
    return acl.contains(u"group:users:rwx"_s) && (acl.contains(u"mask::rwx"_s) || !acl.join(u' ').contains(u"mask"_s));
}

void touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("secret");
}

} // namespace

class TestAclSharedAccess final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        if (!::getgrnam("users"))
            QSKIP("this machine has no group users");
        QTemporaryDir dir;
        touch(dir.filePath(u"probe"_s));
        if (aclOf(dir.filePath(u"probe"_s), ACL_TYPE_ACCESS).contains(u"unreadable"_s))
            QSKIP("the file system keeps no access lists");
    }

    // The database's files and its folder: every user gets rwx on each, what is created in
    // the folder later inherits it, and the folder gets the sticky bit. Nothing above is
    // touched.
    void grantsFilesAndFolders() {
        QTemporaryDir dir;
        const QString folder = dir.path() + u"/Solwen/Solwen brimlet/db"_s;
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + u"/sessions.dat"_s;
        touch(file);
        const QByteArray parentBefore = accessOf(dir.path() + u"/Solwen/Solwen brimlet"_s);

        AclSharedAccess access;
        for (const QString& item : {folder, file})
            QVERIFY(access.grantUsersChangeAccess(item));

        QVERIFY2(grantsUsers(aclOf(file, ACL_TYPE_ACCESS)), qPrintable(aclOf(file, ACL_TYPE_ACCESS).join(u' ')));
        QVERIFY2(grantsUsers(aclOf(folder, ACL_TYPE_ACCESS)), qPrintable(aclOf(folder, ACL_TYPE_ACCESS).join(u' ')));
        QVERIFY2(grantsUsers(aclOf(folder, ACL_TYPE_DEFAULT)), qPrintable(aclOf(folder, ACL_TYPE_DEFAULT).join(u' ')));
        QVERIFY(aclOf(folder, ACL_TYPE_DEFAULT).contains(u"user::rwx"_s));
        QVERIFY(QFileInfo(folder).permissions().testFlag(QFile::WriteGroup));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
        QVERIFY(st.st_mode & S_ISVTX);
        QCOMPARE(accessOf(dir.path() + u"/Solwen/Solwen brimlet"_s), parentBefore);

        // A file that SQLite or another instance creates later in the folder.
        const QString later = folder + u"/sessions.dat.old"_s;
        touch(later);
        QVERIFY(aclOf(later, ACL_TYPE_ACCESS).join(u' ').contains(u"group:users:rwx"_s));

        // Granted once, the lists stay as they are.
        const QByteArray before = accessOf(file);
        QVERIFY(access.grantUsersChangeAccess(file));
        QCOMPARE(accessOf(file), before);
    }

    // What another user may have put into the shared folder under an item's name: it is
    // refused and left exactly as it was, and so is whatever it leads to.
    void leavesForeignItemsAlone_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("needsRoot");
        QTest::newRow("a link to a file") << u"link to file"_s << false;
        QTest::newRow("a link to a folder") << u"link to folder"_s << false;
        QTest::newRow("a dangling link") << u"dangling link"_s << false;
        QTest::newRow("a FIFO") << u"fifo"_s << false;
        QTest::newRow("a second name of a file") << u"hard link"_s << false;
        QTest::newRow("a file of another user") << u"other user's file"_s << true;
        QTest::newRow("a folder of another user") << u"other user's folder"_s << true;
    }
    void leavesForeignItemsAlone() {
        QFETCH(QString, item);
        QFETCH(bool, needsRoot);
        if (needsRoot && ::geteuid() != 0)
            QSKIP("needs root to give an item to another user");
        QTemporaryDir dir;
        const QString targets = dir.filePath(u"elsewhere"_s);
        QVERIFY(QDir().mkpath(targets));
        const QString secret = targets + u"/secret"_s;
        touch(secret);
        QVERIFY(QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner));
        const QString shared = dir.filePath(u"db"_s);
        QVERIFY(QDir().mkpath(shared));
        const QString name = shared + u"/sessions.dat"_s;
        QString target = secret;
        if (item == u"link to file"_s) {
            QVERIFY(QFile::link(secret, name));
        } else if (item == u"link to folder"_s) {
            target = targets;
            QVERIFY(QFile::link(targets, name));
        } else if (item == u"dangling link"_s) {
            QVERIFY(QFile::link(targets + u"/none"_s, name));
        } else if (item == u"fifo"_s) {
            QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0666), 0);
            target = name;
        } else if (item == u"hard link"_s) {
            QCOMPARE(::link(QFile::encodeName(secret).constData(), QFile::encodeName(name).constData()), 0);
        } else {
            target = name;
            if (item == u"other user's file"_s)
                touch(name);
            else
                QVERIFY(QDir().mkpath(name));
            QCOMPARE(::chown(QFile::encodeName(name).constData(), Nobody, Nobody), 0);
        }
        const QByteArray before = accessOf(target);
        QByteArray content;
        if (QFileInfo(target).isFile() && item != u"fifo"_s) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            content = file.readAll();
        }

        const Result<void> granted = AclSharedAccess().grantUsersChangeAccess(name);
        QVERIFY(!granted);
        QVERIFY2(granted.error().code == Error::Code::AccessDenied, qPrintable(granted.error().message));
        QVERIFY(granted.error().message.startsWith(name));
        QCOMPARE(accessOf(target), before);
        if (!content.isEmpty()) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content);
        }
    }

    // The folder as the installation makes it for every user (rwxrwsr-t root:users): it
    // grants the access through its owning group already, which another user's start
    // accepts without a word and without a change.
    void acceptsTheOwningGroup() {
        if (::geteuid() != 0)
            QSKIP("needs root to give a folder to another user");
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"db"_s);
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), Nobody, ::getgrnam("users")->gr_gid), 0);
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 03775), 0);
        const QByteArray before = accessOf(folder);
        QVERIFY(AclSharedAccess().grantUsersChangeAccess(folder));
        QCOMPARE(accessOf(folder), before);
    }

    // The database is open while its files are shared: the record locks SQLite holds on
    // them stay. Closing any other descriptor of a file would drop them all, and another
    // instance could then take the open database for unused and remove its log.
    void keepsTheLocksOfTheProcess() {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"sessions.dat"_s);
        touch(file);
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(fd >= 0);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_len = 1;
        QCOMPARE(::fcntl(fd, F_SETLK, &lock), 0);

        QVERIFY(AclSharedAccess().grantUsersChangeAccess(file));

        // Another process sees the lock still held.
        const pid_t child = ::fork();
        if (child == 0) {
            const int other = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
            struct flock probe {};
            probe.l_type = F_WRLCK;
            probe.l_whence = SEEK_SET;
            probe.l_len = 1;
            ::_exit(other >= 0 && ::fcntl(other, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK ? 0 : 1);
        }
        int status = -1;
        QCOMPARE(::waitpid(child, &status, 0), child);
        ::close(fd);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    void missingItem() {
        AclSharedAccess access;
        const Result<void> granted = access.grantUsersChangeAccess(u"/nonexistent/sessions.dat"_s);
        QVERIFY(!granted);
        QCOMPARE(granted.error().code, Error::Code::NotFound);
    }
};

QTEST_GUILESS_MAIN(TestAclSharedAccess)
#include "tst_aclsharedaccess.moc"
