/*
 * Data-driven tests of WindowsName, which maps a version record to a display name, giving an empty
 * string for any record it does not name.
 */
#include "components/osversion/WindowsName.h"

#include <QTest>

using kv::platform::OsVersionRecord;

namespace {
// Only validity, platform and version are set; build, product type and extendedValid keep their
// defaults, so the name depends on these fields alone.
OsVersionRecord record(std::uint32_t platformId, std::uint32_t major, std::uint32_t minor) {
    OsVersionRecord r;
    r.valid = true;
    r.platformId = platformId;
    r.major = major;
    r.minor = minor;
    return r;
}
} // namespace

Q_DECLARE_METATYPE(OsVersionRecord)

class TestWindowsName final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowsName_data() {
        QTest::addColumn<OsVersionRecord>("record");
        QTest::addColumn<QString>("expected");
        const auto w9x = OsVersionRecord::Win9x;
        const auto nt = OsVersionRecord::WinNT;
        // 95-family names follow the minor alone, so major 7 with minor 10 still reads as 98, and
        // an unlisted minor gives no name.
        QTest::newRow("95") << record(w9x, 4, 0) << QStringLiteral("Windows 95");
        QTest::newRow("98") << record(w9x, 4, 10) << QStringLiteral("Windows 98");
        QTest::newRow("Me") << record(w9x, 4, 90) << QStringLiteral("Windows ME");
        QTest::newRow("95 family, any major") << record(w9x, 7, 10) << QStringLiteral("Windows 98");
        QTest::newRow("95 family, other minor") << record(w9x, 4, 3) << QString();
        // For NT, major 4 gives NT for any minor, 5.0 and 5.3 give 2000, 5.1 gives XP and 5.2
        // gives 2003; majors 3, 6 and 10 give no name.
        QTest::newRow("2003") << record(nt, 5, 2) << QStringLiteral("Windows 2003");
        QTest::newRow("XP") << record(nt, 5, 1) << QStringLiteral("Windows XP");
        QTest::newRow("NT 4") << record(nt, 4, 0) << QStringLiteral("Windows NT");
        QTest::newRow("NT 4.5") << record(nt, 4, 5) << QStringLiteral("Windows NT");
        QTest::newRow("2000") << record(nt, 5, 0) << QStringLiteral("Windows 2000");
        QTest::newRow("5.3") << record(nt, 5, 3) << QStringLiteral("Windows 2000");
        QTest::newRow("Vista") << record(nt, 6, 0) << QString();
        QTest::newRow("10") << record(nt, 10, 0) << QString();
        QTest::newRow("NT 3.51") << record(nt, 3, 51) << QString();
        QTest::newRow("Win32s") << record(OsVersionRecord::Win32s, 3, 10) << QString();
        // A default record, not valid, gives no name.
        QTest::newRow("failed query") << OsVersionRecord{} << QString();
    }
    void windowsName() {
        QFETCH(OsVersionRecord, record);
        QFETCH(QString, expected);
        QCOMPARE(kv::WindowsName(record), expected);
    }
};

QTEST_GUILESS_MAIN(TestWindowsName)
#include "tst_windowsname.moc"
