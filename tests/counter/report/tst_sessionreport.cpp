#include "counter_app/core/report/SessionDeletion.h"
#include "counter_app/core/report/SessionReport.h"
#include "counter_app/core/store/SessionStore.h"
#include "counter_app/core/store/SqliteStatement.h"
#include "counter_app/core/text/ByteFormatter.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakePlatform.h"
#include "tests/counter/doubles/ReportFixture.h"
#include "tests/counter/doubles/SessionStoreDoubles.h"

#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include <memory>

using namespace kv;
using namespace kv::test;
using namespace Qt::StringLiterals;
using platform::DialogButton;

namespace {

using Volume = SessionReportRows::Volume;

// The report as text: each group as its value with its content in brackets, subgroups
// separated by blanks, rows (their start, to the minute) by bars.
QString outline(const SessionReport& report, int level, const SessionReport::Group& group) {
    QStringList parts;
    if (level + 1 < report.levelCount()) {
        for (std::uint32_t g = group.firstChild; g < group.firstChild + group.childCount; ++g)
            parts.append(outline(report, level + 1, report.groups(level + 1)[g]));
    } else {
        for (std::uint32_t p = group.firstRow; p < group.firstRow + group.rowCount; ++p)
            parts.append(report.rows().date(report.rowAt(p)).toString(u"yyyy-MM-dd hh:mm"_s));
    }
    return QString::number(group.value) + u'[' + parts.join(level + 1 < report.levelCount() ? u' ' : u'|') + u']';
}

QString outline(const SessionReport& report) {
    QStringList years;
    for (const SessionReport::Group& year : report.groups(0))
        years.append(outline(report, 0, year));
    return years.join(u' ');
}

// The group reached by these values from the year down.
const SessionReport::Group* find(const SessionReport& report, const QList<int>& path) {
    const SessionReport::Group* found = nullptr;
    std::uint32_t first = 0;
    auto count = std::uint32_t(report.groups(0).size());
    for (int level = 0; level < path.size(); ++level) {
        found = nullptr;
        for (std::uint32_t g = first; g < first + count; ++g) {
            if (report.groups(level)[g].value == path.at(level))
                found = &report.groups(level)[g];
        }
        if (found == nullptr)
            return nullptr;
        first = found->firstChild;
        count = found->childCount;
    }
    return found;
}

// A volume cell or sum in the counter's units.
QString cellText(std::optional<qint64> bytes) {
    return SessionReport::byteText(bytes, ByteFormatter::counterUnits());
}

QString sumText(const SessionReport::Group& group, Volume volume) {
    return cellText(group.sums[volume].value());
}

// A report over the fixture, read from a table file.
struct Table {
    explicit Table(bool reverseNumbers = false) {
        writeReportTable(path(), yearBoundaryBlocks(), reverseNumbers);
        open();
    }
    QString path() const { return dir.path() + u"/sessions.dat"_s; }
    void open() {
        QVERIFY(db.open(path(), SqliteDatabase::OpenMode::ReadWrite, 1000));
        QVERIFY(report.load(db));
    }

    QTemporaryDir dir;
    SqliteDatabase db;
    SessionReport report;
};

// One group of rows given directly, with these counts in every volume column.
std::unique_ptr<SessionReport> oneGroup(const QList<std::optional<qint64>>& counts) {
    SessionReportRows rows;
    for (const std::optional<qint64>& bytes : counts)
        rows.append({2010, 1, 1, 4}, SessionReportRows::packDate(at(2010, 1, 4, 7)), {bytes, bytes, bytes});
    auto report = std::make_unique<SessionReport>();
    report->setRows(std::move(rows));
    return report;
}

} // namespace

class TestSessionReport final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each view's groups and rows, newest first, with the year always on top. The table
    // numbers its blocks in date order, or the other way round, which the date order must
    // not notice.
    void grouping_data() {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("expected");
        const QList<std::pair<const char*, int>> views{{"day", SessionReport::DayView},
                                                       {"week", SessionReport::WeekView},
                                                       {"month", SessionReport::MonthView},
                                                       {"year", SessionReport::YearView}};
        const QMap<int, QString> expected{
            // Year, month, day: the first days of January 2010 lie in 2009's month 1, and
            // 1 January 2010 shares the day group with 1 January 2009 (week 53 before 1).
            {SessionReport::DayView,
             u"2010[4[1[2010-04-01 19:30|2010-04-01 12:00]] 3[31[2010-03-31 12:00]] 1[4[2010-01-04 07:00]]] "
             u"2009[12[31[2009-12-31 20:00] 30[2008-12-30 10:00] 28[2009-12-28 08:00]] "
             u"1[3[2010-01-03 18:00] 1[2010-01-01 11:00|2009-01-01 09:00]]]"_s},
            // Year, week: week 13 holds March and April; within a week the month sorts
            // before the day, so December comes first in 2009's weeks 53 and 1.
            {SessionReport::WeekView,
             u"2010[13[2010-04-01 19:30|2010-04-01 12:00|2010-03-31 12:00] 1[2010-01-04 07:00]] "
             u"2009[53[2009-12-31 20:00|2009-12-28 08:00|2010-01-03 18:00|2010-01-01 11:00] "
             u"1[2008-12-30 10:00|2009-01-01 09:00]]"_s},
            // Year, month: within a month the week sorts before the day.
            {SessionReport::MonthView,
             u"2010[4[2010-04-01 19:30|2010-04-01 12:00] 3[2010-03-31 12:00] 1[2010-01-04 07:00]] "
             u"2009[12[2009-12-31 20:00|2009-12-28 08:00|2008-12-30 10:00] "
             u"1[2010-01-03 18:00|2010-01-01 11:00|2009-01-01 09:00]]"_s},
            {SessionReport::YearView,
             u"2010[2010-04-01 19:30|2010-04-01 12:00|2010-03-31 12:00|2010-01-04 07:00] "
             u"2009[2009-12-31 20:00|2009-12-28 08:00|2008-12-30 10:00|2010-01-03 18:00|2010-01-01 11:00|"
             u"2009-01-01 09:00]"_s},
        };
        for (const auto& [name, view] : views) {
            QTest::addRow("%s view, numbered by date", name) << view << expected.value(view);
            QTest::addRow("%s view, numbered backwards", name) << view << expected.value(view);
        }
    }
    void grouping() {
        QFETCH(int, view);
        QFETCH(QString, expected);
        Table table(QByteArray(QTest::currentDataTag()).endsWith("backwards"));
        QCOMPARE(table.report.view(), SessionReport::WeekView); // the view at start
        QVERIFY(table.report.setView(view));
        QCOMPARE(outline(table.report), expected);
        // Another item than the four leaves the grouping as it is.
        QVERIFY(!table.report.setView(4));
        QVERIFY(!table.report.setView(-1));
        QCOMPARE(outline(table.report), expected);
        // Back to the week view and again: nothing of the previous view stays behind.
        QVERIFY(table.report.setView(SessionReport::WeekView));
        QVERIFY(table.report.setView(view));
        QCOMPARE(outline(table.report), expected);
    }

    // Group sums of inbound, outbound and total bytes: megabytes below 2^30 bytes,
    // gigabytes from there on, while the members of a group stay in megabytes.
    void sums_data() {
        QTest::addColumn<int>("view");
        QTest::addColumn<QList<int>>("group");
        QTest::addColumn<QStringList>("expected"); // in, out, total
        QTest::newRow("week 53 of 2009 passes a gigabyte") << int(SessionReport::WeekView) << QList<int>{2009, 53}
                                                           << QStringList{u"900.00 MB"_s, u"260.00 MB"_s, u"1.13 GB"_s};
        QTest::newRow("the year 2009 in the week view") << int(SessionReport::WeekView) << QList<int>{2009}
                                                        << QStringList{u"1.17 GB"_s, u"330.00 MB"_s, u"1.49 GB"_s};
        QTest::newRow("day 1 of 2009's month 1 holds two years' New Year")
            << int(SessionReport::DayView) << QList<int>{2009, 1, 1}
            << QStringList{u"350.00 MB"_s, u"100.00 MB"_s, u"450.00 MB"_s};
        QTest::newRow("April 2010 with half a megabyte") << int(SessionReport::MonthView) << QList<int>{2010, 4}
                                                         << QStringList{u"2.00 GB"_s, u"512.00 MB"_s, u"2.50 GB"_s};
        QTest::newRow("the year 2010 in the year view") << int(SessionReport::YearView) << QList<int>{2010}
                                                        << QStringList{u"2.01 GB"_s, u"514.00 MB"_s, u"2.51 GB"_s};
    }
    void sums() {
        QFETCH(int, view);
        QFETCH(QList<int>, group);
        QFETCH(QStringList, expected);
        Table table;
        QVERIFY(table.report.setView(view));
        const SessionReport::Group* found = find(table.report, group);
        QVERIFY(found != nullptr);
        QCOMPARE((QStringList{sumText(*found, SessionReportRows::In), sumText(*found, SessionReportRows::Out),
                              sumText(*found, SessionReportRows::Total)}),
                 expected);
        // Each member of week 53 is shown in megabytes.
        QVERIFY(table.report.setView(SessionReport::WeekView));
        const SessionReport::Group* week53 = find(table.report, {2009, 53});
        QVERIFY(week53 != nullptr);
        QCOMPARE(cellText(table.report.rows().volume(SessionReportRows::Total, table.report.rowAt(week53->firstRow))),
                 u"500.00 MB"_s);
    }

    // Volume cells and sums that are not numbers show "0"; empty cells do not count in a
    // sum, and a sum beyond 64 bits shows "0" rather than a wrapped-around number.
    void cellsWithoutNumbers_data() {
        QTest::addColumn<QList<std::optional<qint64>>>("counts");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("sum");
        const std::optional<qint64> none;
        QTest::newRow("every cell empty")
            << QList<std::optional<qint64>>{none, none} << QStringList{u"0"_s, u"0"_s} << u"0"_s;
        QTest::newRow("an empty cell is left out")
            << QList<std::optional<qint64>>{none, 3 * MiB} << QStringList{u"0"_s, u"3.00 MB"_s} << u"3.00 MB"_s;
        QTest::newRow("zero bytes are a number")
            << QList<std::optional<qint64>>{qint64{0}} << QStringList{u"0.00 MB"_s} << u"0.00 MB"_s;
        QTest::newRow("beyond 64 bits") << QList<std::optional<qint64>>{std::numeric_limits<qint64>::max(), qint64{1}}
                                        << QStringList{u"8589934592.00 GB"_s, u"0.00 MB"_s} << u"0"_s;
    }
    void cellsWithoutNumbers() {
        QFETCH(QList<std::optional<qint64>>, counts);
        QFETCH(QStringList, cells);
        QFETCH(QString, sum);
        const std::unique_ptr<SessionReport> grouped = oneGroup(counts);
        const SessionReport& report = *grouped;
        QCOMPARE(report.groups(0).size(), std::size_t(1));
        QStringList shown;
        for (std::size_t row = 0; row < report.rows().size(); ++row)
            shown.append(cellText(report.rows().volume(SessionReportRows::In, row)));
        QCOMPARE(shown, cells);
        QCOMPARE(sumText(report.groups(0).front(), SessionReportRows::In), sum);
        QCOMPARE(sumText(report.groups(0).front(), SessionReportRows::Total), sum);
    }

    // What another program may have left in the table: texts, reals, nothing.
    void storedValues_data() {
        QTest::addColumn<QByteArray>("inbytes");
        QTest::addColumn<QByteArray>("blockdate");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("dated");
        QTest::newRow("integer") << "2097152"_ba
                                 << "'2010-01-04 07:00:00.000'"_ba << u"2.00 MB"_s << true;
        QTest::newRow("digits as text") << "'2097152'"_ba
                                        << "'2010-01-04 07:00:00'"_ba << u"2.00 MB"_s << true;
        QTest::newRow("real") << "3145728.4"_ba
                              << "'2010-01-04T07:00:00.000'"_ba << u"3.00 MB"_s << true;
        QTest::newRow("other text") << "'many'"_ba
                                    << "'4.1.2010'"_ba << u"0"_s << false;
        QTest::newRow("empty text") << "''"_ba
                                    << "''"_ba << u"0"_s << false;
        QTest::newRow("null") << "NULL"_ba
                              << "NULL"_ba << u"0"_s << false;
    }
    void storedValues() {
        QFETCH(QByteArray, inbytes);
        QFETCH(QByteArray, blockdate);
        QFETCH(QString, cell);
        QFETCH(bool, dated);
        QTemporaryDir dir;
        writeReportTable(dir.path() + u"/sessions.dat"_s, {});
        SqliteDatabase db;
        QVERIFY(db.open(dir.path() + u"/sessions.dat"_s, SqliteDatabase::OpenMode::ReadWrite, 1000));
        const QByteArray insert = "INSERT INTO sessions VALUES (1, 1, 1, " + blockdate + ", NULL, 2010, 1, 1, 4, " +
                                  inbytes + ", 0, " + inbytes + ")";
        QVERIFY(db.exec(insert.constData()));
        SessionReport report;
        QVERIFY(report.load(db));
        QCOMPARE(report.rowCount(), std::size_t(1));
        QCOMPARE(cellText(report.rows().volume(SessionReportRows::In, 0)), cell);
        QCOMPARE(cellText(report.groups(0).front().sums[SessionReportRows::Total].value()), cell);
        QCOMPARE(report.rows().date(0).isValid(), dated);
        if (dated)
            QCOMPARE(report.rows().date(0), at(2010, 1, 4, 7));
    }

    // An empty table: no groups in any view, and the views still switch.
    void emptyTable() {
        QTemporaryDir dir;
        writeReportTable(dir.path() + u"/sessions.dat"_s, {});
        SqliteDatabase db;
        QVERIFY(db.open(dir.path() + u"/sessions.dat"_s, SqliteDatabase::OpenMode::ReadWrite, 1000));
        SessionReport report;
        QVERIFY(report.load(db));
        for (int view : {0, 1, 2, 3}) {
            QVERIFY(report.setView(view));
            QCOMPARE(report.view(), SessionReport::View(view));
            QCOMPARE(report.levelCount(), int(SessionReport::groupFields(SessionReport::View(view)).size()));
            QCOMPARE(report.groups(0).size(), std::size_t(0));
            QCOMPARE(report.rowCount(), std::size_t(0));
        }
    }

    // A row written through the store's own connection or by another program sharing the
    // file makes the report stale until it reads the table again.
    void staleness_data() {
        QTest::addColumn<bool>("otherConnection");
        QTest::newRow("this connection") << false;
        QTest::newRow("another program") << true;
    }
    void staleness() {
        QFETCH(bool, otherConnection);
        Table table;
        QVERIFY(!table.report.isStale(table.db));
        SqliteDatabase other;
        QVERIFY(other.open(table.path(), SqliteDatabase::OpenMode::ReadWrite, 1000));
        SessionBlock block;
        block.id = block.sessionId = 11;
        block.start = at(2010, 4, 2, 8);
        block.end = block.start.addSecs(60);
        block.inBytes = MiB;
        QVERIFY(SessionTable(otherConnection ? other : table.db).write(block));
        QVERIFY(table.report.isStale(table.db));
        QVERIFY(table.report.load(table.db));
        QVERIFY(!table.report.isStale(table.db));
        QCOMPARE(table.report.rowCount(), std::size_t(11));
        QCOMPARE(table.report.positionOfLastBlock(), std::size_t(0)); // the newest block, shown first
    }

    // The delete button's question, the deletion and its failure. Yes empties the table and
    // sets the six sums to 0 while the running block keeps its numbers; No and a failed
    // deletion keep rows and sums.
    void deletion_data() {
        QTest::addColumn<bool>("withRows");
        QTest::addColumn<DialogButton>("answer");
        QTest::addColumn<bool>("failing");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("Yes") << true << DialogButton::Yes << false << true;
        QTest::newRow("No") << true << DialogButton::No << false << false;
        QTest::newRow("box closed") << true << DialogButton::None << false << false;
        QTest::newRow("Yes on an empty table") << false << DialogButton::Yes << false << true;
        QTest::newRow("Yes, the deletion fails") << true << DialogButton::Yes << true << false;
    }
    void deletion() {
        QFETCH(bool, withRows);
        QFETCH(DialogButton, answer);
        QFETCH(bool, failing);
        QFETCH(bool, deleted);
        QTemporaryDir dir;
        fake::FakePlatform fakes;
        fakes.folders().setRoot(dir.path());
        fakes.clock().set(at(2010, 1, 2, 12)); // week 53 and month 1 of 2009
        const QString data =
            SessionStore::databaseFolder(fakes.folders(), kv::OSVersionClass::Version6) + u"/sessions.dat"_s;
        writeReportTable(data, withRows ? yearBoundaryBlocks() : QList<ReportBlock>{});
        if (failing) {
            SqliteDatabase db;
            QVERIFY(db.open(data, SqliteDatabase::OpenMode::ReadWrite, 1000));
            QVERIFY(db.exec("CREATE TRIGGER keep BEFORE DELETE ON sessions BEGIN SELECT RAISE(ABORT, 'kept'); END"));
        }
        StoreHost host;
        SessionStore store(fakes.platform(), host, kv::OSVersionClass::Version6);
        startStore(store, host, fakes.clock().now());
        const qint64 weekSum = store.FWeekSum;
        const qint32 runningId = store.FID;
        QCOMPARE(weekSum, withRows ? 260 * MiB : 0); // 1 and 3 January 2010

        if (answer != DialogButton::None)
            fakes.dialogs().queueAnswer(answer);
        SessionDeletion deletion(store, fakes.dialogs());
        QCOMPARE(deletion.btnDeleteSessionsClick(), deleted);

        const QList<platform::DialogRequest>& asked = fakes.dialogs().requests();
        QVERIFY(!asked.isEmpty());
        // Nothing brings the rows back: a warning, on which Enter keeps them.
        QCOMPARE(asked.first().kind, platform::DialogKind::Warning);
        QCOMPARE(asked.first().text, u"T_options.IDS_3"_s); // no translations loaded: the identifier
        QCOMPARE(asked.first().buttons, (QList<DialogButton>{DialogButton::Yes, DialogButton::No}));
        QCOMPARE(asked.first().defaultButton, DialogButton::No);
        // A failure is shown with the database's message.
        QCOMPARE(asked.size(), failing ? 2 : 1);
        if (failing) {
            QCOMPARE(asked.last().kind, platform::DialogKind::Error);
            QVERIFY2(asked.last().text.contains(u"kept"_s), qPrintable(asked.last().text));
        }

        SessionReport report;
        QVERIFY(report.load(store.database()));
        QCOMPARE(report.rowCount(), std::size_t(deleted || !withRows ? 0 : yearBoundaryBlocks().size()));
        for (qint64 sum :
             {store.FWeekSum, store.FWeekIn, store.FWeekOut, store.FMonthSum, store.FMonthIn, store.FMonthOut}) {
            if (deleted)
                QCOMPARE(sum, qint64(0));
        }
        if (!deleted)
            QCOMPARE(store.FWeekSum, weekSum);
        QCOMPARE(store.FID, runningId);

        // The running block is stored with its number when it ends.
        host.inTotal = MiB;
        fakes.clock().set(at(2010, 1, 2, 13));
        store.WriteSessionBlock(host.totals());
        SqliteStatement last(store.database(), "SELECT max(id) FROM sessions");
        QVERIFY(*last.step());
        QCOMPARE(last.int64At(0), qint64(runningId));
    }
};

QTEST_GUILESS_MAIN(TestSessionReport)
#include "tst_sessionreport.moc"
