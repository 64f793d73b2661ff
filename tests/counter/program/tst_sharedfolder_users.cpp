// Members of the group users sharing the installed database folder (3775 root:users, sticky),
// each running the built brimlet against real traffic in a network namespace: no member's
// blocks wait on another member. Whatever one member's run makes there, the others may write;
// a table damaged or deleted while its maker never starts again is brought back by the next
// start of any member, or of root, and the blocks of every member reach it, byte for byte as
// the kernel counted them. Needs root (to switch users and make namespaces), setpriv and
// iproute2.

#include "tests/counter/doubles/CountingMachine.h"
#include "tests/support/files/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <functional>
#include <grp.h>
#include <unistd.h>

using namespace kv;
using namespace Qt::StringLiterals;

namespace {
constexpr int FirstUser = 61011;
constexpr int SecondUser = 61012;
constexpr int pageSize = 4096; // SQLite's, of every table the program makes

// The kernel's bytes of brimlet's runs, at least and at most: a run's counting begins
// somewhere between the two readings startCounting takes.
struct Counted {
    qint64 least = 0;
    qint64 most = 0;
};

// One run of a session: started, counting a steady stream for a while, ended by SIGTERM;
// `meanwhile` happens half-way.
bool countedRun(test::CountingScene& scene, test::CounterSession& session, Counted& counted,
                const std::function<void()>& meanwhile = {}) {
    const test::CounterSession::Counting counting = session.startCounting(scene.traffic);
    if (!counting.started())
        return false;
    if (!scene.flow(1500))
        return false;
    if (meanwhile) {
        meanwhile();
        if (!scene.flow(1500))
            return false;
    }
    const qint64 end = scene.traffic.now().bytes;
    if (!session.end())
        return false;
    counted.least += end - counting.after;
    counted.most += end - counting.before;
    return true;
}
} // namespace

class TestSharedFolderUsers final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        if (const QString why = test::whyNoOtherMembers(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }

    // Every file a member's run leaves in the folder (the table, its backup, the files beside
    // them, the lock) is another member's to write; that member's run writes the table and
    // refreshes the backup in place, which stays the first member's.
    void filesOfOneMemberServeAnother() {
        const int users = int(::getgrnam("users")->gr_gid);
        test::CountingScene scene;
        QVERIFY(scene.ready());
        test::CountingMachine& machine = scene.machine;
        QVERIFY(machine.installDbFolder(users));

        Counted counted;
        test::CounterSession first(machine, scene.link, u"first"_s, u"1"_s, FirstUser, users);
        QVERIFY(countedRun(scene, first, counted));
        const QStringList made = QDir(machine.dbFolder()).entryList(QDir::Files | QDir::System | QDir::Hidden);
        for (const QString& name :
             {u"sessions.dat"_s, u"sessions.dat-wal"_s, u"sessions.dat-shm"_s, u"sessions.dat-journal"_s,
              u"sessions.dat.old"_s, u"sessions.dat.old-journal"_s, u"sessions.lck"_s})
            QVERIFY2(made.contains(name), qPrintable(made.join(u' ')));
        for (const QString& name : made) {
            const QString path = machine.dbFolder() + u'/' + name;
            QVERIFY2(test::runAs(SecondUser, users, u"test -r '%1' && test -w '%1'"_s.arg(path)), qPrintable(name));
        }

        test::CounterSession second(machine, scene.link, u"second"_s, u"1"_s, SecondUser, users);
        QVERIFY(countedRun(scene, second, counted));
        QVERIFY(second.journals().isEmpty());
        const QString backup = machine.dbFolder() + u"/sessions.dat.old"_s;
        QCOMPARE(QFileInfo(backup).ownerId(), uint(FirstUser));
        const test::Totals table = test::storedTotals(machine.database());
        const test::Totals copy = test::storedTotals(backup);
        qInfo("table: %lld rows, %lld bytes; backup: %lld rows, %lld bytes; the kernel counted %lld to %lld",
              static_cast<long long>(table.rows), static_cast<long long>(table.sum), static_cast<long long>(copy.rows),
              static_cast<long long>(copy.sum), static_cast<long long>(counted.least),
              static_cast<long long>(counted.most));
        QCOMPARE(table.rows, 2);
        QVERIFY(table.sum >= counted.least && table.sum <= counted.most);
        QCOMPARE(copy.rows, table.rows);
        QCOMPARE(copy.sum, table.sum);
    }

    // The first member's table is damaged, or deleted while its log still holds a transaction
    // (a run killed after a write leaves one), or while that member counts, and that member
    // never starts again, or once more only. The next start of the second member, of root, or
    // that one run of the first member brings the table back (from the backup where there is one, else empty), keeps
    // the damaged content and the log of the file that has gone aside, never reads that log
    // into the table, and from then on the second member's blocks reach the table.
    void tableOfAMemberWhoNeverStartsAgain_data() {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<QString>("repairer");
        for (const QString& trouble :
             {u"damaged"_s, u"damaged, no backup"_s, u"header destroyed"_s, u"deleted, its log holding a write"_s}) {
            QTest::addRow("%s, the second member's start", qPrintable(trouble)) << trouble << u"second"_s;
            QTest::addRow("%s, root's start", qPrintable(trouble)) << trouble << u"root"_s;
        }
        QTest::newRow("damaged, no backup, its own member's last start") << u"damaged, no backup"_s << u"first"_s;
        QTest::newRow("deleted while its own member counts") << u"deleted while counting"_s << u"first"_s;
    }
    void tableOfAMemberWhoNeverStartsAgain() {
        QFETCH(QString, trouble);
        QFETCH(QString, repairer);
        const int users = int(::getgrnam("users")->gr_gid);
        test::CountingScene scene;
        QVERIFY(scene.ready());
        test::CountingMachine& machine = scene.machine;
        QVERIFY(machine.installDbFolder(users));
        const QString data = machine.database();
        const QString backup = data + u".old"_s;

        Counted before;
        test::CounterSession first(machine, scene.link, u"first"_s, u"1"_s, FirstUser, users);
        QVERIFY(countedRun(scene, first, before));
        QCOMPARE(machine.rows().size(), 1);

        QByteArray damaged;
        if (trouble == u"deleted, its log holding a write"_s) {
            if (!test::haveTool("sqlite3"))
                QSKIP("needs the sqlite3 shell to leave a write in the log");
            // A second row, committed to the log and never folded into the file.
            QVERIFY(test::runAs(FirstUser, users,
                                u"sqlite3 '%1' '.dbconfig no_ckpt_on_close on' '.filectrl persist_wal 1' "
                                u"'INSERT INTO sessions (id, session_id, session_block, blockdate, blockduration,"
                                u" blockyear, blockmonth, blockweek, blockday, inbytes, outbytes, sumbytes)"
                                u" SELECT id + 1000, session_id, session_block, blockdate, blockduration, blockyear,"
                                u" blockmonth, blockweek, blockday, inbytes, outbytes, sumbytes FROM sessions'"
                                u" >/dev/null"_s.arg(data)));
            QVERIFY(QFileInfo(data + u"-wal"_s).size() > 0);
            QVERIFY(QFile::remove(data));
        }
        if (trouble == u"damaged"_s || trouble == u"damaged, no backup"_s || trouble == u"header destroyed"_s) {
            if (trouble == u"damaged, no backup"_s)
                QVERIFY(QFile::remove(backup) && QFile::remove(backup + u"-journal"_s));
            // The table's own page overwritten: its rows can no longer be read, and no
            // repair in the file brings them back. Without its header the file is no database
            // at all.
            const bool header = trouble == u"header destroyed"_s;
            QFile file(data);
            QVERIFY(file.open(QIODevice::ReadWrite) && file.size() > 2 * pageSize);
            QVERIFY(file.seek(header ? 0 : pageSize));
            QCOMPARE(file.write(QByteArray(header ? 100 : pageSize, '\xa5')), qint64(header ? 100 : pageSize));
            file.close();
            damaged = test::readFile(data);
        }

        Counted after;
        test::CounterSession second(machine, scene.link, u"second"_s, u"1"_s, SecondUser, users);
        if (repairer == u"root"_s) {
            test::CounterSession root(machine, scene.link, u"root"_s, u"1"_s);
            QVERIFY(countedRun(scene, root, after));
        } else if (repairer == u"first"_s) {
            const auto remove = [&] {
                QVERIFY(QFile::remove(data));
            };
            QVERIFY(countedRun(scene, first, after,
                               trouble == u"deleted while counting"_s ? std::function<void()>(remove) : nullptr));
        }
        QVERIFY(countedRun(scene, second, after));
        QVERIFY(countedRun(scene, second, after));

        // The rows of the first member come back with the backup; those of the runs since are
        // all there, and nothing waits in a journal.
        const bool restored = trouble != u"damaged, no backup"_s;
        const qint64 least = after.least + (restored ? before.least : 0);
        const qint64 most = after.most + (restored ? before.most : 0);
        const test::Totals table = test::storedTotals(data);
        qInfo("%lld rows, %lld bytes stored; the kernel counted %lld to %lld", static_cast<long long>(table.rows),
              static_cast<long long>(table.sum), static_cast<long long>(least), static_cast<long long>(most));
        QCOMPARE(table.rows, qint64(repairer == u"second"_s ? 2 : 3) + (restored ? 1 : 0));
        QVERIFY(table.sum >= least && table.sum <= most);
        QVERIFY(second.journals().isEmpty());
        // The damaged content is kept, under the name of the moment it gave way, and so is the
        // log of the file that went.
        if (trouble == u"deleted, its log holding a write"_s) {
            const QStringList kept = QDir(machine.dbFolder()).entryList({u"sessions-*.dat-wal"_s}, QDir::Files);
            QCOMPARE(kept.size(), 1);
            QVERIFY(QFileInfo(machine.dbFolder() + u'/' + kept.first()).size() > 0);
        } else if (!damaged.isEmpty()) {
            const QStringList kept = QDir(machine.dbFolder()).entryList({u"sessions-*.dat"_s}, QDir::Files);
            QCOMPARE(kept.size(), 1);
            QCOMPARE(test::readFile(machine.dbFolder() + u'/' + kept.first()), damaged);
        }
    }
};

QTEST_GUILESS_MAIN(TestSharedFolderUsers)
#include "tst_sharedfolder_users.moc"
