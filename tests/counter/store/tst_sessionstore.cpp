#include "counter_app/core/store/RunningBlockJournal.h"
#include "counter_app/core/store/SessionRepair.h"
#include "counter_app/core/store/SessionStore.h"
#include "counter_app/core/store/SessionTable.h"
#include "counter_app/core/store/SqliteDatabase.h"
#include "counter_app/core/store/SqliteStatement.h"
#include "platform/FileLock.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeSharedAccess.h"
#include "tests/counter/doubles/DataModuleDoubles.h"
#include "tests/counter/doubles/SessionStoreDoubles.h"
#include "tests/counter/doubles/TableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace kv;
using namespace Qt::StringLiterals;
using kv::test::writeTable;

namespace {

const QDateTime startTime(QDate(2010, 1, 2), QTime(12, 0)); // a Saturday
const QString stamp = u"20100102120000"_s;

struct Row {
    qint64 id = 0;
    qint64 sessionId = 0;
    qint64 sessionBlock = 0;
    QString blockdate;
    QString blockduration;
    qint64 year = 0, month = 0, week = 0, day = 0;
    qint64 in = 0, out = 0, sum = 0;
};

QList<Row> rowsOf(const QString& path) {
    SqliteDatabase db;
    QList<Row> rows;
    if (!db.open(path, SqliteDatabase::OpenMode::ReadWrite, 1000))
        return rows;
    SqliteStatement query(db, "SELECT id, session_id, session_block, blockdate, blockduration, blockyear, blockmonth,"
                              " blockweek, blockday, inbytes, outbytes, sumbytes FROM sessions ORDER BY id");
    while (true) {
        const Result<bool> row = query.step();
        if (!row || !*row)
            break;
        rows.append({query.int64At(0), query.int64At(1), query.int64At(2), query.textAt(3), query.textAt(4),
                     query.int64At(5), query.int64At(6), query.int64At(7), query.int64At(8), query.int64At(9),
                     query.int64At(10), query.int64At(11)});
    }
    return rows;
}

QList<qint64> idsOf(const QList<Row>& rows) {
    QList<qint64> ids;
    for (const Row& row : rows)
        ids.append(row.id);
    return ids;
}

bool sticky(const QString& folder) {
    struct stat st {};
    return ::stat(QFile::encodeName(folder).constData(), &st) == 0 && (st.st_mode & S_ISVTX) != 0;
}

bool verifies(const QString& path) {
    SqliteDatabase db;
    if (!db.open(path, SqliteDatabase::OpenMode::ReadWrite, 1000))
        return false;
    const Result<QStringList> problems = db.integrityProblems();
    return problems && problems->isEmpty();
}

QStringList keptAside(const QString& folder) {
    return QDir(folder).entryList({u"sessions-*.dat"_s, u"sessions-*.dat.old"_s}, QDir::Files, QDir::Name);
}

SessionBlock block(qint64 id, const QDateTime& start, qint64 in, qint64 out) {
    SessionBlock b;
    b.id = id;
    b.sessionId = id;
    b.start = start;
    b.end = start.addSecs(1800);
    b.inBytes = in;
    b.outBytes = out;
    return b;
}

// One block an hour from Monday 5 January 2009, all in ISO year 2009.
QList<SessionBlock> hourlyBlocks(int count) {
    QList<SessionBlock> blocks;
    const QDateTime first(QDate(2009, 1, 5), QTime(0, 0));
    for (int i = 1; i <= count; ++i)
        blocks.append(block(i, first.addSecs(3600LL * i), 1000LL * i, i));
    return blocks;
}

// --- damage done to a table file the way a disk or a crash does it ---------------------

quint32 bigEndian(const QByteArray& bytes, qsizetype at, int size) {
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | static_cast<quint8>(bytes.at(at + i));
    return value;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

qsizetype rootPage(const QString& path, const char* name) {
    SqliteDatabase db;
    if (!db.open(path, SqliteDatabase::OpenMode::ReadWrite, 1000))
        return -1;
    SqliteStatement query(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?1");
    query.bind(1, QString::fromLatin1(name));
    const Result<bool> row = query.step();
    return row && *row ? static_cast<qsizetype>(query.int64At(0)) : -1;
}

// The first entry of the index blockyear names another year: the index no longer
// matches the table, while every page is still sound.
void damageIndexEntry(const QString& path) {
    const qsizetype root = rootPage(path, "blockyear");
    QByteArray file = readFile(path);
    const qsizetype pageSize = bigEndian(file, 16, 2);
    const qsizetype page = (root - 1) * pageSize;
    QCOMPARE(static_cast<quint8>(file.at(page)), quint8(0x0A)); // a leaf page of an index
    const qsizetype cell = page + bigEndian(file, page + 8, 2);
    // payload length, header length 3, serial types int16 (the year) and the row id
    const qsizetype year = cell + 1 + 3;
    QCOMPARE(bigEndian(file, year, 2), 2009u);
    file[year + 1] = static_cast<char>(2008 & 0xff);
    writeFile(path, file);
}

// A page in the middle of the table is wiped out. Gives the ids that lay on it.
QList<qint64> damageTablePage(const QString& path) {
    const qsizetype root = rootPage(path, "sessions");
    QByteArray file = readFile(path);
    const qsizetype pageSize = bigEndian(file, 16, 2);
    const qsizetype page = (root - 1) * pageSize;
    [&] {
        QCOMPARE(static_cast<quint8>(file.at(page)), quint8(0x05));
    }(); // an interior page of a table
    // Each interior cell: the child's page number and the highest id on that child.
    const auto cellAt = [&](int i) {
        return page + bigEndian(file, page + 12 + 2 * i, 2);
    };
    const auto childOf = [&](int i) {
        return static_cast<qsizetype>(bigEndian(file, cellAt(i), 4));
    };
    const auto highestIdOf = [&](int i) { // a varint; ids below 128 take one byte, below 16384 two
        const qsizetype at = cellAt(i) + 4;
        const auto first = static_cast<quint8>(file.at(at));
        if (first < 0x80)
            return static_cast<qint64>(first);
        return static_cast<qint64>((first & 0x7f) << 7 | static_cast<quint8>(file.at(at + 1)));
    };
    QList<qint64> lost;
    for (qint64 id = highestIdOf(0) + 1; id <= highestIdOf(1); ++id)
        lost.append(id);
    file.replace((childOf(1) - 1) * pageSize, pageSize, QByteArray(pageSize, '\0'));
    writeFile(path, file);
    return lost;
}

void damageHeader(const QString& path) {
    QByteArray file = readFile(path);
    file.replace(0, 100, QByteArray(100, 'x'));
    writeFile(path, file);
}

// A machine with a temporary folder tree and a data module around the store.
struct Scene {
    Scene() {
        fakes.folders().setRoot(dir.path());
        fakes.clock().set(startTime);
    }

    QString folder() const { return SessionStore::databaseFolder(fakes.folders(), kv::OSVersionClass::Version6); }
    QString data() const { return folder() + u"/sessions.dat"_s; }
    QString backup() const { return folder() + u"/sessions.dat.old"_s; }
    RunningBlockJournal journal() const { return RunningBlockJournal(SessionStore::journalPath(fakes.folders())); }

    // The data module's start: open, sums, numbering, first block; then the full
    // verification the store's thread runs after it, with its repair, as the next tick
    // finds them.
    std::unique_ptr<SessionStore> start(OSVersionClass osVersionClass = OSVersionClass::Version6,
                                        SessionStoreOptions options = {}, test::StoreHost* other = nullptr) {
        test::StoreHost& h = other ? *other : host;
        auto store = std::make_unique<SessionStore>(fakes.platform(), h, osVersionClass, options);
        h.watch(*store);
        store->OpenStore();
        store->CalculateSums();
        store->ContinueNumbering();
        store->NewSessionBlock(fakes.clock().now());
        store->finishBackgroundWork();
        return store;
    }

    // Two blocks of a first run, ended a minute and two minutes after the start; gives the
    // backup as it stood after the first: a sound, older copy of the table.
    QByteArray endTwoBlocks(SessionStore& store) {
        endBlock(store, startTime.addSecs(60), 10, 1);
        QByteArray copyOfOne = readFile(backup());
        endBlock(store, startTime.addSecs(120), 20, 2);
        return copyOfOne;
    }

    // Ends the running block at `end` with this traffic, as the tick does: the block is
    // written and the next one begins, its counter from nothing. The backup copy, made on
    // the store's thread, is complete when it returns.
    void endBlock(SessionStore& store, const QDateTime& end, qint64 in, qint64 out, test::StoreHost* other = nullptr) {
        test::StoreHost& h = other ? *other : host;
        h.inTotal = in;
        h.outTotal = out;
        fakes.clock().set(end);
        store.WriteSessionBlock(h.totals());
        store.NewSessionBlock(end);
        h.inTotal = 0;
        h.outTotal = 0;
        store.finishBackgroundWork();
    }

    QTemporaryDir dir;
    fake::FakePlatform fakes;
    test::StoreHost host;
};

using Blocks = QList<std::pair<QDateTime, qint64>>;

} // namespace

class TestSessionStore final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // First start: every folder and the table are created, nothing is reported, and the
    // machine's users get access unless the system is of the 95 family.
    void firstStart_data() {
        QTest::addColumn<int>("osVersionClass");
        QTest::addColumn<bool>("grantFails");
        QTest::addColumn<bool>("perUser");
        QTest::addColumn<bool>("shared");

        QTest::newRow("version 6") << int(OSVersionClass::Version6) << false << false << true;
        QTest::newRow("unknown version") << int(OSVersionClass::Unknown) << false << false << true;
        QTest::newRow("Windows 98") << int(OSVersionClass::Windows98) << false << true << false;
        QTest::newRow("access lists refused") << int(OSVersionClass::Version6) << true << false << true;
    }
    void firstStart() {
        QFETCH(int, osVersionClass);
        QFETCH(bool, grantFails);
        QFETCH(bool, perUser);
        QFETCH(bool, shared);
        Scene scene;
        scene.fakes.sharedAccess().setFailing(grantFails);
        const OSVersionClass osClass = OSVersionClass::fromNumber(osVersionClass);
        auto store = scene.start(osClass);

        const QString base = perUser ? scene.fakes.folders().userAppData() : scene.fakes.folders().commonAppData();
        const QString folder = base + u"/Solwen/Solwen brimlet/db"_s;
        QCOMPARE(SessionStore::databaseFolder(scene.fakes.folders(), osClass), folder);
        QVERIFY(QFileInfo(folder + u"/sessions.dat"_s).isFile());
        QVERIFY(scene.host.alerts.isEmpty());
        QCOMPARE(store->FID, 1);
        QCOMPARE(store->FSessionID, 1);
        QCOMPARE(store->FSessionBlock, 1);
        QCOMPARE(store->FMonthSum, 0);
        QCOMPARE(store->FWeekSum, 0);

        // The folder and every file in it, the lock and the file that holds the journal's name
        // included; nothing above the folder. What cannot be shared is logged, once.
        const QString data = folder + u"/sessions.dat"_s;
        const QStringList expected = shared ? QStringList{folder,
                                                          data,
                                                          folder + u"/sessions.lck"_s,
                                                          data + u"-wal"_s,
                                                          data + u"-shm"_s,
                                                          data + u"-journal"_s}
                                            : QStringList{};
        QCOMPARE(scene.fakes.sharedAccess().granted(), expected);
        QCOMPARE(scene.host.logLines.size(), grantFails ? expected.size() : 0);
        for (const QString& line : std::as_const(scene.host.logLines))
            QVERIFY(line.startsWith(u"[T_dm.DataModuleCreate] "_s) && line.endsWith(u": not the owner"_s));
        // A shared folder made by the program: every user may add entries, none may remove
        // another's (the access step, here a fake, adds the group's entry).
        QCOMPARE(QFileInfo(folder).permissions().testFlag(QFile::WriteGroup), shared);
        QCOMPARE(sticky(folder), shared);
        QVERIFY(!QFileInfo(base + u"/Solwen/Solwen brimlet"_s).permissions().testFlag(QFile::WriteGroup));

        // The table as the rest of the program reads it, and it takes a block.
        SqliteDatabase db;
        QVERIFY(db.open(data, SqliteDatabase::OpenMode::ReadWrite, 1000));
        SqliteStatement columns(db, "SELECT name, pk FROM pragma_table_info('sessions') ORDER BY cid");
        QStringList names;
        while (*columns.step())
            names.append(columns.textAt(0) + (columns.int64At(1) ? u" (key)"_s : QString()));
        QCOMPARE(names, QStringList({u"id (key)"_s, u"session_id"_s, u"session_block"_s, u"blockdate"_s,
                                     u"blockduration"_s, u"blockyear"_s, u"blockmonth"_s, u"blockweek"_s, u"blockday"_s,
                                     u"inbytes"_s, u"outbytes"_s, u"sumbytes"_s}));
        SqliteStatement indexes(db, "SELECT name FROM sqlite_schema WHERE type = 'index' ORDER BY name");
        QStringList indexNames;
        while (*indexes.step())
            indexNames.append(indexes.textAt(0));
        QCOMPARE(indexNames, QStringList({u"blockday"_s, u"blockmonth"_s, u"blockweek"_s, u"blockyear"_s,
                                          u"month_sums"_s, u"week_sums"_s}));

        scene.endBlock(*store, startTime.addSecs(60), 10, 20);
        QCOMPARE(rowsOf(data).size(), 1);
        QCOMPARE(rowsOf(folder + u"/sessions.dat.old"_s).size(), 1);
    }

    // The start with the table files in every state a disk, a crash or a user leaves
    // them in. Whatever happens, the stored rows that can still be read survive, a file
    // that gives way is kept aside, and the numbering goes on behind the last row. A
    // backup copy that takes the table's place is completed with the rows that the table
    // still reads beyond the copy's last row (the copy is refreshed in the background).
    void opening_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("backupRows"); // 300: a copy of the whole table, 0: none
        QTest::addColumn<QString>("backupDamage");
        QTest::addColumn<QStringList>("alerts");
        QTest::addColumn<QString>("survivors");
        QTest::addColumn<int>("aside");

        const QStringList none;
        const QStringList repaired{u"IDS_0"_s};
        const QStringList recreated{u"IDS_0"_s, u"IDS_1"_s};
        QTest::newRow("sound table") << "none" << 300 << "" << none << "all" << 0;
        QTest::newRow("folder without files") << "no files" << 0 << "" << none << "none" << 0;
        QTest::newRow("table file deleted, backup present") << "deleted" << 300 << "" << none << "all" << 0;
        QTest::newRow("table file deleted, its log left") << "deleted, log left" << 0 << "" << none << "none" << 0;
        QTest::newRow("table file deleted, its log left, backup present")
            << "deleted, log left" << 300 << "" << none << "all" << 0;
        QTest::newRow("index damaged: REINDEX") << "index" << 0 << "" << repaired << "all" << 0;
        QTest::newRow("index damaged: backup restored") << "index" << 300 << "" << repaired << "all" << 1;
        QTest::newRow("index damaged, backup behind: restored, newer rows taken over")
            << "index" << 250 << "" << repaired << "all" << 1;
        // A damaged backup never takes the place of a table that can be repaired.
        QTest::newRow("index damaged, backup lost a page: REINDEX")
            << "index" << 300 << "page" << repaired << "all" << 0;
        QTest::newRow("table page lost: readable rows copied") << "page" << 0 << "" << repaired << "salvaged" << 1;
        QTest::newRow("table page lost, backup behind: restored, newer rows taken over")
            << "page" << 250 << "" << repaired << "all" << 1;
        QTest::newRow("header destroyed: recreated") << "header" << 0 << "" << recreated << "none" << 1;
        QTest::newRow("header destroyed, backup too") << "header" << 300 << "header" << recreated << "none" << 2;
    }
    void opening() {
        QFETCH(QString, damage);
        QFETCH(int, backupRows);
        QFETCH(QString, backupDamage);
        QFETCH(QStringList, alerts);
        QFETCH(QString, survivors);
        QFETCH(int, aside);
        Scene scene;
        const QList<SessionBlock> blocks = hourlyBlocks(300);
        QList<qint64> expected;
        for (const SessionBlock& b : blocks)
            expected.append(b.id);

        QDir().mkpath(scene.folder());
        if (damage != u"no files"_s) {
            writeTable(scene.data(), blocks);
            if (backupRows == blocks.size()) {
                SqliteDatabase db;
                QVERIFY(db.open(scene.data(), SqliteDatabase::OpenMode::ReadWrite, 1000));
                QVERIFY(SessionRepair::backup(db, scene.backup(), 1000));
            } else if (backupRows > 0) {
                writeTable(scene.backup(), blocks.mid(0, backupRows));
            }
        }
        if (backupDamage == u"header"_s)
            damageHeader(scene.backup());
        else if (backupDamage == u"page"_s)
            damageTablePage(scene.backup());
        if (damage.startsWith(u"deleted"_s))
            QVERIFY(QFile::remove(scene.data()));
        // What SQLite left of a table file that is gone: never deleted, never read into
        // the file that takes its name, kept aside.
        const QByteArray log(4096, 'w');
        if (damage == u"deleted, log left"_s)
            writeFile(scene.data() + u"-wal"_s, log);
        else if (damage == u"index"_s)
            damageIndexEntry(scene.data());
        else if (damage == u"header"_s)
            damageHeader(scene.data());
        else if (damage == u"page"_s && survivors == u"salvaged"_s)
            for (qint64 id : damageTablePage(scene.data()))
                expected.removeOne(id);
        else if (damage == u"page"_s)
            QVERIFY(damageTablePage(scene.data()).last() <= backupRows);
        if (QTest::currentTestFailed())
            return;
        if (survivors == u"none"_s)
            expected.clear();

        auto store = scene.start();

        QCOMPARE(scene.host.alertIds(), alerts);
        if (!alerts.isEmpty()) // the start speaks German, whatever language is stored
            QCOMPARE(scene.host.alerts.first(), u"Die Datenbank ist beschädigt und muss repariert werden."_s);
        QVERIFY2(scene.host.logLines.isEmpty(), qPrintable(scene.host.logLines.join(u'\n')));
        QVERIFY(verifies(scene.data()));
        QCOMPARE(idsOf(rowsOf(scene.data())), expected);
        if (survivors == u"salvaged"_s)
            QVERIFY(expected.size() > 200 && expected.size() < 300);
        const QStringList kept = keptAside(scene.folder());
        QCOMPARE(kept.size(), aside);
        if (aside > 0)
            QVERIFY(kept.first().startsWith(u"sessions-"_s + stamp));
        if (damage == u"deleted, log left"_s)
            QCOMPARE(readFile(scene.folder() + u"/sessions-"_s + stamp + u".dat-wal"_s), log);
        QCOMPARE(store->FID, expected.isEmpty() ? 1 : expected.last() + 1);
    }

    // SQLite opens the files beside a table by their names. Anything but a regular file there,
    // or at the table's own name, makes the table unusable at once: a FIFO, whose open or read
    // would wait for a writer for good, a link to one, a folder.
    void onlyRegularFilesOpened_data() {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("kind");
        for (const QString& suffix : {u""_s, u"-wal"_s, u"-shm"_s, u"-journal"_s}) {
            for (const QString& kind : {u"FIFO"_s, u"link to a FIFO"_s, u"folder"_s})
                QTest::addRow("%s at sessions.dat%s", qPrintable(kind), qPrintable(suffix)) << suffix << kind;
        }
    }
    void onlyRegularFilesOpened() {
        QFETCH(QString, suffix);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString table = dir.path() + u"/sessions.dat"_s;
        writeTable(table, hourlyBlocks(2));
        {
            SqliteDatabase db;
            QVERIFY(db.open(table, SqliteDatabase::OpenMode::ReadWrite, 1000));
            QVERIFY(db.exec("PRAGMA journal_mode=WAL"));
            db.keepLogFiles();
        }
        const QString entry = table + suffix;
        QFile::remove(entry);
        const QByteArray fifo = QFile::encodeName(kind == u"FIFO"_s ? entry : dir.path() + u"/fifo"_s);
        if (kind == u"folder"_s) {
            QVERIFY(QDir().mkpath(entry));
        } else {
            QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
            if (kind != u"FIFO"_s)
                QCOMPARE(::symlink(fifo.constData(), QFile::encodeName(entry).constData()), 0);
        }

        // On a thread of its own: an open that waits would hold the test up for good.
        auto outcome = std::make_shared<std::promise<bool>>();
        std::future<bool> read = outcome->get_future();
        std::thread([table, outcome] {
            SqliteDatabase db;
            const bool opened = bool(db.open(table, SqliteDatabase::OpenMode::ReadWrite, 1000));
            outcome->set_value(opened && bool(SessionTable(db).exists()));
        }).detach();
        QVERIFY2(read.wait_for(std::chrono::seconds(30)) == std::future_status::ready, "the table's opening waits");
        QVERIFY(!read.get());
    }

    // Any user of the machine may put entries into the shared folder. Links at every name
    // the store uses, to files of others: none is followed (the files they lead to keep
    // their content and their mode, and nothing is shared of them), each is logged once and
    // moved out of the way, and the store goes on as on a first start, keeping its blocks.
    // A link at a name the store would keep a file under is passed by.
    void linksInTheSharedFolder() {
        Scene scene;
        QDir().mkpath(scene.folder());
        const QString secret = scene.dir.filePath(u"secret"_s);
        writeFile(secret, "root:x:0:0");
        QVERIFY(QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner));
        const QString elsewhere = scene.dir.filePath(u"elsewhere.dat"_s);
        writeTable(elsewhere, hourlyBlocks(2));
        const QByteArray elsewhereBefore = readFile(elsewhere);
        const QString data = scene.data();
        const QStringList names{data,
                                data + u"-wal"_s,
                                data + u"-shm"_s,
                                data + u"-journal"_s,
                                scene.backup(),
                                scene.backup() + u"-wal"_s,
                                scene.folder() + u"/sessions.lck"_s};
        for (const QString& name : names)
            QVERIFY(QFile::link(name == data ? elsewhere : secret, name));
        const QString keepAside = scene.folder() + u"/sessions-"_s + stamp + u".dat"_s;
        QVERIFY(QFile::link(secret, keepAside));

        for (int run = 0; run < 2; ++run) {
            auto store = scene.start();
            scene.endBlock(*store, scene.fakes.clock().now().addSecs(60), 100 + run, 10);
        }

        QCOMPARE(readFile(secret), QByteArray("root:x:0:0"));
        QCOMPARE(QFileInfo(secret).permissions(),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        QCOMPARE(readFile(elsewhere), elsewhereBefore);
        QVERIFY(QFileInfo(keepAside).isSymLink());
        QCOMPARE(QFileInfo(keepAside).symLinkTarget(), secret);
        for (const QString& name : names) {
            const QStringList said = scene.host.logLines.filter(name + u": a symbolic link, not followed; moved to"_s);
            QVERIFY2(said.size() == 1, qPrintable(name + u"\n"_s + scene.host.logLines.join(u'\n')));
        }
        for (const QString& item : scene.fakes.sharedAccess().granted())
            QVERIFY2(!QFileInfo(item).isSymLink(), qPrintable(item));
        QVERIFY(QFileInfo(data).isFile() && !QFileInfo(data).isSymLink());
        // The names SQLite would look at are held by files of the program's own.
        for (const QString& name : SessionFiles::companionsOf(data))
            QVERIFY2(QFileInfo(name).isFile() && !QFileInfo(name).isSymLink(), qPrintable(name));
        QCOMPARE(rowsOf(data).size(), 2);
        QCOMPARE(rowsOf(scene.backup()).size(), 2);
        QVERIFY(scene.host.alerts.isEmpty());
    }

    // In the program the data module puts the store's alerts into the words of the active
    // language and sends them as it sends every alert: without a click command, shown until
    // closed. A block that cannot be stored after that is no news.
    void dataModuleSendsTheStoreAlerts_data() {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("a folder in the table's place")
            << u"folder"_s << QStringList{u"Die Datenbank ist beschädigt und muss neu angelegt werden."_s};
        QTest::newRow("header destroyed")
            << u"header"_s
            << QStringList{u"Die Datenbank ist beschädigt und muss repariert werden."_s,
                           u"Die Reparatur der Datenbank konnte nicht durchgeführt werden. Eine leere Datenbank wird "
                           u"angelegt."_s};
    }
    void dataModuleSendsTheStoreAlerts() {
        QFETCH(QString, trouble);
        test::DataModuleScene scene;
        scene.start();
        const QString data = scene.dm->store().files().data();
        scene.dm.reset();
        if (trouble == u"folder"_s) {
            QVERIFY(QFile::remove(data));
            QVERIFY(QDir().mkpath(data));
        } else {
            damageHeader(data);
        }
        scene.start();

        QStringList texts;
        for (const auto& alert : scene.alerts.sent) {
            texts.append(alert.lines.join(u'\n'));
            QCOMPARE(alert.header, u"Solwen Volumenzähler"_s);
            QCOMPARE(alert.displayDuration, 0);
            QVERIFY(!alert.useLink);
        }
        QTEST(texts, "texts");

        scene.connect(1000, 500);
        scene.dm->WriteSessionBlock();
        QCOMPARE(scene.alerts.sent.size(), texts.size());
        QCOMPARE(scene.dm->store().unstoredCount(), trouble == u"folder"_s ? 1 : 0);
    }

    // An error that is neither damage nor a lock: a folder in the table file's place, which
    // cannot be opened at all. Logged and reported with IDS_3, and every file stays where it
    // is: no new table hides the history. The blocks of the run wait in their journals, and
    // a start that can open the table again stores them.
    void openFailureThatIsNotDamage() {
        Scene scene;
        writeTable(scene.backup(), hourlyBlocks(3));
        const QByteArray backupBefore = readFile(scene.backup());
        QVERIFY(QDir().mkpath(scene.data()));
        auto store = scene.start();

        QCOMPARE(scene.host.alertIds(), QStringList{u"IDS_3"_s});
        QCOMPARE(scene.host.logLines.size(), 2);
        QCOMPARE(scene.host.logLines.first(),
                 u"[T_dm.DataModuleCreate] "_s + scene.data() + u": a folder; left where it is"_s);
        QVERIFY(scene.host.logLines.last().startsWith(u"[T_dm.DataModuleCreate] "_s));
        QVERIFY(keptAside(scene.folder()).isEmpty());
        QCOMPARE(readFile(scene.backup()), backupBefore);
        QVERIFY(QFileInfo(scene.data()).isDir());

        // The block cannot be stored: it waits, without a second alert.
        scene.endBlock(*store, startTime.addSecs(60), 11, 22);
        QCOMPARE(store->unstoredCount(), 1);
        QCOMPARE(scene.host.alerts.size(), 1);
        store.reset();
        QCOMPARE(RunningBlockJournal::unstoredPaths(scene.journal().path()).size(), 1);

        // The obstacle goes: the table comes back from its backup and takes the block.
        QVERIFY(QDir(scene.data()).removeRecursively());
        scene.host.alerts.clear();
        store = scene.start();
        QVERIFY(scene.host.alerts.isEmpty());
        const QList<Row> rows = rowsOf(scene.data());
        QCOMPARE(idsOf(rows), QList<qint64>({1, 2, 3, 4}));
        QCOMPARE(rows.last().in, 11);
        QCOMPARE(rows.last().out, 22);
        QVERIFY(RunningBlockJournal::unstoredPaths(scene.journal().path()).isEmpty());
        QCOMPARE(store->FID, 5);
    }

    // A block whose write fails (here a trigger refuses every new row, as a full disk does)
    // is kept with its totals in a journal of its own, reported once, and stored by the next
    // attempt: later in the same run, or at the next start. The journal of the blocks that
    // follow never replaces it.
    void failedWriteKeepsTheBlock_data() {
        QTest::addColumn<bool>("sameRun");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("stored later in the same run") << true << QList<qint64>{1, 2, 3, 4, 5};
        // The run ends normally before its last block has traffic worth a row.
        QTest::newRow("stored at the next start") << false << QList<qint64>{1, 2, 3, 4};
    }
    void failedWriteKeepsTheBlock() {
        QFETCH(bool, sameRun);
        QFETCH(QList<qint64>, ids);
        Scene scene;
        writeTable(scene.data(), hourlyBlocks(2));
        auto store = scene.start();
        const auto refuse = [&](bool on) {
            SqliteDatabase db;
            QVERIFY(db.open(scene.data(), SqliteDatabase::OpenMode::ReadWrite, 1000));
            QVERIFY(db.exec(on ? "CREATE TRIGGER full BEFORE INSERT ON sessions BEGIN SELECT RAISE(FAIL, 'disk full');"
                                 " END"
                               : "DROP TRIGGER full"));
        };
        refuse(true);

        scene.host.inTotal = 100;
        store->keepRunningBlock(scene.host.totals()); // the running block's snapshot, older than its end
        scene.endBlock(*store, startTime.addSecs(600), 450, 50);
        scene.endBlock(*store, startTime.addSecs(900), 30, 20);
        QCOMPARE(store->unstoredCount(), 2);
        QCOMPARE(rowsOf(scene.data()).size(), 2);
        QCOMPARE(scene.host.alertIds(), QStringList{u"IDS_3"_s});
        QCOMPARE(scene.host.logLines.size(), 1);
        QVERIFY(scene.host.logLines.first().startsWith(u"[T_dm.WriteSessionBlock] "_s));
        QVERIFY(scene.host.logLines.first().contains(u"disk full"_s));
        const QStringList waiting = RunningBlockJournal::unstoredPaths(scene.journal().path());
        QCOMPARE(waiting.size(), 2);
        const Result<std::optional<SessionBlock>> first = RunningBlockJournal(waiting.first()).read();
        QVERIFY(first && *first);
        QCOMPARE((*first)->inBytes, 450); // the block's end, not the earlier snapshot
        QCOMPARE((*first)->id, 3);

        // The running block's journal goes on beside them.
        scene.fakes.clock().advanceSecs(60);
        scene.host.inTotal = 7;
        store->keepRunningBlock(scene.host.totals());
        QCOMPARE(RunningBlockJournal::unstoredPaths(scene.journal().path()), waiting);
        QVERIFY(QFile::exists(scene.journal().path()));

        refuse(false);
        if (sameRun) {
            scene.fakes.clock().advanceSecs(60);
            store->keepRunningBlock(scene.host.totals());
            QCOMPARE(store->unstoredCount(), 0);
            scene.endBlock(*store, scene.fakes.clock().now(), 9, 0);
        } else {
            store.reset(); // the run ends without a further write
            QCOMPARE(RunningBlockJournal::unstoredPaths(scene.journal().path()), waiting);
            store = scene.start();
        }
        const QList<Row> rows = rowsOf(scene.data());
        QList<qint64> totals;
        for (const Row& row : rows)
            totals.append(row.sum);
        QCOMPARE(idsOf(rows), ids);
        QCOMPARE(totals.mid(2, 2), QList<qint64>({500, 50}));
        QVERIFY(RunningBlockJournal::unstoredPaths(scene.journal().path()).isEmpty());
        QCOMPARE(scene.host.alerts.size(), 1);
    }

    // Another instance holds the database through the whole start: that is waited for
    // and reported in the log, never taken for damage, and the rows stay where they are.
    void lockedDatabaseIsNotDamage() {
        Scene scene;
        writeTable(scene.data(), hourlyBlocks(20));
        SqliteDatabase holder;
        QVERIFY(holder.open(scene.data(), SqliteDatabase::OpenMode::ReadWrite, 1000));
        QVERIFY(holder.exec("BEGIN EXCLUSIVE"));

        auto store = scene.start(OSVersionClass::Version6, SessionStoreOptions{50, 2});
        QVERIFY(scene.host.alerts.isEmpty());
        QVERIFY(!scene.host.logLines.isEmpty());
        QVERIFY(scene.host.logLines.first().startsWith(u"[T_dm.DataModuleCreate] "_s));
        QVERIFY(keptAside(scene.folder()).isEmpty());

        // Once it is free again, blocks are stored behind the rows the start could not read.
        QVERIFY(holder.exec("ROLLBACK"));
        holder.close();
        scene.endBlock(*store, startTime.addSecs(600), 5, 5);
        const QList<Row> rows = rowsOf(scene.data());
        QCOMPARE(rows.size(), 21);
        QCOMPARE(rows.last().id, 21);
        QCOMPARE(rows.last().in, 5);
        QVERIFY(verifies(scene.data()));
    }

    // The table file deleted or replaced while the program runs: the next block goes into
    // the file at the path, opened again as at the start (the backup restored, or a new
    // table), never into the file that is gone; the rows the old connection still reads
    // that the file at the path lacks come along, those of another table's numbers under
    // the next free ones. Logged once; the user is not alarmed.
    void tableReplacedWhileRunning_data() {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("deleted") << u"deleted"_s << QList<qint64>{1, 2, 3};
        QTest::newRow("deleted, the backup a block behind") << u"deleted, backup behind"_s << QList<qint64>{1, 2, 3};
        QTest::newRow("deleted with its backup") << u"deleted with backup"_s << QList<qint64>{1, 2, 3};
        QTest::newRow("replaced by another table") << u"replaced"_s << QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8};
        QTest::newRow("replaced by an older copy") << u"older"_s << QList<qint64>{1, 2, 3};
        QTest::newRow("replaced with its backup by older copies") << u"older with backup"_s << QList<qint64>{1, 2, 3};
    }
    void tableReplacedWhileRunning() {
        QFETCH(QString, trouble);
        QFETCH(QList<qint64>, ids);
        Scene scene;
        auto store = scene.start();
        const QByteArray backupOfOne = scene.endTwoBlocks(*store);
        scene.host.inTotal = 25;
        scene.fakes.clock().set(startTime.addSecs(150));
        store->keepRunningBlock(scene.host.totals());
        QVERIFY(QFile::exists(scene.journal().path()));

        if (trouble == u"replaced"_s) {
            const QString other = scene.dir.filePath(u"other.dat"_s);
            writeTable(other, hourlyBlocks(5));
            QVERIFY(QFile::rename(other, scene.data() + u".new"_s));
            QCOMPARE(::rename(QFile::encodeName(scene.data() + u".new"_s).constData(),
                              QFile::encodeName(scene.data()).constData()),
                     0);
        } else if (trouble.startsWith(u"older"_s)) {
            // A sound copy of the table from before the second block, put in its place.
            writeFile(scene.data() + u".new"_s, backupOfOne);
            QCOMPARE(::rename(QFile::encodeName(scene.data() + u".new"_s).constData(),
                              QFile::encodeName(scene.data()).constData()),
                     0);
            if (trouble == u"older with backup"_s)
                writeFile(scene.backup(), backupOfOne);
        } else {
            QVERIFY(QFile::remove(scene.data()));
            if (trouble == u"deleted, backup behind"_s)
                writeFile(scene.backup(), backupOfOne);
            else if (trouble == u"deleted with backup"_s)
                QVERIFY(QFile::remove(scene.backup()));
        }
        scene.endBlock(*store, startTime.addSecs(180), 30, 3);

        const QList<Row> rows = rowsOf(scene.data());
        QCOMPARE(idsOf(rows), ids);
        QCOMPARE(rows.last().in, 30);
        QCOMPARE(rows.last().blockdate, startTime.addSecs(120).toString(u"yyyy-MM-dd hh:mm:ss.zzz"_s));
        if (trouble == u"replaced"_s)
            QCOMPARE(rows.at(6).in, 20);
        else
            QCOMPARE(rows.at(1).in, 20);
        QVERIFY(!QFile::exists(scene.journal().path()));
        QCOMPARE(scene.host.logLines.size(), 1);
        QVERIFY(scene.host.logLines.first().endsWith(
            u"sessions.dat: deleted or replaced while the program ran; opened again"_s));
        QVERIFY(scene.host.alerts.isEmpty());
        QCOMPARE(idsOf(rowsOf(scene.backup())), ids);
        QCOMPARE(store->FID, ids.last() + 1);
    }

    // Numbers go on across blocks that are not stored and across runs.
    void numbering() {
        Scene scene;
        auto store = scene.start();
        const QDateTime t = startTime;

        scene.endBlock(*store, t.addSecs(60), 0, 0); // no traffic: no row, no backup
        QVERIFY(!QFile::exists(scene.backup()));
        scene.endBlock(*store, t.addSecs(120), 300, 100);
        QCOMPARE(store->FBlockStart, t.addSecs(120)); // the new block counts from here
        scene.endBlock(*store, t.addSecs(180), 7, 7);
        scene.endBlock(*store, t.addSecs(240), 40, 2);

        QList<Row> rows = rowsOf(scene.data());
        QCOMPARE(idsOf(rows), QList<qint64>({2, 3, 4}));
        QCOMPARE(rows.at(2).sessionId, 4);
        QCOMPARE(rows.at(2).sessionBlock, 1);
        QCOMPARE(idsOf(rowsOf(scene.backup())), QList<qint64>({2, 3, 4}));
        QCOMPARE(store->FID, 5);
        store.reset();

        store = scene.start();
        QCOMPARE(store->FID, 5);
        QCOMPARE(store->FSessionID, 5);
        QCOMPARE(store->FSessionBlock, 1);
    }

    // What a written row holds; the dates decode into the ISO week's year and week with
    // the calendar's month and day.
    void blockColumns_data() {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QList<qint64>>("date"); // year, month, week, day
        QTest::addColumn<QString>("duration");

        const auto at = [](int y, int m, int d, int h, int min = 0, int s = 0, int ms = 0) {
            return QDateTime(QDate(y, m, d), QTime(h, min, s, ms));
        };
        QTest::newRow("Friday 1 January 2010: week 53 of 2009")
            << at(2010, 1, 1, 10) << at(2010, 1, 1, 10, 30) << QList<qint64>{2009, 1, 53, 1} << "00:30:00.000";
        QTest::newRow("Tuesday 30 December 2008: week 1 of 2009")
            << at(2008, 12, 30, 23) << at(2008, 12, 31, 0, 15) << QList<qint64>{2009, 12, 1, 30} << "01:15:00.000";
        QTest::newRow("longer than 24 hours")
            << at(2010, 3, 1, 10) << at(2010, 3, 2, 12, 30, 15, 250) << QList<qint64>{2010, 3, 9, 1} << "02:30:15.250";
        QTest::newRow("two days exactly")
            << at(2010, 3, 1, 10) << at(2010, 3, 3, 10) << QList<qint64>{2010, 3, 9, 1} << "00:00:00.000";
    }
    void blockColumns() {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QList<qint64>, date);
        QFETCH(QString, duration);
        Scene scene;
        scene.fakes.clock().set(start);
        auto store = scene.start();
        scene.endBlock(*store, end, 5000000000, 7);

        const QList<Row> rows = rowsOf(scene.data());
        QCOMPARE(rows.size(), 1);
        const Row& row = rows.first();
        QCOMPARE(row.id, 1);
        QCOMPARE(row.sessionId, 1);
        QCOMPARE(row.sessionBlock, 1);
        QCOMPARE(row.blockdate, start.toString(u"yyyy-MM-dd hh:mm:ss.zzz"_s));
        QCOMPARE(row.blockduration, duration);
        QCOMPARE((QList<qint64>{row.year, row.month, row.week, row.day}), date);
        QCOMPARE(row.in, 5000000000);
        QCOMPARE(row.out, 7);
        QCOMPARE(row.sum, 5000000007);
    }

    // The sums of the current week and month. The month is the calendar's; the week is
    // the ISO week, counted within the current month.
    void sums_data() {
        QTest::addColumn<Blocks>("blocks");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<qint64>("month");
        QTest::addColumn<qint64>("week");

        const auto at = [](int y, int m, int d) {
            return QDateTime(QDate(y, m, d), QTime(10, 0));
        };
        // A year-old January has the same blockyear and blockmonth: it is not this month.
        QTest::newRow("Saturday 2 January 2010, week 53 of 2009")
            << Blocks{{at(2009, 1, 15), 1}, {at(2009, 12, 31), 10}, {at(2010, 1, 1), 100}} << at(2010, 1, 2)
            << qint64(100) << qint64(100);
        QTest::newRow("Tuesday 30 December 2008, week 1 of 2009")
            << Blocks{{at(2008, 12, 1), 1}, {at(2008, 12, 29), 10}, {at(2008, 12, 30).addSecs(-7200), 100}}
            << at(2008, 12, 30) << qint64(111) << qint64(110);
        QTest::newRow("Wednesday whose week began in the previous month")
            << Blocks{{at(2010, 5, 24), 1}, {at(2010, 5, 31), 10}, {at(2010, 6, 1), 100}, {at(2010, 6, 2), 1000}}
            << at(2010, 6, 2).addSecs(7200) << qint64(1100) << qint64(1100);
        QTest::newRow("empty table") << Blocks{} << at(2010, 6, 2) << qint64(0) << qint64(0);
    }
    void sums() {
        QFETCH(Blocks, blocks);
        QFETCH(QDateTime, now);
        QFETCH(qint64, month);
        QFETCH(qint64, week);
        Scene scene;
        scene.fakes.clock().set(QDateTime(QDate(2008, 1, 1), QTime(0, 0)));
        auto store = scene.start();
        for (const auto& [start, bytes] : blocks) {
            scene.endBlock(*store, start, 0, 0);
            scene.endBlock(*store, start.addSecs(1800), bytes, 2 * bytes);
        }
        scene.fakes.clock().set(now);
        store->CalculateSums();

        QCOMPARE(store->FMonthIn, month);
        QCOMPARE(store->FMonthOut, 2 * month);
        QCOMPARE(store->FMonthSum, 3 * month);
        QCOMPARE(store->FWeekIn, week);
        QCOMPARE(store->FWeekOut, 2 * week);
        QCOMPARE(store->FWeekSum, 3 * week);

        QVERIFY(store->DeleteAllBlocks());
        QCOMPARE(store->FMonthSum, 0);
        QCOMPARE(store->FWeekSum, 0);
        QVERIFY(rowsOf(scene.data()).isEmpty());
    }

    // The running block's journal follows the traffic every third tick, so a process that
    // is killed loses at most those seconds; a tick that comes a little early counts.
    void journalRefreshedEveryFewSeconds() {
        Scene scene;
        auto store = scene.start();
        const auto journaledIn = [&]() -> qint64 {
            const Result<std::optional<SessionBlock>> j = scene.journal().read();
            return j && *j ? (*j)->inBytes : -1;
        };

        scene.host.inTotal = 100;
        store->keepRunningBlock(scene.host.totals());
        QCOMPARE(journaledIn(), 100);
        const Result<std::optional<SessionBlock>> first = scene.journal().read();
        QCOMPARE((*first)->id, 1);
        QCOMPARE((*first)->start, startTime);

        scene.host.inTotal = 200;
        for (int tick = 1; tick <= 2; ++tick) {
            scene.fakes.clock().advanceSecs(1);
            store->keepRunningBlock(scene.host.totals());
        }
        QCOMPARE(journaledIn(), 100);
        scene.fakes.clock().advanceMs(900); // the third tick, a little early
        store->keepRunningBlock(scene.host.totals());
        QCOMPARE(journaledIn(), 200);

        scene.host.inTotal = 300;
        scene.fakes.clock().advanceSecs(300);
        store->keepRunningBlock(scene.host.totals());
        QCOMPARE(journaledIn(), 300);
        scene.host.inTotal = 400;
        scene.fakes.clock().advanceSecs(-3600); // the clock set back: at once
        store->keepRunningBlock(scene.host.totals());
        QCOMPARE(journaledIn(), 400);

        // A written block needs no journal, and a run that ends normally leaves none.
        scene.endBlock(*store, scene.fakes.clock().now(), 400, 0);
        QVERIFY(!QFile::exists(scene.journal().path()));
        scene.fakes.clock().advanceSecs(60);
        scene.host.inTotal = 1;
        store->keepRunningBlock(scene.host.totals());
        QVERIFY(QFile::exists(scene.journal().path()));
        store.reset();
        QVERIFY(!QFile::exists(scene.journal().path()));
    }

    // No room for the journal (the user's folder full): the running block goes into the
    // table at the journal's pace, as the row its end writes again. With no room there
    // either, what no disk keeps is logged with its bytes; once there is room again the
    // block is stored, once.
    void runningBlockWithoutRoomForItsJournal() {
        Scene scene;
        auto store = scene.start();
        const QString journals = QFileInfo(scene.journal().path()).absolutePath();
        QVERIFY(QDir().rename(journals, journals + u".aside"_s));
        writeFile(journals, "a file where the folder was");
        const auto storedSums = [&] {
            QList<qint64> stored;
            for (const Row& row : rowsOf(scene.data()))
                stored.append(row.sum);
            return stored;
        };
        const auto tick = [&](qint64 in) {
            scene.fakes.clock().advanceSecs(3);
            scene.host.inTotal = in;
            store->keepRunningBlock(scene.host.totals());
        };

        tick(100);
        QCOMPARE(storedSums(), QList<qint64>{100});
        tick(200);
        QCOMPARE(storedSums(), QList<qint64>{200});
        QCOMPARE(scene.host.logLines.size(), 1); // the journal, once

        SqliteDatabase full;
        QVERIFY(full.open(scene.data(), SqliteDatabase::OpenMode::ReadWrite, 1000));
        QVERIFY(full.exec("CREATE TRIGGER full_insert BEFORE INSERT ON sessions BEGIN SELECT RAISE(FAIL, 'disk full');"
                          " END; CREATE TRIGGER full_update BEFORE UPDATE ON sessions BEGIN"
                          " SELECT RAISE(FAIL, 'disk full'); END"));
        tick(300);
        QCOMPARE(storedSums(), QList<qint64>{200});
        scene.endBlock(*store, scene.fakes.clock().now().addSecs(1), 400, 0);
        QCOMPARE(store->unstoredCount(), 1);
        QCOMPARE(scene.host.logLines
                     .filter(u"; 200 bytes of the session block begun 2010-01-02 12:00:00.000 are kept on no disk"_s)
                     .size(),
                 1);

        QVERIFY(full.exec("DROP TRIGGER full_insert; DROP TRIGGER full_update"));
        QVERIFY(QFile::remove(journals));
        QVERIFY(QDir().rename(journals + u".aside"_s, journals));
        scene.fakes.clock().advanceSecs(60);
        tick(1); // the next block's first bytes; the one that waits is tried again
        QCOMPARE(store->unstoredCount(), 0);
        QCOMPARE(storedSums(), QList<qint64>{400});
    }

    // A journal left by a run that did not end is written as its block at the next
    // start, once.
    void journalWrittenBack_data() {
        QTest::addColumn<QString>("stored");  // what the table holds already
        QTest::addColumn<QString>("journal"); // what the journal holds
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<qint64>("in"); // of the running block's row afterwards

        QTest::newRow("block not stored") << ""
                                          << "block" << QList<qint64>{1} << qint64(500);
        QTest::newRow("stored after its last snapshot") << "same"
                                                        << "block" << QList<qint64>{1} << qint64(900);
        QTest::newRow("number taken by another instance") << "other"
                                                          << "block" << QList<qint64>{1, 2} << qint64(500);
        QTest::newRow("not a journal") << ""
                                       << "garbage" << QList<qint64>{} << qint64(-1);
    }
    void journalWrittenBack() {
        QFETCH(QString, stored);
        QFETCH(QString, journal);
        QFETCH(QList<qint64>, ids);
        QFETCH(qint64, in);
        Scene scene;
        const QDateTime began = startTime.addDays(-1);
        if (stored == u"same"_s)
            writeTable(scene.data(), {block(1, began, 900, 30)});
        else if (stored == u"other"_s)
            writeTable(scene.data(), {block(1, began.addSecs(-5), 77, 7)});
        else
            writeTable(scene.data(), {});
        QDir().mkpath(QFileInfo(scene.journal().path()).absolutePath());
        if (journal == u"block"_s) {
            SessionBlock running = block(1, began, 500, 20);
            running.end = began.addSecs(3600 * 25);
            QVERIFY(scene.journal().write(running));
        } else {
            writeFile(scene.journal().path(), "brimlet running block 1\nid=x\n");
        }

        for (int run = 0; run < 2; ++run) {
            auto store = scene.start();
            const QList<Row> rows = rowsOf(scene.data());
            QCOMPARE(idsOf(rows), ids);
            QVERIFY(!QFile::exists(scene.journal().path()));
            QCOMPARE(store->FID, ids.isEmpty() ? 1 : ids.last() + 1);
            if (in >= 0) {
                const auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) {
                    return r.blockdate == began.toString(u"yyyy-MM-dd hh:mm:ss.zzz"_s);
                });
                QVERIFY(it != rows.end());
                QCOMPARE(it->in, in);
                if (stored != u"same"_s)
                    QCOMPARE(it->blockduration, u"01:00:00.000"_s);
            }
            QCOMPARE(scene.host.logLines.size(), journal == u"garbage"_s ? 1 : 0);
        }
    }

    // Two sessions of one user share the user's folder: each instance keeps journals of its
    // own, a start takes over only those of instances that have ended (nobody holds their
    // lock), and a normal end removes only its own.
    void journalsOfOtherInstances() {
        Scene scene;
        const QString folder = QFileInfo(scene.journal().path()).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        const auto journalOf = [&](const QString& name, qint64 in) {
            SessionBlock running = block(1, startTime.addSecs(-3600 * (in / 100)), in, 0);
            running.end = running.start.addSecs(60);
            QVERIFY(RunningBlockJournal(folder + u'/' + name).write(running));
        };
        journalOf(u"running-block.2"_s, 700); // its instance still runs
        Result<platform::FileLock> running = platform::FileLock::tryLock(folder + u"/running-block.2.lock"_s);
        QVERIFY(running);
        journalOf(u"running-block.3"_s, 500); // its instance was killed
        journalOf(u"running-block.3-20100102100000000"_s, 300);
        const auto stored = [&] {
            QList<qint64> totals;
            for (const Row& row : rowsOf(scene.data()))
                totals.append(row.in);
            std::sort(totals.begin(), totals.end());
            return totals;
        };

        auto first = scene.start();
        QCOMPARE(stored(), QList<qint64>({300, 500}));
        QVERIFY(QFile::exists(folder + u"/running-block.2"_s));

        test::StoreHost otherHost;
        auto second = scene.start(OSVersionClass::Version6, {}, &otherHost);
        QVERIFY(second->journal().path() != first->journal().path());
        scene.host.inTotal = 11;
        first->keepRunningBlock(scene.host.totals());
        otherHost.inTotal = 22;
        second->keepRunningBlock(otherHost.totals());
        QCOMPARE(stored(), QList<qint64>({300, 500}));
        first.reset();
        QVERIFY(!QFile::exists(scene.journal().path()));
        QVERIFY(QFile::exists(second->journal().path()));
        QVERIFY(QFile::exists(folder + u"/running-block.2"_s));

        // The instance of slot 2 ends without a word: the next start takes its block over.
        running->release();
        auto third = scene.start();
        QCOMPARE(stored(), QList<qint64>({300, 500, 700}));
        QVERIFY(QFile::exists(second->journal().path()));
        QVERIFY(scene.host.logLines.isEmpty() && otherHost.logLines.isEmpty());
    }

    // A refresh of the backup killed while it wrote into the copy in place (an instance of
    // another user, or an earlier version) left the copy's log beside it, and one killed
    // while it built its new copy left that. The next start takes in what the log committed
    // and clears both; a new copy of an instance still at work stays.
    void backupLeftoversOfAKilledRefresh() {
        Scene scene;
        writeTable(scene.data(), hourlyBlocks(4));
        const QString earlier = scene.dir.filePath(u"earlier.dat"_s);
        writeTable(earlier, hourlyBlocks(3));
        {
            SqliteDatabase refresh;
            QVERIFY(refresh.open(earlier, SqliteDatabase::OpenMode::ReadWrite, 1000));
            QVERIFY(refresh.exec("PRAGMA journal_mode=WAL"));
            refresh.keepLogFiles();
            SessionBlock fourth = hourlyBlocks(4).last();
            QVERIFY(SessionTable(refresh).write(fourth));
            // The kill: the files as they lie on the disk, the last row in the log alone.
            for (const QString& suffix : {QString(), u"-wal"_s, u"-shm"_s})
                writeFile(scene.backup() + suffix, readFile(earlier + suffix));
        }
        const QString dead = scene.folder() + u"/sessions.dat.backup-999999"_s;
        writeFile(dead, "half a copy");
        writeFile(dead + u"-journal"_s, "its journal");
        const QString alive = scene.folder() + u"/sessions.dat.backup-888888"_s;
        writeFile(alive, "a copy in the making");
        Result<platform::FileLock> building = platform::FileLock::tryLock(alive);
        QVERIFY(building);

        auto store = scene.start();
        QCOMPARE(idsOf(rowsOf(scene.backup())), QList<qint64>({1, 2, 3, 4}));
        QCOMPARE(readFile(scene.backup()).mid(18, 2), QByteArray("\x01\x01"));
        const QStringList leftovers{scene.backup() + u"-wal"_s, scene.backup() + u"-shm"_s, dead, dead + u"-journal"_s};
        for (const QString& leftover : leftovers)
            QVERIFY2(!QFile::exists(leftover), qPrintable(leftover));
        QCOMPARE(QFileInfo(scene.backup() + u"-journal"_s).size(), 0); // the name held, nothing in it
        QVERIFY(QFile::exists(alive));
        QVERIFY(scene.host.logLines.isEmpty());
    }

    // Two instances that share the database never store two blocks under one number and
    // never lose one; a block written twice keeps one row with its latest totals.
    void instancesShareTheNumbers() {
        Scene scene;
        test::StoreHost otherHost;
        auto a = scene.start();
        scene.fakes.clock().advanceMs(1);
        auto b = scene.start(OSVersionClass::Version6, {}, &otherHost);
        QCOMPARE(a->FID, 1);
        QCOMPARE(b->FID, 1);

        scene.endBlock(*a, startTime.addSecs(60), 1, 0);
        scene.endBlock(*b, startTime.addSecs(61), 2, 0, &otherHost);
        scene.endBlock(*a, startTime.addSecs(62), 3, 0);
        scene.endBlock(*b, startTime.addSecs(63), 4, 0, &otherHost);

        scene.host.inTotal = 5;
        scene.fakes.clock().set(startTime.addSecs(70));
        a->WriteSessionBlock(scene.host.totals()); // the session ends (no new block) ...
        scene.host.inTotal = 6;
        scene.fakes.clock().set(startTime.addSecs(80));
        a->WriteSessionBlock(scene.host.totals()); // ... is not ended after all, and the block is written again

        const QList<Row> rows = rowsOf(scene.data());
        QCOMPARE(idsOf(rows), QList<qint64>({1, 2, 3, 4, 5}));
        QList<qint64> totals;
        for (const Row& row : rows)
            totals.append(row.in);
        QCOMPARE(totals, QList<qint64>({1, 2, 3, 4, 6}));
        QCOMPARE(rows.last().sessionId, 5);
        QVERIFY(scene.host.logLines.isEmpty());
        QVERIFY(otherHost.logLines.isEmpty());
    }

    // The backup copy is made on the store's own thread. Blocks written one right after
    // the other, none waiting for it, are all in the copy when the run ends, and the copy
    // verifies. Each copy is made under a name of its own, shared with the machine's users,
    // and renamed over the old one: nothing is left beside it, and it keeps a rollback
    // journal, so a log that anyone leaves beside it is never read into it.
    void backupCompleteWhenTheRunEnds() {
        Scene scene;
        auto store = scene.start();
        QList<qint64> ids;
        for (int i = 1; i <= 20; ++i) {
            scene.host.inTotal = 100 + i;
            scene.fakes.clock().set(startTime.addSecs(60 * i));
            store->WriteSessionBlock(scene.host.totals());
            store->NewSessionBlock(scene.fakes.clock().now());
            ids.append(i);
        }
        store.reset();

        QCOMPARE(idsOf(rowsOf(scene.backup())), ids);
        QVERIFY(verifies(scene.backup()));
        const QStringList granted = scene.fakes.sharedAccess().granted();
        QVERIFY(!granted.contains(scene.backup()));
        QVERIFY(!granted.filter(u"/sessions.dat.backup-"_s).isEmpty());
        QCOMPARE(
            QDir(scene.folder()).entryList(QDir::Files | QDir::System),
            QStringList({u"sessions.dat"_s, u"sessions.dat-journal"_s, u"sessions.dat-shm"_s, u"sessions.dat-wal"_s,
                         u"sessions.dat.old"_s, u"sessions.dat.old-journal"_s, u"sessions.lck"_s}));
        QCOMPARE(readFile(scene.backup()).mid(18, 2), QByteArray("\x01\x01"));
        QVERIFY(scene.host.logLines.isEmpty());
    }

    // A refresh never replaces a copy that holds rows the table lacks: the table put back
    // from an older copy while no instance ran takes them back from the copy, under the next
    // free numbers where its own have been given again. Rows the user deleted stay deleted.
    void backupKeepsRowsTheTableLacks_data() {
        QTest::addColumn<bool>("deleteAll");
        QTest::addColumn<QList<qint64>>("sums");
        QTest::newRow("older table put back") << false << QList<qint64>{11, 33, 22};
        QTest::newRow("every row deleted") << true << QList<qint64>{33};
    }
    void backupKeepsRowsTheTableLacks() {
        QFETCH(bool, deleteAll);
        QFETCH(QList<qint64>, sums);
        Scene scene;
        auto store = scene.start();
        const QByteArray tableOfOne = scene.endTwoBlocks(*store);
        if (deleteAll) {
            QVERIFY(store->DeleteAllBlocks());
        } else {
            store.reset();
            QVERIFY(QFile::remove(scene.data() + u"-wal"_s) && QFile::remove(scene.data() + u"-shm"_s));
            writeFile(scene.data(), tableOfOne);
            store = scene.start();
        }
        scene.endBlock(*store, startTime.addSecs(180), 30, 3);

        for (const QString& file : {scene.data(), scene.backup()}) {
            QList<qint64> stored;
            for (const Row& row : rowsOf(file))
                stored.append(row.sum);
            QCOMPARE(stored, sums);
        }
        QVERIFY(scene.host.logLines.isEmpty());
    }

    // The start checks the header and the schema and leaves the full check to the store's
    // thread. Damage it finds is repaired as at the start, and the blocks stored before the
    // verdict (a journal written back, a block ended at once) are stored again, once, in the
    // table that comes out of the repair, also when the run ends before the verdict.
    void damageFoundAfterTheStart_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("backup");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("aside");

        QTest::newRow("index damaged, backup restored; journal written back") << "index" << true << "journal" << 1;
        QTest::newRow("index damaged, backup restored; a block ended") << "index" << true << "block" << 1;
        QTest::newRow("table page lost, rows copied; a block ended") << "page" << false << "block" << 1;
        QTest::newRow("index damaged, backup restored; the run ends first") << "index" << true << "run ends" << 1;
        QTest::newRow("index damaged, REINDEX; journal written back") << "index" << false << "journal" << 0;
    }
    void damageFoundAfterTheStart() {
        QFETCH(QString, damage);
        QFETCH(bool, backup);
        QFETCH(QString, meanwhile);
        QFETCH(int, aside);
        Scene scene;
        const QList<SessionBlock> blocks = hourlyBlocks(300);
        QList<qint64> expected;
        for (const SessionBlock& b : blocks)
            expected.append(b.id);
        writeTable(scene.data(), blocks);
        if (backup) {
            SqliteDatabase db;
            QVERIFY(db.open(scene.data(), SqliteDatabase::OpenMode::ReadWrite, 1000));
            QVERIFY(SessionRepair::backup(db, scene.backup(), 1000));
        }
        if (damage == u"index"_s)
            damageIndexEntry(scene.data());
        else
            for (qint64 id : damageTablePage(scene.data()))
                expected.removeOne(id);
        if (meanwhile != u"block"_s) {
            QDir().mkpath(QFileInfo(scene.journal().path()).absolutePath());
            SessionBlock running = block(301, startTime.addSecs(-7200), 500, 20);
            running.end = startTime.addSecs(-3600);
            QVERIFY(scene.journal().write(running));
        }
        expected.append(301);
        if (QTest::currentTestFailed())
            return;

        // The data module's start, which does not wait for the verdict.
        auto store = std::make_unique<SessionStore>(scene.fakes.platform(), scene.host, OSVersionClass::Version6);
        scene.host.watch(*store);
        store->OpenStore();
        store->CalculateSums();
        store->ContinueNumbering();
        store->NewSessionBlock(scene.fakes.clock().now());
        QVERIFY(scene.host.alerts.isEmpty());
        if (meanwhile == u"block"_s) {
            scene.host.inTotal = 77; // whether before the verdict or after it, the outcome is one
            scene.fakes.clock().advanceSecs(60);
            store->WriteSessionBlock(scene.host.totals());
            store->NewSessionBlock(scene.fakes.clock().now());
        } else if (meanwhile == u"run ends"_s) {
            store.reset();
            QVERIFY(scene.host.alerts.isEmpty());
            QCOMPARE(rowsOf(scene.backup()).size(), 300); // not replaced by the damaged table
            store = scene.start();
        }
        store->finishBackgroundWork();

        QCOMPARE(scene.host.alertIds(), QStringList{u"IDS_0"_s});
        QVERIFY2(scene.host.logLines.isEmpty(), qPrintable(scene.host.logLines.join(u'\n')));
        QVERIFY(verifies(scene.data()));
        const QList<Row> rows = rowsOf(scene.data());
        QCOMPARE(idsOf(rows), expected);
        QCOMPARE(rows.last().in, meanwhile == u"block"_s ? 77 : 500);
        QCOMPARE(keptAside(scene.folder()).size(), aside);
        QVERIFY(RunningBlockJournal::unstoredPaths(scene.journal().path()).isEmpty());
        QVERIFY(!QFile::exists(scene.journal().path()));
        QCOMPARE(store->FID, 302);
    }
};

QTEST_GUILESS_MAIN(TestSessionStore)
#include "tst_sessionstore.moc"
