// The updater's plain routines: sizes as text, new GUIDs, and the day count of lastupdate.
#include "updater_app/core/base/DayCount.h"
#include "updater_app/core/base/FormatByteSize.h"
#include "updater_app/core/base/GuidText.h"

#include <QRegularExpression>
#include <QTest>

#include <ctime>

using namespace kv::updater;
using namespace Qt::StringLiterals;

// Each slot with a _data twin runs once for every row that twin adds, and it fetches the row's
// columns by name.
class TestUpdaterRoutines final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formatByteSize_data();
    void formatByteSize();
    void newGuidString();
    void isBracedGuid_data();
    void isBracedGuid();
    void dayCount_data();
    void dayCount();
    void dayCountAcrossDaylightSaving();
    void dayCountBytes_data();
    void dayCountBytes();
};

void TestUpdaterRoutines::formatByteSize_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("point");
    QTest::addColumn<QString>("comma");
    QTest::newRow("zero") << qint64(0) << u"0 Byte"_s << u"0 Byte"_s;
    // Zero and negative sizes stay whole numbers of bytes, with no decimal place.
    QTest::newRow("negative") << qint64(-5) << u"-5 Byte"_s << u"-5 Byte"_s;
    QTest::newRow("largest bytes") << qint64(1023) << u"1023 Byte"_s << u"1023 Byte"_s;
    // From 1024 on, the size is divided by 1024 for each unit and shown with one decimal in the
    // locale's separator.
    QTest::newRow("first KByte") << qint64(1024) << u"1.0 KByte"_s << u"1,0 KByte"_s;
    // 1587 / 1024 = 1.5498, which is shown as 1.5.
    QTest::newRow("rounded") << qint64(1587) << u"1.5 KByte"_s << u"1,5 KByte"_s;
    // 1048575 / 1024 = 1023.999, which rounds to 1024.0 but stays in KByte: the unit follows the
    // unrounded value.
    QTest::newRow("largest KByte") << qint64(1048575) << u"1024.0 KByte"_s << u"1024,0 KByte"_s;
    QTest::newRow("first MByte") << qint64(1048576) << u"1.0 MByte"_s << u"1,0 MByte"_s;
    QTest::newRow("largest MByte") << qint64(1073741823) << u"1024.0 MByte"_s << u"1024,0 MByte"_s;
    QTest::newRow("first GByte") << qint64(1073741824) << u"1.0 GByte"_s << u"1,0 GByte"_s;
    // 2147483647 / 1073741824 = 1.99999…, which is shown as 2.0.
    QTest::newRow("32-bit maximum") << qint64(2147483647) << u"2.0 GByte"_s << u"2,0 GByte"_s;
    QTest::newRow("beyond 32 bits") << qint64(5) * 1073741824 + 536870912 << u"5.5 GByte"_s << u"5,5 GByte"_s;
    // No unit follows GByte, so larger sizes go on counting in it.
    QTest::newRow("thousands of GByte") << qint64(1500) * 1073741824 << u"1500.0 GByte"_s << u"1500,0 GByte"_s;
}

void TestUpdaterRoutines::formatByteSize() {
    QFETCH(qint64, bytes);
    QFETCH(QString, point);
    QFETCH(QString, comma);
    QCOMPARE(FormatByteSize(bytes, QLocale(QLocale::English, QLocale::UnitedStates)), point);
    QCOMPARE(FormatByteSize(bytes, QLocale(QLocale::German, QLocale::Germany)), comma);
}

void TestUpdaterRoutines::newGuidString() {
    static const QRegularExpression form(u"^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"_s);
    const QString first = NewGuidString();
    // 38 = 32 hex digits, 4 hyphens and 2 braces.
    QCOMPARE(first.size(), 38);
    QVERIFY2(form.match(first).hasMatch(), qPrintable(first));
    QVERIFY(kv::updater::isBracedGuid(first));
    QVERIFY(NewGuidString() != first);
}

void TestUpdaterRoutines::isBracedGuid_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("upper case") << u"{1F6E93A4-28B1-4C5D-A0E7-3D94C82B7F15}"_s << true;
    QTest::newRow("lower case") << u"{1f6e93a4-28b1-4c5d-a0e7-3d94c82b7f15}"_s << true;
    QTest::newRow("nil") << u"{00000000-0000-0000-0000-000000000000}"_s << true;
    QTest::newRow("no braces") << u"1F6E93A4-28B1-4C5D-A0E7-3D94C82B7F15"_s << false;
    // No trimming is done, so one leading space is enough for a refusal.
    QTest::newRow("blank around") << u" {1F6E93A4-28B1-4C5D-A0E7-3D94C82B7F15}"_s << false;
    QTest::newRow("not hex") << u"{1F6E93A4-28B1-4C5D-A0E7-3D94C82B7F1G}"_s << false;
    // The digits are right but the grouping is 10-2-4-4-12 instead of 8-4-4-4-12.
    QTest::newRow("hyphen misplaced") << u"{1F6E93A428-B1-4C5D-A0E7-3D94C82B7F15}"_s << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("text") << u"my computer"_s << false;
}

void TestUpdaterRoutines::isBracedGuid() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(kv::updater::isBracedGuid(text), valid);
}

void TestUpdaterRoutines::dayCount_data() {
    QTest::addColumn<QDateTime>("local");
    QTest::addColumn<double>("count");
    // Day 0 is midnight at the start of 1899-12-30. The whole part counts days and the fraction
    // counts the time of day, so 12:00 the day after is 1 + 0.5.
    QTest::newRow("epoch") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
    QTest::newRow("noon after") << QDateTime(QDate(1899, 12, 31), QTime(12, 0)) << 1.5;
    // Before the epoch the fraction still counts forward from midnight, while the sign covers both
    // parts. So 06:00 on the 29th is -1.25, not the -0.75 days that lie between it and the epoch.
    QTest::newRow("before the epoch") << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << -1.25;
    // 18:00 is 18/24 = 0.75 of a day, and 21:00 below is 21/24 = 0.875.
    QTest::newRow("2000") << QDateTime(QDate(2000, 1, 1), QTime(18, 0)) << 36526.75;
    QTest::newRow("winter evening") << QDateTime(QDate(2026, 1, 15), QTime(21, 0)) << 46037.875;
}

void TestUpdaterRoutines::dayCount() {
    QFETCH(QDateTime, local);
    QFETCH(double, count);
    // Each row is checked both ways, so toDateTime must give back exactly the same local time.
    QCOMPARE(DayCount::fromDateTime(local), count);
    QCOMPARE(DayCount::toDateTime(count), local);
}

// The count follows the wall clock in Europe/Berlin (set for this program in main): a
// change of the clocks moves neither the day count nor the time of day it reads back as.
void TestUpdaterRoutines::dayCountAcrossDaylightSaving() {
    const QDateTime beforeSpring(QDate(2024, 3, 31), QTime(1, 30));
    const QDateTime afterSpring(QDate(2024, 3, 31), QTime(3, 30));
    QCOMPARE(beforeSpring.secsTo(afterSpring), 3600); // one real hour, two hours of wall clock
    // 45382 is the count for 2024-03-31 and 1.5/24 is 01:30. The count reads the wall clock, so
    // these two counts differ by two hours though only one hour passed.
    QCOMPARE(DayCount::fromDateTime(beforeSpring), 45382.0 + 1.5 / 24);
    QCOMPARE(DayCount::fromDateTime(afterSpring), 45382.0 + 3.5 / 24);
    QCOMPARE(DayCount::toDateTime(45382.0 + 3.5 / 24), afterSpring);

    // 02:30 did not happen that night: it reads as the clock's time one hour into the gap.
    const QDateTime skipped = DayCount::toDateTime(45382.0 + 2.5 / 24);
    QVERIFY(skipped.isValid());
    QCOMPARE(skipped.date(), QDate(2024, 3, 31));
    QVERIFY(skipped.time() >= QTime(2, 30) && skipped.time() <= QTime(3, 30));

    // 02:30 happened twice in October; both are the same wall-clock count.
    const QDateTime firstPass = QDateTime(QDate(2024, 10, 27), QTime(0, 30)).addSecs(2 * 3600);
    // firstPass is 00:30 plus two real hours, the 02:30 still in summer time. One more real hour
    // gives the 02:30 after the clocks went back.
    const QDateTime secondPass = firstPass.addSecs(3600);
    QCOMPARE(firstPass.time(), QTime(2, 30));
    QCOMPARE(secondPass.time(), QTime(2, 30));
    QCOMPARE(DayCount::fromDateTime(firstPass), 45592.0 + 2.5 / 24);
    QCOMPARE(DayCount::fromDateTime(secondPass), 45592.0 + 2.5 / 24);
    // The count cannot tell the two passes apart, so only the time of day is checked.
    QCOMPARE(DayCount::toDateTime(45592.0 + 2.5 / 24).time(), QTime(2, 30));

    // Seven days in the count are a week on the wall clock, also across a change.
    const QDateTime weekBefore(QDate(2024, 3, 28), QTime(9, 0));
    // Only 167 real hours pass between these two times, because the spring change falls between
    // them.
    QCOMPARE(DayCount::toDateTime(DayCount::fromDateTime(weekBefore) + 7.0), QDateTime(QDate(2024, 4, 4), QTime(9, 0)));
}

void TestUpdaterRoutines::dayCountBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("count");
    QTest::newRow("1.5") << QByteArray::fromHex("000000000000f83f") << true << 1.5;
    QTest::newRow("zero") << QByteArray(8, '\0') << true << 0.0;
    QTest::newRow("negative") << QByteArray::fromHex("000000000000f4bf") << true << -1.25;
    // Seven bytes, nine bytes and none are all refused; only exactly eight bytes decode.
    QTest::newRow("seven bytes") << QByteArray::fromHex("0000000000f83f") << false << 0.0;
    QTest::newRow("nine bytes") << QByteArray::fromHex("000000000000f83f00") << false << 0.0;
    QTest::newRow("empty") << QByteArray() << false << 0.0;
    QTest::newRow("not a number") << QByteArray::fromHex("000000000000f87f") << false << 0.0;
}

void TestUpdaterRoutines::dayCountBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(double, count);
    const std::optional<double> decoded = DayCount::decode(bytes);
    QCOMPARE(decoded.has_value(), valid);
    if (valid) {
        QCOMPARE(*decoded, count);
        // The round trip gives back the very same bytes, so encode writes the byte order that
        // decode reads.
        QCOMPARE(DayCount::encode(count), bytes);
    }
}

int main(int argc, char** argv) {
    // Local time is what the stored count follows; fix it to a zone with daylight saving.
    qputenv("TZ", "Europe/Berlin");
    ::tzset();
    // TZ is set and read by tzset before the application and the tests look at local time, so
    // every row reads Berlin's clocks.
    QCoreApplication app(argc, argv);
    TestUpdaterRoutines test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_updaterroutines.moc"
