// The updater's data module: its registry values, the language, the folders and the list
// of registered applications, on an in-memory registry.
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/MemoryRegistryStore.h"
#include "platform/linux/FileRegistryStore.h"
#include "platform/registry/Hive.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryHive.h"
#include "updater_app/core/base/DayCount.h"
#include "updater_app/core/base/GuidText.h"
#include "updater_app/core/config/UpdaterSettings.h"
#include "updater_app/core/machine/DirectMachineStateWriter.h"
#include "updater_app/core/machine/LanguageMenuView.h"
#include "updater_app/core/machine/T_dm.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;
using namespace kv::updater;
using namespace Qt::StringLiterals;
using platform::Hive;
using platform::RegistryValue;

namespace {

// machinePath is used under LocalMachine for the updater's own values and applications;
// languagePath is used under CurrentUser.
const QStringList machinePath = {u"SOFTWARE"_s, u"Tervane"_s, u"kvupdate"_s};
const QStringList languagePath = {u"Software"_s, u"Solwen"_s, u"kvLanguage"_s};

// How a test stores a value before the module reads it.
enum class Stored { Absent, Binary8, Binary7, Binary9, DWord, String, NoKey };

// Records every language the module ticks, in order, so a test can check that exactly one tick
// happened.
class RecordingMenu final : public LanguageMenuView {
public:
    void checkLanguageItem(int language) override { ticked.append(language); }
    QList<int> ticked;
};

// fake is declared before writer and dm, so it is constructed first. Both initializers rely on
// that, since they use fake.platform().
struct Module {
    Module()
        : writer(fake.platform(), u"/nonexistent"_s)
        , dm(fake.platform(), writer) {}

    // createKey returns the key and makes it if it is missing. Tests also call this alone, only so
    // the key exists.
    platform::RegistryKey& machineKey() { return fake.registry().hive(Hive::LocalMachine).createKey(machinePath); }
    // Returns null when either the key or the value is missing, and never creates anything, so it
    // can tell whether the module wrote a value.
    const RegistryValue* machineValue(const QString& name) {
        const platform::RegistryKey* key = fake.registry().hive(Hive::LocalMachine).findKey(machinePath);
        return key ? key->value(name) : nullptr;
    }
    const RegistryValue* userValue(const QStringList& path, const QString& name) {
        const platform::RegistryKey* key = fake.registry().hive(Hive::CurrentUser).findKey(path);
        return key ? key->value(name) : nullptr;
    }

    fake::FakePlatform fake;
    DirectMachineStateWriter writer;
    T_dm dm;
};

} // namespace

Q_DECLARE_METATYPE(kv::platform::RegistryValue)
Q_DECLARE_METATYPE(Stored)

class TestUpdaterDataModule final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lastUpdateRead_data();
    void lastUpdateRead();
    void lastUpdateWrite();
    void clientId_data();
    void clientId();
    void clientIdWithoutKey();
    void language_data();
    void language();
    void folders_data();
    void folders();
    void applications();
    void settings_data();
    void settings();
    void valuesInHiveFile();
};

// "never" (30 December 1899, midnight) is what GetLastUpdate is expected to give when there is
// nothing usable. Only an 8-byte binary value reads back as a time. A wrong type or length also
// gives "never", and those rows expect a warning.
void TestUpdaterDataModule::lastUpdateRead_data() {
    QTest::addColumn<Stored>("stored");
    QTest::addColumn<QDateTime>("expected");
    QTest::addColumn<bool>("logged");
    const QDateTime never(QDate(1899, 12, 30), QTime(0, 0));
    QTest::newRow("no key") << Stored::NoKey << never << false;
    QTest::newRow("absent") << Stored::Absent << never << false;
    QTest::newRow("present") << Stored::Binary8 << QDateTime(QDate(2026, 3, 2), QTime(18, 0)) << false;
    QTest::newRow("wrong type number") << Stored::DWord << never << true;
    QTest::newRow("wrong type text") << Stored::String << never << true;
    QTest::newRow("seven bytes") << Stored::Binary7 << never << true;
    QTest::newRow("nine bytes") << Stored::Binary9 << never << true;
}

void TestUpdaterDataModule::lastUpdateRead() {
    QFETCH(Stored, stored);
    QFETCH(QDateTime, expected);
    QFETCH(bool, logged);
    Module m;
    // The 8 bytes for 2 March 2026, 18:00. The 7-byte row cuts off the last byte and the 9-byte
    // row adds one zero byte.
    const QByteArray bytes = DayCount::encode(DayCount::fromDateTime(QDateTime(QDate(2026, 3, 2), QTime(18, 0))));
    switch (stored) {
    case Stored::NoKey:
        break;
    case Stored::Absent:
        m.machineKey();
        break;
    case Stored::Binary8:
        m.machineKey().setValue(u"lastupdate"_s, RegistryValue::fromBinary(bytes));
        break;
    case Stored::Binary7:
        m.machineKey().setValue(u"lastupdate"_s, RegistryValue::fromBinary(bytes.left(7)));
        break;
    case Stored::Binary9:
        m.machineKey().setValue(u"lastupdate"_s, RegistryValue::fromBinary(bytes + '\0'));
        break;
    case Stored::DWord:
        m.machineKey().setValue(u"lastupdate"_s, RegistryValue::fromDWord(45000));
        break;
    case Stored::String:
        m.machineKey().setValue(u"lastupdate"_s, RegistryValue::fromString(u"gestern"_s));
        break;
    }
    // The expected warning has to be announced before the call. QTest then also fails the row if
    // that warning never comes.
    if (logged)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"ignoring lastupdate"_s));
    QCOMPARE(m.dm.GetLastUpdate(), expected);
}

// The writer takes the time from the clock; what it stores reads back as that time.
void TestUpdaterDataModule::lastUpdateWrite() {
    Module m;
    const QDateTime now(QDate(2026, 10, 25), QTime(2, 30, 15));
    m.fake.clock().set(now);
    QVERIFY(!m.dm.SetLastUpdate()); // the key is opened, not created
    QVERIFY(!m.machineValue(u"lastupdate"_s));

    // Once the key exists, the same write succeeds. The stored bytes equal the encoding of the
    // clock's time, and reading them back gives that time again, including the 15 seconds.
    m.machineKey();
    QVERIFY(m.dm.SetLastUpdate());
    const RegistryValue* stored = m.machineValue(u"lastupdate"_s);
    QVERIFY(stored);
    QCOMPARE(stored->type(), platform::RegistryValueType::Binary);
    QCOMPARE(stored->bytes(), DayCount::encode(DayCount::fromDateTime(now)));
    QCOMPARE(m.dm.GetLastUpdate(), now);
}

// A stored braced GUID is kept as written, lower case included. Anything else (absent, empty, free
// text, no braces, a number) is replaced by a new id.
void TestUpdaterDataModule::clientId_data() {
    QTest::addColumn<Stored>("stored");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("kept");
    QTest::newRow("valid upper case") << Stored::String << u"{1F6E93A4-28B1-4C5D-A0E7-3D94C82B7F15}"_s << true;
    QTest::newRow("valid lower case") << Stored::String << u"{1f6e93a4-28b1-4c5d-a0e7-3d94c82b7f15}"_s << true;
    QTest::newRow("absent") << Stored::Absent << QString() << false;
    QTest::newRow("empty") << Stored::String << QString() << false;
    QTest::newRow("not a GUID") << Stored::String << u"PC-Buchhaltung"_s << false;
    QTest::newRow("without braces") << Stored::String << u"1F6E93A4-28B1-4C5D-A0E7-3D94C82B7F15"_s << false;
    QTest::newRow("wrong type") << Stored::DWord << QString() << false;
}

void TestUpdaterDataModule::clientId() {
    QFETCH(Stored, stored);
    QFETCH(QString, text);
    QFETCH(bool, kept);
    Module m;
    // The key is created in every row, so the module can write a replacement id.
    m.machineKey();
    if (stored == Stored::String)
        m.machineKey().setValue(u"clientid"_s, RegistryValue::fromString(text));
    else if (stored == Stored::DWord)
        m.machineKey().setValue(u"clientid"_s, RegistryValue::fromDWord(7));

    if (kept) {
        // A valid id needs no machine write at all: an ordinary user's process gets it too.
        m.fake.registry().setWritable(Hive::LocalMachine, false);
        const Result<QString> id = m.dm.GetClientID();
        QVERIFY(id);
        QCOMPARE(*id, text);
        QCOMPARE(m.machineValue(u"clientid"_s)->string(), text);
        return;
    }
    // Only the number row expects the warning about an unreadable value.
    if (stored == Stored::DWord)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"replacing the unreadable clientid"_s));
    const Result<QString> id = m.dm.GetClientID();
    QVERIFY(id);
    // A replacement is a braced upper-case GUID. It is written to the machine key, and a second
    // call returns the same id instead of making another.
    QVERIFY2(isBracedGuid(*id) && *id == id->toUpper(), qPrintable(*id));
    QCOMPARE(m.machineValue(u"clientid"_s)->string(), *id);
    const Result<QString> again = m.dm.GetClientID();
    QVERIFY(again);
    QCOMPARE(*again, *id);
}

// Without the machine key, GetClientID fails with NotFound and does not create the key.
void TestUpdaterDataModule::clientIdWithoutKey() {
    Module m;
    const Result<QString> id = m.dm.GetClientID();
    QVERIFY(!id);
    QCOMPARE(id.error().code, Error::Code::NotFound);
    QVERIFY(!m.fake.registry().hive(Hive::LocalMachine).findKey(machinePath));
}

// number is what is stored, read is what GetLanguage returns, and active is what the dispatcher
// holds after SetLanguage. Values 1 to 5 pass through. 0, 6 and -1 read back unchanged, but the
// active language falls back to 1. A missing value or one of the wrong type reads as 1.
void TestUpdaterDataModule::language_data() {
    QTest::addColumn<Stored>("stored");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("read");
    QTest::addColumn<int>("active");
    QTest::newRow("no key") << Stored::NoKey << 0 << 1 << 1;
    QTest::newRow("no value") << Stored::Absent << 0 << 1 << 1;
    QTest::newRow("German") << Stored::DWord << 1 << 1 << 1;
    QTest::newRow("English") << Stored::DWord << 2 << 2 << 2;
    QTest::newRow("French") << Stored::DWord << 3 << 3 << 3;
    QTest::newRow("Italian") << Stored::DWord << 4 << 4 << 4;
    QTest::newRow("Slovenian") << Stored::DWord << 5 << 5 << 5;
    QTest::newRow("zero") << Stored::DWord << 0 << 0 << 1;
    QTest::newRow("six") << Stored::DWord << 6 << 6 << 1;
    QTest::newRow("negative") << Stored::DWord << -1 << -1 << 1;
    QTest::newRow("wrong type") << Stored::String << 2 << 1 << 1;
    QTest::newRow("binary") << Stored::Binary8 << 2 << 1 << 1;
}

// The start sets the stored language: SetLanguage(GetLanguage()).
void TestUpdaterDataModule::language() {
    QFETCH(Stored, stored);
    QFETCH(int, number);
    QFETCH(int, read);
    QFETCH(int, active);
    Module m;
    platform::RegistryHive& user = m.fake.registry().hive(Hive::CurrentUser);
    if (stored != Stored::NoKey)
        user.createKey(languagePath);
    // -1 is stored as quint32(-1), that is 0xFFFFFFFF, and qint32 turns it back into -1 when read.
    if (stored == Stored::DWord)
        user.createKey(languagePath).setValue(u"Language"_s, RegistryValue::fromDWord(quint32(number)));
    else if (stored == Stored::String)
        user.createKey(languagePath).setValue(u"Language"_s, RegistryValue::fromString(QString::number(number)));
    else if (stored == Stored::Binary8)
        user.createKey(languagePath).setValue(u"Language"_s, RegistryValue::fromBinary(QByteArray(4, '\2')));
    // GetLanguage is called twice below, directly and inside SetLanguage(GetLanguage()), and each
    // call warns about a value of the wrong type.
    if (stored == Stored::String || stored == Stored::Binary8) {
        for (int call = 0; call < 2; ++call) // GetLanguage runs twice
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"ignoring Language"_s));
    }

    QCOMPARE(m.dm.GetLanguage(), read);
    RecordingMenu menu;
    m.dm.setLanguageMenu(&menu);
    // SetLanguage writes back the value it was given, even 6 or -1, while the dispatcher and the
    // single menu tick get the fallback.
    QVERIFY(m.dm.SetLanguage(m.dm.GetLanguage()));
    QCOMPARE(m.dm.siLangDispatcher().activeLanguage(), active);
    QCOMPARE(menu.ticked, QList<int>{active});
    const RegistryValue* written = m.userValue(languagePath, u"Language"_s);
    QVERIFY(written);
    QCOMPARE(qint32(written->dword()), read);
}

// The fonts folder comes from the user's Shell Folders "Fonts" value. Without that value it is
// /usr/local/share/fonts below the known-folders root.
void TestUpdaterDataModule::folders_data() {
    QTest::addColumn<QString>("fontsValue");
    QTest::addColumn<QString>("fontsDir");
    QTest::newRow("Fonts value") << u"/usr/share/fonts/truetype"_s << u"/usr/share/fonts/truetype"_s;
    QTest::newRow("no Fonts value") << QString() << u"/sys/usr/local/share/fonts"_s;
}

void TestUpdaterDataModule::folders() {
    QFETCH(QString, fontsValue);
    QFETCH(QString, fontsDir);
    Module m;
    // With the root "/sys", every fallback folder starts with /sys.
    m.fake.folders().setRoot(u"/sys"_s);
    const QStringList shellFolders = {u"Software"_s,       u"Microsoft"_s, u"Windows"_s,
                                      u"CurrentVersion"_s, u"Explorer"_s,  u"Shell Folders"_s};
    if (!fontsValue.isEmpty())
        m.fake.registry()
            .hive(Hive::CurrentUser)
            .createKey(shellFolders)
            .setValue(u"Fonts"_s, RegistryValue::fromString(fontsValue));
    // DataModuleCreate is what fills FontsDir, WindowsDir and SystemDir; the expected folders are
    // only checked after it.
    m.dm.DataModuleCreate();
    QCOMPARE(m.dm.FontsDir(), fontsDir);
    QCOMPARE(m.dm.WindowsDir(), u"/sys/usr/local/share/kvupdate/windows"_s);
    QCOMPARE(m.dm.SystemDir(), u"/sys/usr/local/lib/kvupdate/system"_s);
    QVERIFY(m.fake.registry().hive(Hive::CurrentUser).findKey(shellFolders)); // created when missing
}

// In the registry's order, not sorted; missing values empty; groups as subkey names.
void TestUpdaterDataModule::applications() {
    Module m;
    // Even without the machine key, the list is a success and empty rather than an error.
    QVERIFY(m.dm.applications());
    QVERIFY(m.dm.applications()->isEmpty());

    platform::RegistryKey& root = m.machineKey();
    // The {F…2} application is added before {1…1} and group B before group A, so a result in
    // insertion order proves nothing was sorted.
    platform::RegistryKey& second = root.addSubkey(u"{F0000000-0000-0000-0000-000000000002}"_s);
    second.setValue(u"apppath"_s, RegistryValue::fromString(u"/opt/Tervane/kvcalc/"_s));
    second.setValue(u"title"_s, RegistryValue::fromString(u"kvcalc"_s));
    second.setValue(u"description"_s, RegistryValue::fromString(u"Rechner für Übersetzungen"_s));
    second.setValue(u"version"_s, RegistryValue::fromString(u"{E4A82C19-7B6D-4F30-8E15-62C0D9A3B47E}"_s));
    second.addSubkey(u"{B0000000-0000-0000-0000-00000000000B}"_s);
    second.addSubkey(u"{A0000000-0000-0000-0000-00000000000A}"_s);
    platform::RegistryKey& first = root.addSubkey(u"{10000000-0000-0000-0000-000000000001}"_s);
    first.setValue(u"apppath"_s, RegistryValue::fromString(u"/opt/Tervane/kvnote/"_s));
    first.setValue(u"version"_s, RegistryValue::fromDWord(3)); // a hand edit: reads as empty

    const Result<QList<RegisteredApplication>> apps = m.dm.applications();
    QVERIFY(apps);
    QCOMPARE(apps->size(), 2);
    QCOMPARE(apps->at(0), (RegisteredApplication{u"{F0000000-0000-0000-0000-000000000002}"_s,
                                                 u"/opt/Tervane/kvcalc/"_s,
                                                 u"kvcalc"_s,
                                                 u"Rechner für Übersetzungen"_s,
                                                 u"{E4A82C19-7B6D-4F30-8E15-62C0D9A3B47E}"_s,
                                                 {u"{B0000000-0000-0000-0000-00000000000B}"_s,
                                                  u"{A0000000-0000-0000-0000-00000000000A}"_s}}));
    QCOMPARE(apps->at(1), (RegisteredApplication{u"{10000000-0000-0000-0000-000000000001}"_s,
                                                 u"/opt/Tervane/kvnote/"_s,
                                                 QString(),
                                                 QString(),
                                                 QString(),
                                                 {}}));
}

// Without stored values the built-in addresses apply. A config address of only blanks falls back
// to the built-in one, while the WSDL address stored next to it is still taken.
void TestUpdaterDataModule::settings_data() {
    QTest::addColumn<bool>("stored");
    QTest::addColumn<RegistryValue>("configValue");
    QTest::addColumn<QString>("configAddress");
    QTest::addColumn<QString>("wsdlAddress");
    const QString builtInConfig = UpdaterSettings::builtInConfigAddress;
    const QString builtInWsdl = UpdaterSettings::builtInWSDLAddress;
    QTest::newRow("built in") << false << RegistryValue() << builtInConfig << builtInWsdl;
    QTest::newRow("set by the administrator")
        << true << RegistryValue::fromString(u"http://127.0.0.1:8080/kvupdate.xml"_s)
        << u"http://127.0.0.1:8080/kvupdate.xml"_s << u"http://127.0.0.1:8080/wsdl"_s;
    QTest::newRow("empty") << true << RegistryValue::fromString(u"  "_s) << builtInConfig
                           << u"http://127.0.0.1:8080/wsdl"_s;
}

void TestUpdaterDataModule::settings() {
    QFETCH(bool, stored);
    QFETCH(RegistryValue, configValue);
    QFETCH(QString, configAddress);
    QFETCH(QString, wsdlAddress);
    // The test builds its own platform instead of using Module, because the values have to be in
    // the registry before T_dm is constructed.
    fake::FakePlatform fake;
    if (stored) {
        platform::RegistryKey& key = fake.registry().hive(Hive::LocalMachine).createKey(machinePath);
        key.setValue(u"DefaultConfigAddress"_s, configValue);
        key.setValue(u"DefaultWSDLAddress"_s, RegistryValue::fromString(u"http://127.0.0.1:8080/wsdl"_s));
    }
    DirectMachineStateWriter writer(fake.platform(), u"/nonexistent"_s);
    T_dm dm(fake.platform(), writer);
    QCOMPARE(dm.settings().DefaultConfigAddress(), configAddress);
    QCOMPARE(dm.settings().DefaultWSDLAddress(), wsdlAddress);
    // defWSDL starts from the settings. defURL and defHTTP stay empty until a configuration fills
    // them.
    QCOMPARE(dm.addresses().defWSDL, wsdlAddress); // before any configuration was parsed
    QVERIFY(dm.addresses().defURL.isEmpty());
    QVERIFY(dm.addresses().defHTTP.isEmpty());
}

// The same values through the real hive files below a private system root: what another
// process (the privileged helper, the wizard) reads back from disk.
void TestUpdaterDataModule::valuesInHiveFile() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Both variables are set before the file store is created or used, so both hive files land
    // inside the temporary folder.
    qputenv("KV_SYSROOT", root.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(root.path()).filePath(u"config"_s).toUtf8());
    fake::FakePlatform fake;
    fake.platform().setRegistry(std::make_unique<platform::FileRegistryStore>());
    const QDateTime now(QDate(2026, 7, 1), QTime(6, 0));
    fake.clock().set(now);
    {
        platform::Registry machine(fake.platform(), Hive::LocalMachine);
        QVERIFY(machine.openKey(u"\\SOFTWARE\\Tervane\\kvupdate"_s, true));
        // "kaputt" is not a braced GUID, so GetClientID below replaces it and writes the new id to
        // the file.
        QVERIFY(machine.writeString(u"clientid"_s, u"kaputt"_s));
    }
    DirectMachineStateWriter writer(fake.platform(), root.path());
    T_dm dm(fake.platform(), writer);
    QVERIFY(dm.SetLastUpdate());
    const Result<QString> id = dm.GetClientID();
    QVERIFY(id);
    QVERIFY(dm.SetLanguage(T_dm::Italian));

    // The machine hive on disk is registry text: lastupdate appears as hex bytes and clientid as
    // the quoted new id.
    QFile machineFile(platform::FileRegistryStore::hivePath(Hive::LocalMachine));
    QVERIFY(machineFile.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(machineFile.readAll());
    QVERIFY2(text.contains(u"\"lastupdate\"=hex:"_s), qPrintable(text));
    QVERIFY2(text.contains(u"\"clientid\"=\""_s + *id + u'"'), qPrintable(text));

    // A second writer and module on the same root start with nothing in memory, so equal values
    // prove they were read from the files.
    DirectMachineStateWriter otherWriter(fake.platform(), root.path());
    T_dm other(fake.platform(), otherWriter);
    QCOMPARE(other.GetLastUpdate(), now);
    QCOMPARE(*other.GetClientID(), *id);
    QCOMPARE(other.GetLanguage(), int(T_dm::Italian));
    qunsetenv("KV_SYSROOT");
    qunsetenv("XDG_CONFIG_HOME");
}

QTEST_GUILESS_MAIN(TestUpdaterDataModule)

#include "tst_updaterdatamodule.moc"
