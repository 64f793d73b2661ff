/*
 * Checks AclSharedAccess against real POSIX access lists on a temporary tree. After
 * grantUsersChangeAccess, each file and folder must give group users rwx, folders must carry a
 * default list that files created later inherit, a second grant must leave the list unchanged, and
 * a missing path must fail with NotFound. aclOf reads a list through libacl as text lines, and
 * grantsUsers decides from those lines whether the group entry takes effect. The test is skipped
 * when the machine has no group users or the file system keeps no access lists.
 */
#include "platform/linux/AclSharedAccess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <sys/acl.h>

using namespace kv;
using namespace kv::platform;
using namespace Qt::StringLiterals;

namespace {

// The list as getfacl shows it, one entry a line.
QStringList aclOf(const QString& path, acl_type_t type) {
    // acl_get_file returns null both when the path is missing and when the file system has no
    // access lists; the single line "unreadable" covers both cases, and the test treats it as a
    // reason to skip.
    acl_t acl = acl_get_file(QFile::encodeName(path).constData(), type);
    if (!acl)
        return {u"unreadable"_s};
    // acl_to_text with a null length pointer gives text with one entry per line, such as
    // group:users:rwx; both the text and the list are freed with acl_free.
    char* text = acl_to_text(acl, nullptr);
    const QStringList lines = QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts);
    acl_free(text);
    acl_free(acl);
    return lines;
}

// The group entry only takes effect up to the mask, so a mask line must be mask::rwx, while a list
// with no mask line at all also passes; for example group:users:rwx with mask::r-x fails.
bool grantsUsers(const QStringList& acl) {
    return acl.contains(u"group:users:rwx"_s) && (acl.contains(u"mask::rwx"_s) || !acl.join(u' ').contains(u"mask"_s));
}

} // namespace

class TestAclSharedAccess final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // getgrnam returns null when the group database has no entry named users; every case here
        // needs that group, so the whole run is skipped.
        if (!::getgrnam("users"))
            QSKIP("this machine has no group users");
    }

    // The database's files and folders: every user gets rwx on each, and what is created
    // in the folder later inherits it.
    void grantsFilesAndFolders() {
        // Nested folders with a blank in one name; the file is created empty before any access
        // list is read.
        QTemporaryDir dir;
        const QString folder = dir.path() + u"/Solwen/Solwen brimlet/db"_s;
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + u"/sessions.dat"_s;
        QFile created(file);
        QVERIFY(created.open(QIODevice::WriteOnly));
        created.close();
        // Probed on the new file before any grant, so a file system without access lists skips
        // instead of failing.
        if (aclOf(file, ACL_TYPE_ACCESS).contains(u"unreadable"_s))
            QSKIP("the file system keeps no access lists");

        AclSharedAccess access;
        // Each item gets its own call, from the file up to the top folder.
        const QStringList items{file, folder, dir.path() + u"/Solwen/Solwen brimlet"_s, dir.path() + u"/Solwen"_s};
        for (const QString& item : items)
            QVERIFY(access.grantUsersChangeAccess(item));

        QVERIFY2(grantsUsers(aclOf(file, ACL_TYPE_ACCESS)), qPrintable(aclOf(file, ACL_TYPE_ACCESS).join(u' ')));
        QVERIFY(grantsUsers(aclOf(folder, ACL_TYPE_ACCESS)));
        // A folder's default list is what new entries inherit; it must grant the group and also
        // keep the owner's user::rwx.
        QVERIFY2(grantsUsers(aclOf(folder, ACL_TYPE_DEFAULT)), qPrintable(aclOf(folder, ACL_TYPE_DEFAULT).join(u' ')));
        QVERIFY(aclOf(folder, ACL_TYPE_DEFAULT).contains(u"user::rwx"_s));
        // The top folder gets a default list too, so entries made later at any level inherit it.
        QVERIFY(grantsUsers(aclOf(dir.path() + u"/Solwen"_s, ACL_TYPE_DEFAULT)));

        // A file that SQLite or another instance creates later in the folder.
        const QString later = folder + u"/sessions.dat.old"_s;
        QFile next(later);
        QVERIFY(next.open(QIODevice::WriteOnly));
        next.close();
        // Only the group entry is checked here, not the mask, because a new file's mask follows
        // the mode it was created with.
        QVERIFY(aclOf(later, ACL_TYPE_ACCESS).join(u' ').contains(u"group:users:rwx"_s));

        // Granted once, the list stays as it is.
        const QStringList before = aclOf(file, ACL_TYPE_ACCESS);
        // A repeated grant must succeed and leave the text identical, entry for entry.
        QVERIFY(access.grantUsersChangeAccess(file));
        QCOMPARE(aclOf(file, ACL_TYPE_ACCESS), before);
    }

    void missingItem() {
        AclSharedAccess access;
        // A path under a folder that does not exist must come back as an error with code NotFound.
        const Result<void> granted = access.grantUsersChangeAccess(u"/nonexistent/sessions.dat"_s);
        QVERIFY(!granted);
        QCOMPARE(granted.error().code, Error::Code::NotFound);
    }
};

QTEST_GUILESS_MAIN(TestAclSharedAccess)
#include "tst_aclsharedaccess.moc"
