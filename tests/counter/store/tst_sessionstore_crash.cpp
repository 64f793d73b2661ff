// The session store under real processes: a writer killed with SIGKILL at random moments,
// and two writers at once on one database.

#include "counter_app/core/store/RunningBlockJournal.h"
#include "counter_app/core/store/SessionStore.h"
#include "counter_app/core/store/SqliteDatabase.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakePlatform.h"
#include "tests/counter/doubles/SessionStoreDoubles.h"
#include "tests/counter/doubles/TableFile.h"

#include <QDir>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace kv;
using namespace Qt::StringLiterals;

namespace {

const QString writer = QString::fromUtf8(SESSION_WRITER);
const qint64 firstStartMs = QDateTime(QDate(2010, 1, 4), QTime(8, 0)).toMSecsSinceEpoch();
constexpr qint64 tenDaysMs = 10LL * 24 * 3600 * 1000;

using test::StoredRow;

// Stored rows by id.
QHash<qint64, StoredRow> rowsOf(const QString& path) {
    QHash<qint64, StoredRow> rows;
    for (const StoredRow& row : test::storedRows(path, 1500).value_or(QList<StoredRow>{}))
        rows.insert(row.id, row);
    return rows;
}

bool verifies(const QString& path) {
    SqliteDatabase db;
    if (!db.open(path, SqliteDatabase::OpenMode::ReadWrite, 1500))
        return false;
    const Result<QStringList> problems = db.integrityProblems();
    return problems && problems->isEmpty();
}

QStringList args(const QString& root, const QString& user, qint64 startMs, int tag, int blocks) {
    return {root, user, QString::number(startMs), QString::number(tag), QString::number(blocks)};
}

QByteArray runWriter(const QStringList& arguments, const QString& program = writer, const QStringList& asUser = {}) {
    QProcess process;
    if (asUser.isEmpty())
        process.start(program, arguments);
    else
        process.start(u"setpriv"_s, asUser + QStringList{program} + arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return "failed: " + process.readAllStandardError();
    return process.readAllStandardOutput().trimmed().split('\n').last();
}

} // namespace

class TestSessionStoreCrash final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Killed anywhere (in a write, a backup copy, a journal refresh, the start itself),
    // the writer leaves a database that verifies at the next start, holds every block
    // whose write returned, and gets the running block back from the journal.
    void killedWriter() {
        QTemporaryDir dir;
        const QString root = dir.path();
        const QString user = root + u"/user"_s;
        fake::FakePlatform fakes;
        fakes.folders().setRoot(root);
        fakes.folders().setUserAppData(user);
        const QString folder = SessionStore::databaseFolder(fakes.folders(), kv::OSVersionClass::Version6);
        const QString data = folder + u"/sessions.dat"_s;
        const RunningBlockJournal journal(SessionStore::journalPath(fakes.folders()));

        // KV_TEST_SEED=<number> replays a run whose seed a failure printed.
        bool given = false;
        const quint32 fromEnvironment = qEnvironmentVariable("KV_TEST_SEED").toUInt(&given);
        const quint32 seed = given ? fromEnvironment : QRandomGenerator::global()->generate();
        qInfo("seed %u (KV_TEST_SEED=%u replays it)", seed, seed);
        QRandomGenerator random(seed);
        QHash<qint64, StoredRow> expected; // every block that must be stored, by id
        int journalsBroughtBack = 0;

        for (int cycle = 0; cycle < 40; ++cycle) {
            const qint64 startMs = firstStartMs + cycle * tenDaysMs;
            QProcess child;
            child.start(writer, args(root, user, startMs, cycle, -1));
            QVERIFY(child.waitForStarted());
            // Killed after a random number of its lines: somewhere in the middle of the
            // next step, wherever the child has got to when the signal lands.
            const int lines = random.bounded(1, 30);
            QList<QByteArray> output;
            while (output.size() < lines && child.state() == QProcess::Running) {
                if (!child.canReadLine() && !child.waitForReadyRead(5000))
                    break;
                while (child.canReadLine())
                    output.append(child.readLine().trimmed());
            }
            QVERIFY2(child.state() == QProcess::Running, child.readAllStandardError().constData());
            child.kill();
            QVERIFY(child.waitForFinished());
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
                output.append(line.trimmed());

            std::optional<QList<QByteArray>> running; // the last journal line without its write
            // A journal announced but not confirmed: the kill may have landed after the file
            // was complete and before the child said so.
            std::optional<QString> announced;
            for (const QByteArray& line : output) {
                const QList<QByteArray> f = line.split(' ');
                if (f.first() == "U") {
                    announced = QString::fromLatin1(f.at(1) + ' ' + f.at(2));
                } else if (f.first() == "J") {
                    running = f;
                    announced.reset();
                } else if (f.first() == "W") {
                    const qint64 id = f.at(1).toLongLong();
                    expected.insert(id, {id, {}, f.at(2).toLongLong(), f.at(3).toLongLong(), 0});
                    running.reset();
                    announced.reset();
                }
            }

            // The next start.
            fakes.clock().set(QDateTime::fromMSecsSinceEpoch(startMs + tenDaysMs / 2));
            test::StoreHost host;
            {
                SessionStore store(fakes.platform(), host, kv::OSVersionClass::Version6);
                host.watch(store);
                store.OpenStore();
                store.ContinueNumbering();
            }
            QVERIFY2(host.alerts.isEmpty(), qPrintable(host.alerts.join(u'\n')));
            QVERIFY2(host.logLines.isEmpty(), qPrintable(host.logLines.join(u'\n')));
            QVERIFY(!QFile::exists(journal.path()));
            QVERIFY(verifies(data));
            // A kill in the backup's refresh leaves nothing beside the copy after the start
            // (an empty journal only holds its name).
            QCOMPARE(QDir(folder).entryList(
                         {u"sessions.dat.old-wal"_s, u"sessions.dat.old-shm"_s, u"sessions.dat.backup-*"_s},
                         QDir::Files | QDir::System),
                     QStringList());
            QCOMPARE(QFileInfo(folder + u"/sessions.dat.old-journal"_s).size(), 0);

            const QHash<qint64, StoredRow> rows = rowsOf(data);
            if (running) {
                // Either the journal brought it back, or it was written after its last
                // snapshot, just before the kill: it is there with at least these totals.
                const QString blockdate = QString::fromLatin1(running->at(2) + ' ' + running->at(3));
                const auto found = std::find_if(rows.begin(), rows.end(),
                                                [&](const StoredRow& t) { return t.blockdate == blockdate; });
                QVERIFY2(found != rows.end(), qPrintable(blockdate));
                QVERIFY(found->in >= running->at(4).toLongLong());
                QVERIFY(found->out >= running->at(5).toLongLong());
                expected.insert(found.key(), *found);
                ++journalsBroughtBack;
            }
            if (announced) {
                const auto found = std::find_if(rows.begin(), rows.end(),
                                                [&](const StoredRow& t) { return t.blockdate == *announced; });
                if (found != rows.end()) {
                    expected.insert(found.key(), *found);
                    ++journalsBroughtBack;
                }
            }
            for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
                QVERIFY2(rows.contains(it.key()), qPrintable(u"block %1 lost"_s.arg(it.key())));
                QCOMPARE(rows.value(it.key()).in, it->in);
                QCOMPARE(rows.value(it.key()).out, it->out);
            }
            QCOMPARE(rows.size(), expected.size());
        }
        QVERIFY(verifies(folder + u"/sessions.dat.old"_s));
        QCOMPARE(QDir(folder).entryList({u"sessions-*"_s}, QDir::Files), QStringList());
        qInfo("%lld blocks stored, %d running blocks brought back by the journal",
              static_cast<long long>(expected.size()), journalsBroughtBack);
    }

    // Two instances write into one database from their first start on: neither reports
    // an error, and every block of both is stored once.
    void twoWriters() {
        QTemporaryDir dir;
        const QString root = dir.path();
        constexpr int blocks = 150;
        QProcess a;
        QProcess b;
        a.start(writer, args(root, root + u"/a"_s, firstStartMs, 1, blocks));
        b.start(writer, args(root, root + u"/b"_s, firstStartMs + 7, 2, blocks));
        QVERIFY(a.waitForFinished(60000));
        QVERIFY(b.waitForFinished(60000));
        for (QProcess* p : {&a, &b}) {
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                     p->readAllStandardError().constData());
            QVERIFY(p->readAllStandardOutput().trimmed().endsWith("done"));
        }

        fake::FakePlatform fakes;
        fakes.folders().setRoot(root);
        const QString folder = SessionStore::databaseFolder(fakes.folders(), kv::OSVersionClass::Version6);
        const QHash<qint64, StoredRow> rows = rowsOf(folder + u"/sessions.dat"_s);
        QSet<qint64> totals;
        for (const StoredRow& t : rows)
            totals.insert(t.in);
        QSet<qint64> expected;
        for (qint64 tag : {1, 2}) {
            for (qint64 i = 0; i < blocks; ++i)
                expected.insert(tag * 1000000000 + i * 10 + 1 + 5);
        }
        QCOMPARE(rows.size(), 2 * blocks);
        QCOMPARE(totals, expected);
        QVERIFY(verifies(folder + u"/sessions.dat"_s));
        QVERIFY(verifies(folder + u"/sessions.dat.old"_s));
    }

    // The database that root's instance created is written by an instance of another
    // user, who is only in the group of all users: the access step lets him.
    void anotherUserWrites() {
        if (::geteuid() != 0)
            QSKIP("needs root to start an instance as another user");
        QTemporaryDir dir;
        const QString root = dir.path();
        const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(root, open));
        for (QDir up(root); up.cdUp();) {
            if (!QFileInfo(up.path()).permissions().testFlag(QFile::ExeOther))
                QSKIP("the temporary folder is out of another user's reach");
            if (up.isRoot())
                break;
        }
        // The build folder may be out of his reach: the writer runs from the tree.
        const QString program = root + u"/session_writer"_s;
        QVERIFY(QFile::copy(writer, program));
        QVERIFY(QFile::setPermissions(program, open));
        const QString home = root + u"/nobody"_s;
        QVERIFY(QDir().mkpath(home));
        QVERIFY(QFile::setPermissions(home, QFile::Permissions(0x7777)));
        const QStringList nobody{u"--reuid=65534"_s, u"--regid=100"_s, u"--clear-groups"_s};

        QCOMPARE(runWriter(args(root, root + u"/root"_s, firstStartMs, 1, 3) << u"acl"_s), QByteArray("done"));
        QCOMPARE(runWriter(args(root, home, firstStartMs + tenDaysMs, 2, 3) << u"acl"_s, program, nobody),
                 QByteArray("done"));
        QCOMPARE(runWriter(args(root, root + u"/root"_s, firstStartMs + 2 * tenDaysMs, 3, 3) << u"acl"_s),
                 QByteArray("done"));

        fake::FakePlatform fakes;
        fakes.folders().setRoot(root);
        const QString folder = SessionStore::databaseFolder(fakes.folders(), kv::OSVersionClass::Version6);
        QCOMPARE(rowsOf(folder + u"/sessions.dat"_s).size(), 9);
        QVERIFY(verifies(folder + u"/sessions.dat.old"_s));
    }
};

QTEST_GUILESS_MAIN(TestSessionStoreCrash)
#include "tst_sessionstore_crash.moc"
