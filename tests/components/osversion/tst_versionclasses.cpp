/*
 * Data-driven tests of how a platform version record is classified into OSVersionClass and
 * WindowsVersionClass numbers, of GetWindowsVersionInfo, and of VersionClasses::of, which builds
 * both classes and the Windows name from a fake system info. The helpers make records: record()
 * marks them valid and sets extendedValid only for WinNT, win9x() packs major and minor into the
 * build field, and nt() fixes the build at 2600. Each row pairs a record with an expected class
 * number, and the test also checks that fromNumber on that number gives an equal class.
 */
#include "components/osversion/OSVersionClass.h"
#include "components/osversion/VersionClasses.h"
#include "components/osversion/WindowsName.h"
#include "components/osversion/WindowsVersionClass.h"
#include "platform/fake/FakeSystemInfo.h"

#include <QTest>

using kv::platform::OsVersionRecord;

namespace {
// Marks the record valid; only NT records get the extended part, and the product type defaults to
// a workstation.
OsVersionRecord record(std::uint32_t platformId, std::uint32_t major, std::uint32_t minor, std::uint32_t build = 0,
                       std::uint8_t productType = OsVersionRecord::Workstation) {
    OsVersionRecord r;
    r.valid = true;
    r.extendedValid = platformId == OsVersionRecord::WinNT;
    r.platformId = platformId;
    r.major = major;
    r.minor = minor;
    r.build = build;
    r.productType = productType;
    return r;
}

// A 95-family record as that family reports it: major and minor also in the build field.
OsVersionRecord win9x(std::uint32_t major, std::uint32_t minor, std::uint32_t build) {
    // For example, win9x(4, 10, 1998) stores a build of (4 << 24) | (10 << 16) | 1998 =
    // 0x040A07CE.
    return record(OsVersionRecord::Win9x, major, minor, (major << 24) | (minor << 16) | build);
}

OsVersionRecord nt(std::uint32_t major, std::uint32_t minor, std::uint8_t productType = OsVersionRecord::Workstation) {
    // The build is fixed, so only major, minor and product type vary between NT rows.
    return record(OsVersionRecord::WinNT, major, minor, 2600, productType);
}
} // namespace

// Lets records travel in QTest columns.
Q_DECLARE_METATYPE(OsVersionRecord)

class TestVersionClasses final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void osVersionClass_data() {
        QTest::addColumn<OsVersionRecord>("record");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("ninetyFive");
        // The 95 family is mapped by minor: 0 gives 1, 10 gives 2, 90 gives 3; minor 3 gives 0 and
        // does not count as the family, while major 5 with minor 10 still gives 2.
        QTest::newRow("95") << win9x(4, 0, 950) << 1 << true;
        QTest::newRow("98") << win9x(4, 10, 1998) << 2 << true;
        QTest::newRow("Me") << win9x(4, 90, 3000) << 3 << true;
        QTest::newRow("95 family, minor 3") << win9x(4, 3, 1214) << 0 << false;
        QTest::newRow("95 family, any major") << win9x(5, 10, 0) << 2 << true;
        // For NT, major 4 gives 4 for any minor, 5.0 gives 5, 5.1 gives 6 whatever the product
        // type, 5.2 gives 7, 5.3 falls back to 5, 6.x gives 8, and 3.51 and 10.0 give 0.
        QTest::newRow("NT 4") << nt(4, 0) << 4 << false;
        QTest::newRow("NT 4.1") << nt(4, 1) << 4 << false;
        QTest::newRow("2000") << nt(5, 0) << 5 << false;
        QTest::newRow("XP") << nt(5, 1) << 6 << false;
        QTest::newRow("XP as a server") << nt(5, 1, OsVersionRecord::Server) << 6 << false;
        QTest::newRow("5.2") << nt(5, 2) << 7 << false;
        QTest::newRow("5.3") << nt(5, 3) << 5 << false;
        QTest::newRow("Vista") << nt(6, 0) << 8 << false;
        QTest::newRow("6.1") << nt(6, 1) << 8 << false;
        QTest::newRow("NT 3.51") << nt(3, 51) << 0 << false;
        QTest::newRow("10.0") << nt(10, 0) << 0 << false;
        QTest::newRow("Win32s") << record(OsVersionRecord::Win32s, 3, 10) << 0 << false;
        QTest::newRow("unknown platform") << record(3, 6, 0) << 0 << false;
        // A default record has valid false and gives 0.
        QTest::newRow("failed query") << OsVersionRecord{} << 0 << false;
    }
    void osVersionClass() {
        QFETCH(OsVersionRecord, record);
        QFETCH(int, expected);
        const kv::OSVersionClass osClass = kv::OSVersionClass::of(record);
        QCOMPARE(int(osClass.value()), expected);
        // fromNumber must give back a class equal to the computed one.
        QCOMPARE(osClass, kv::OSVersionClass::fromNumber(expected));
        // QTEST compares with the row's ninetyFive column directly.
        QTEST(osClass.isNinetyFiveFamily(), "ninetyFive");
    }

    void windowsVersionClass_data() {
        QTest::addColumn<OsVersionRecord>("record");
        QTest::addColumn<int>("expected");
        // Failed queries and Win32s give 0 here, while out-of-range versions and unknown platforms
        // give 9.
        QTest::newRow("failed query") << OsVersionRecord{} << 0;
        QTest::newRow("Win32s") << record(OsVersionRecord::Win32s, 3, 10) << 0;
        QTest::newRow("95") << win9x(4, 0, 950) << 1;
        // In the 95 family, minors 0 and 3 give 1, 10 and 89 give 2, 90 and 99 give 3, and minor
        // 100 or major 5 give 9.
        QTest::newRow("95 OSR2") << win9x(4, 3, 1214) << 1;
        QTest::newRow("98") << win9x(4, 10, 1998) << 2;
        QTest::newRow("98 SE") << win9x(4, 10, 2222) << 2;
        QTest::newRow("95 family, minor 89") << win9x(4, 89, 0) << 2;
        QTest::newRow("Me") << win9x(4, 90, 3000) << 3;
        QTest::newRow("95 family, minor 99") << win9x(4, 99, 0) << 3;
        QTest::newRow("95 family, minor 100") << win9x(4, 100, 0) << 9;
        QTest::newRow("95 family, major 5") << win9x(5, 0, 0) << 9;
        // The minor comes from the build field on that family, not from the minor field.
        QTest::newRow("95 family, minor field disagrees")
            << record(OsVersionRecord::Win9x, 4, 0, (4u << 24) | (90u << 16) | 3000) << 3;
        QTest::newRow("NT 3.51") << nt(3, 51) << 4;
        QTest::newRow("NT 4 server") << nt(4, 0, OsVersionRecord::Server) << 4;
        // Clearing extendedValid shows that NT 4 is classified without the extended part.
        QTest::newRow("NT 4 without extended record") << [] {
            OsVersionRecord r = nt(4, 0, OsVersionRecord::Unknown);
            r.extendedValid = false;
            return r;
        }() << 4;
        QTest::newRow("2000") << nt(5, 0) << 6;
        QTest::newRow("2000 server") << nt(5, 0, OsVersionRecord::Server) << 6;
        QTest::newRow("XP") << nt(5, 1) << 7;
        // 5.1 gives 7 only as a workstation, and a server or domain controller gives 9, whereas
        // 5.0 and 5.2 give the same class for any product type.
        QTest::newRow("5.1 as a server") << nt(5, 1, OsVersionRecord::Server) << 9;
        QTest::newRow("5.1 as a domain controller") << nt(5, 1, OsVersionRecord::DomainController) << 9;
        QTest::newRow("XP x64") << nt(5, 2) << 7;
        QTest::newRow("Server 2003") << nt(5, 2, OsVersionRecord::Server) << 7;
        QTest::newRow("5.3") << nt(5, 3) << 9;
        QTest::newRow("Vista") << nt(6, 0) << 8;
        QTest::newRow("Server 2008") << nt(6, 0, OsVersionRecord::Server) << 8;
        QTest::newRow("7") << nt(6, 1) << 9;
        QTest::newRow("7.0") << nt(7, 0) << 9;
        QTest::newRow("10") << nt(10, 0) << 9;
        // An unknown platform gives 9 here but 0 from OSVersionClass.
        QTest::newRow("unknown platform") << record(3, 6, 0) << 9;
    }
    void windowsVersionClass() {
        QFETCH(OsVersionRecord, record);
        QFETCH(int, expected);
        QCOMPARE(int(kv::GetWindowsVersionClass(record).value()), expected);
        QCOMPARE(kv::GetWindowsVersionClass(record), kv::WindowsVersionClass::fromNumber(expected));
    }

    void versionInfoOfThe95Family() {
        // Preset to 9 so the test can see that every output was written.
        std::uint32_t major = 9, minor = 9, build = 9, platformId = 9;
        QVERIFY(kv::GetWindowsVersionInfo(win9x(4, 10, 2222), major, minor, build, platformId));
        QCOMPARE(major, 4u);
        QCOMPARE(minor, 10u);
        // The build comes back without the major and minor packed into it.
        QCOMPARE(build, 2222u);
        QCOMPARE(platformId, 1u);
        // A failed query returns false and must reset the outputs, checked here as a sum of zero.
        QVERIFY(!kv::GetWindowsVersionInfo(OsVersionRecord{}, major, minor, build, platformId));
        QCOMPARE(major + minor + build + platformId, 0u);
    }

    // The classes and the system's name come together from the record the platform reports.
    void fromThePlatform() {
        kv::fake::FakeSystemInfo system;
        // The fake's initial record gives Version6 and Version60 and no Windows name.
        kv::VersionClasses classes = kv::VersionClasses::of(system);
        QCOMPARE(classes.osVersionClass, kv::OSVersionClass::Version6);
        QCOMPARE(classes.windowsVersionClass, kv::WindowsVersionClass::Version60);
        QCOMPARE(classes.windowsName, QString());
        // Replacing the record requires calling of() again to compute new classes.
        system.setRecord(nt(5, 1));
        classes = kv::VersionClasses::of(system);
        QCOMPARE(classes.osVersionClass, kv::OSVersionClass::WindowsXP);
        QCOMPARE(classes.windowsVersionClass, kv::WindowsVersionClass::WindowsXP);
        QCOMPARE(classes.windowsName, QStringLiteral("Windows XP"));
    }
};

// No widgets are used, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestVersionClasses)
#include "tst_versionclasses.moc"
