// One SQLite connection in the shared database folder, which every user of the machine
// writes into: a link at the table's name, to another's database or to a name that does not
// exist yet, is refused in both modes of opening, and nothing it points to is read, written
// or made.
#include "counter_app/core/store/SqliteDatabase.h"
#include "tests/support/files/TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;
using namespace Qt::StringLiterals;

class TestSqliteDatabase final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linkAtTheNameIsRefused_data() {
        QTest::addColumn<bool>("create");
        QTest::addColumn<bool>("toExisting");
        QTest::newRow("opened, a link to another's database") << false << true;
        QTest::newRow("created, a link to another's database") << true << true;
        QTest::newRow("created, a link to nothing") << true << false;
    }
    void linkAtTheNameIsRefused() {
        QFETCH(bool, create);
        QFETCH(bool, toExisting);
        QTemporaryDir dir;
        const QString theirs = dir.filePath(u"theirs.db"_s);
        if (toExisting) {
            SqliteDatabase other;
            QVERIFY(other.open(theirs, SqliteDatabase::OpenMode::Create, 1000).ok());
            QVERIFY(other.exec("CREATE TABLE t(x); INSERT INTO t VALUES(1)").ok());
        }
        const QByteArray before = kv::test::readFile(theirs);
        const QString ours = dir.filePath(u"sessions.dat"_s);
        QVERIFY(QFile::link(theirs, ours));

        SqliteDatabase db;
        const Result<void> opened =
            db.open(ours, create ? SqliteDatabase::OpenMode::Create : SqliteDatabase::OpenMode::ReadWrite, 1000);
        if (opened)
            (void)db.exec("CREATE TABLE IF NOT EXISTS blocks(x)");
        QVERIFY(!opened.ok());
        QVERIFY(!db.isOpen());
        QCOMPARE(kv::test::readFile(theirs), before);
        QCOMPARE(QFileInfo::exists(theirs + u"-journal"_s), false);
        QVERIFY(QFileInfo(ours).isSymLink());
    }
};

QTEST_GUILESS_MAIN(TestSqliteDatabase)
#include "tst_sqlitedatabase.moc"
