/*
 * Checks Registry, which opens keys by path and reads and writes typed values, against two
 * backends chosen by a global data row: the in-memory fakes, and the file store with XDG autostart
 * entries placed under a temporary directory through KV_SYSROOT and XDG_CONFIG_HOME. init clears
 * both folders and builds a new backend before each test, so no state carries from one test to the
 * next. The tests cover round trips of strings, integers, bools and binary, the NotFound,
 * WrongType, AccessDenied and Failed codes, case-insensitive names, creation order, relative
 * paths, and visibility between separate Registry objects. Values under the Run keys are stored as
 * autostart entries rather than in the hive.
 */
#include "platform/RegistryStore.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/MemoryAutostartEntries.h"
#include "platform/fake/MemoryRegistryStore.h"
#include "platform/linux/FileRegistryStore.h"
#include "platform/linux/XdgAutostartEntries.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kv;
using namespace kv::platform;
using namespace Qt::StringLiterals;

namespace {

// Has no leading backslash; when no key is open, the tests open it and then find it under "\\"
// plus this path, so it resolves from the hive root.
const QString BrimletKey = u"Software\\Solwen\\Solwen brimlet"_s;
// Values written here become autostart entries and do not appear in the hive, as
// runValuesAreAutostartEntries checks.
const QString RunKey = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run"_s;

// The services behind a Registry: the in-memory fakes, or the real files below a
// private system root and configuration folder.
struct Backend {
    // Owned here; each Registry made by registry() holds references to it, so the Backend must
    // outlive those objects.
    std::unique_ptr<RegistryStore> store;
    std::unique_ptr<AutostartEntries> autostart;
    // Points to the fake store only for the memory row; it stays null for the file row and does
    // not own the store.
    fake::MemoryRegistryStore* memory = nullptr;

    Registry registry(Hive hive) const { return Registry(*store, *autostart, hive); }
};

} // namespace

class TestRegistry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Global data: every test function runs once with in-memory fakes and once with files.
    void initTestCase_data();
    void initTestCase();
    void init();

    void valueRoundTrip_data();
    void valueRoundTrip();
    void missingReadsAsAbsent();
    void otherTypeIsAnError_data();
    void otherTypeIsAnError();
    void readOnlyKeyRefusesWrites();
    void unwritableHiveRefusesOpenForWriting();
    void deleteKeyRemovesTree();
    void namesIgnoreCase();
    void creationOrder();
    void relativeAndAbsolutePaths();
    void seesOtherWriters();
    void runValuesAreAutostartEntries();

private:
    Backend makeBackend() const;

    // Temporary folder that holds the "root" and "config" directories used by the file backend.
    QTemporaryDir m_dir;
    Backend m_backend;
};

void TestRegistry::initTestCase_data() {
    QTest::addColumn<bool>("files");
    QTest::newRow("memory") << false;
    QTest::newRow("files") << true;
}

// The environment variables are set before any backend exists, so the file services use folders
// inside m_dir.
void TestRegistry::initTestCase() {
    QVERIFY(m_dir.isValid());
    qputenv("KV_SYSROOT", QFile::encodeName(m_dir.filePath(u"root"_s)));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(u"config"_s)));
}

// QFETCH_GLOBAL reads the current global row. In the memory branch the raw pointer is taken before
// ownership moves into store.
Backend TestRegistry::makeBackend() const {
    QFETCH_GLOBAL(bool, files);
    Backend backend;
    if (files) {
        backend.store = std::make_unique<FileRegistryStore>();
        backend.autostart = std::make_unique<XdgAutostartEntries>();
    } else {
        auto memory = std::make_unique<fake::MemoryRegistryStore>();
        backend.memory = memory.get();
        backend.store = std::move(memory);
        backend.autostart = std::make_unique<fake::MemoryAutostartEntries>();
    }
    return backend;
}

// Deleting and recreating both folders before each test removes files left by the previous test,
// and a new backend drops any in-memory state.
void TestRegistry::init() {
    for (const QString& sub : {u"root"_s, u"config"_s}) {
        QDir(m_dir.filePath(sub)).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.filePath(sub)));
    }
    m_backend = makeBackend();
}

void TestRegistry::valueRoundTrip_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("string") << u"string"_s << QVariant(u"eth0"_s);
    QTest::newRow("empty string") << u"string"_s << QVariant(QString());
    QTest::newRow("string with quotes, backslashes, line breaks") << u"string"_s << QVariant(u"\"C:\\x\" a\r\nb ü"_s);
    // The integer rows include a negative value and the 32-bit minimum, which must read back
    // unchanged.
    QTest::newRow("integer") << u"integer"_s << QVariant(200);
    QTest::newRow("negative integer") << u"integer"_s << QVariant(-2);
    QTest::newRow("integer extremes") << u"integer"_s << QVariant(std::numeric_limits<qint32>::min());
    QTest::newRow("true") << u"bool"_s << QVariant(true);
    QTest::newRow("false") << u"bool"_s << QVariant(false);
    QTest::newRow("binary of 8 bytes") << u"binary"_s << QVariant(QByteArray("\x00\x00\x00\x00\x80\x1b\xe6\x40", 8));
    QTest::newRow("empty binary") << u"binary"_s << QVariant(QByteArray());
    QTest::newRow("binary of 4 KiB") << u"binary"_s << QVariant(QByteArray(4096, '\xa5'));
}

// Runs for both hives. A write through one Registry object must be visible to a newly made
// read-only object, which shows that the value was stored and not only cached.
void TestRegistry::valueRoundTrip() {
    QFETCH(QString, kind);
    QFETCH(QVariant, value);

    for (Hive hive : {Hive::LocalMachine, Hive::CurrentUser}) {
        Registry writer = m_backend.registry(hive);
        QVERIFY(writer.openKey(BrimletKey, true).ok());
        const QString name = u"Value "_s + kind;
        // The kind column chooses which typed writer is called; any kind other than string,
        // integer or bool uses writeBinary.
        Result<void> written = kind == u"string"_s    ? writer.writeString(name, value.toString())
                               : kind == u"integer"_s ? writer.writeInteger(name, value.toInt())
                               : kind == u"bool"_s    ? writer.writeBool(name, value.toBool())
                                                      : writer.writeBinary(name, value.toByteArray());
        QVERIFY2(written.ok(), qPrintable(written.ok() ? QString() : written.error().message));

        // A fresh object, read-only, as the next start of the program would read it.
        Registry reader = m_backend.registry(hive);
        QVERIFY(reader.openKeyReadOnly(BrimletKey).ok());
        QVERIFY(reader.valueExists(name));
        if (kind == u"string"_s)
            QCOMPARE(*reader.readString(name), value.toString());
        else if (kind == u"integer"_s)
            QCOMPARE(*reader.readInteger(name), value.toInt());
        else if (kind == u"bool"_s)
            QCOMPARE(*reader.readBool(name), value.toBool());
        else
            QCOMPARE(*reader.readBinary(name), value.toByteArray());
    }
}

// A missing key is reported as NotFound by each way of opening it without creating it, and a
// failed open leaves no key open. Once the key is created, reads and deletes of missing values are
// NotFound, while valueNames gives an empty list rather than an error.
void TestRegistry::missingReadsAsAbsent() {
    Registry registry = m_backend.registry(Hive::LocalMachine);
    QVERIFY(!registry.keyExists(BrimletKey));
    const Result<void> opened = registry.openKeyReadOnly(BrimletKey);
    QVERIFY(!opened.ok());
    QCOMPARE(opened.error().code, Error::Code::NotFound);
    QCOMPARE(registry.openKey(BrimletKey, false).error().code, Error::Code::NotFound);
    QVERIFY(!registry.hasOpenKey());

    QVERIFY(registry.openKey(BrimletKey, true).ok());
    QVERIFY(registry.keyExists(u"\\"_s + BrimletKey));
    QVERIFY(!registry.valueExists(u"Language"_s));
    QCOMPARE(registry.readInteger(u"Language"_s).error().code, Error::Code::NotFound);
    QCOMPARE(registry.readString(u"MonitorConnectionName"_s).error().code, Error::Code::NotFound);
    QCOMPARE(registry.readBinary(u"lastupdate"_s).error().code, Error::Code::NotFound);
    QCOMPARE(registry.deleteValue(u"test"_s).error().code, Error::Code::NotFound);
    QCOMPARE(registry.deleteKey(u"\\Software\\Nothing"_s).error().code, Error::Code::NotFound);
    QCOMPARE(*registry.valueNames(), QStringList());
}

// Builds a row for each pairing of stored type and reader that does not match: 4 types times 4
// readers minus the 4 matching pairs (a dword matches both integer and bool) gives 12 rows.
void TestRegistry::otherTypeIsAnError_data() {
    QTest::addColumn<int>("stored"); // 0 string, 1 dword, 2 binary, 3 another type
    QTest::addColumn<QString>("readAs");

    const QStringList readers = {u"string"_s, u"integer"_s, u"bool"_s, u"binary"_s};
    const QStringList stored = {u"string"_s, u"dword"_s, u"binary"_s, u"hex(2)"_s};
    for (int s = 0; s < stored.size(); ++s) {
        for (const QString& reader : readers) {
            const bool matches = (s == 0 && reader == u"string"_s) ||
                                 (s == 1 && (reader == u"integer"_s || reader == u"bool"_s)) ||
                                 (s == 2 && reader == u"binary"_s);
            if (!matches)
                QTest::addRow("%s read as %s", qPrintable(stored[s]), qPrintable(reader)) << s << reader;
        }
    }
}

// Stores the row's value and reads it with a reader of the wrong type; the read must fail with
// WrongType and leave the stored value unchanged.
void TestRegistry::otherTypeIsAnError() {
    QFETCH(int, stored);
    QFETCH(QString, readAs);

    const std::array<RegistryValue, 4> values = {RegistryValue::fromString(u"1"_s), RegistryValue::fromDWord(1),
                                                 RegistryValue::fromBinary("\x01"),
                                                 RegistryValue::fromRaw(2, QByteArray("%\0\0\0", 4))};
    Registry registry = m_backend.registry(Hive::CurrentUser);
    QVERIFY(registry.openKey(BrimletKey, true).ok());
    QVERIFY(registry.writeValue(u"Autostart"_s, values[size_t(stored)]).ok());

    const Error::Code code = readAs == u"string"_s    ? registry.readString(u"Autostart"_s).error().code
                             : readAs == u"integer"_s ? registry.readInteger(u"Autostart"_s).error().code
                             : readAs == u"bool"_s    ? registry.readBool(u"Autostart"_s).error().code
                                                      : registry.readBinary(u"Autostart"_s).error().code;
    QCOMPARE(code, Error::Code::WrongType);
    QVERIFY(registry.valueExists(u"Autostart"_s));
    QCOMPARE(*registry.readValue(u"Autostart"_s), values[size_t(stored)]); // kept as it was
}

// Once the key is reopened read-only, writes and deletes give AccessDenied and the old value
// stays; after closeKey, with no key open, a write gives Failed.
void TestRegistry::readOnlyKeyRefusesWrites() {
    Registry registry = m_backend.registry(Hive::CurrentUser);
    QVERIFY(registry.openKey(BrimletKey, true).ok());
    QVERIFY(registry.writeInteger(u"Language"_s, 2).ok());
    QVERIFY(registry.openKeyReadOnly(u"\\"_s + BrimletKey).ok());

    QCOMPARE(registry.writeInteger(u"Language"_s, 3).error().code, Error::Code::AccessDenied);
    QCOMPARE(registry.writeString(u"New"_s, u"x"_s).error().code, Error::Code::AccessDenied);
    QCOMPARE(registry.deleteValue(u"Language"_s).error().code, Error::Code::AccessDenied);
    QCOMPARE(*registry.readInteger(u"Language"_s), 2);

    registry.closeKey();
    QCOMPARE(registry.writeInteger(u"Language"_s, 3).error().code, Error::Code::Failed); // no key open
}

// On the fakes, whichever store the row names: root may write any file, so the file store's
// rights are tested as an ordinary user in tst_fileregistrystore.
void TestRegistry::unwritableHiveRefusesOpenForWriting() {
    // Uses its own FakePlatform whatever the row, because write refusal is set with setWritable on
    // the fakes.
    fake::FakePlatform fakes;
    Registry admin(fakes.platform(), Hive::LocalMachine);
    QVERIFY(admin.openKey(BrimletKey, true).ok());
    QVERIFY(admin.writeString(u"MonitorConnectionName"_s, u"eth0"_s).ok());
    // The registry fake and the autostart fake are both made unwritable, so opening the Run key
    // for writing is refused as well.
    fakes.registry().setWritable(Hive::LocalMachine, false);
    fakes.autostart().setWritable(Hive::LocalMachine, false);

    // The write probe of an ordinary user: opening for writing fails for an existing key
    // as for a missing one, reading still works, and the user's own hive is writable.
    Registry user(fakes.platform(), Hive::LocalMachine);
    QCOMPARE(user.openKey(BrimletKey, true).error().code, Error::Code::AccessDenied);
    QCOMPARE(user.openKey(u"Software\\New"_s, true).error().code, Error::Code::AccessDenied);
    QCOMPARE(user.openKey(RunKey, true).error().code, Error::Code::AccessDenied);
    QCOMPARE(user.deleteKey(BrimletKey).error().code, Error::Code::AccessDenied);
    QVERIFY(user.openKeyReadOnly(BrimletKey).ok());
    QCOMPARE(*user.readString(u"MonitorConnectionName"_s), u"eth0"_s);
    QVERIFY(!user.keyExists(u"\\Software\\New"_s));
    // CurrentUser was not made unwritable, so it still accepts opening for writing.
    Registry own(fakes.platform(), Hive::CurrentUser);
    QVERIFY(own.openKey(BrimletKey, true).ok());
}

void TestRegistry::deleteKeyRemovesTree() {
    Registry registry = m_backend.registry(Hive::LocalMachine);
    const QString app = u"SOFTWARE\\Tervane\\kvupdate\\{5B21D0C8-3E77-4A19-9C42-7F1E0B6D2A93}"_s;
    // Opening with creation makes every missing key along the path.
    QVERIFY(registry.openKey(app + u"\\{G1}\\Deeper"_s, true).ok());
    QVERIFY(registry.writeString(u"title"_s, u"t"_s).ok());
    QVERIFY(registry.openKey(u"\\"_s + app, false).ok());
    QVERIFY(registry.writeString(u"apppath"_s, u"/opt/x/"_s).ok());
    QVERIFY(registry.openKey(u"\\SOFTWARE\\Tervane\\kvupdate\\{OTHER}"_s, true).ok());

    QVERIFY(registry.deleteKey(u"\\"_s + app).ok());
    QVERIFY(!registry.keyExists(u"\\"_s + app));
    QVERIFY(!registry.keyExists(u"\\"_s + app + u"\\{G1}\\Deeper"_s));
    QVERIFY(registry.keyExists(u"\\SOFTWARE\\Tervane\\kvupdate\\{OTHER}"_s));
    QCOMPARE(registry.deleteKey(u"\\"_s + app).error().code, Error::Code::NotFound);
    // Deleting the root path is refused.
    QVERIFY(!registry.deleteKey(u"\\"_s).ok()); // the root stays

    // The open key was inside the tree of another delete: it is gone for this object too.
    QVERIFY(registry.openKey(u"\\SOFTWARE\\Tervane\\kvupdate\\{OTHER}"_s, false).ok());
    // Deleting an ancestor of the open key leaves this object pointing at a key that is gone, so
    // later operations on it give NotFound.
    QVERIFY(registry.deleteKey(u"\\SOFTWARE\\Tervane"_s).ok());
    QCOMPARE(registry.writeString(u"x"_s, u"y"_s).error().code, Error::Code::NotFound);
    QCOMPARE(registry.subkeyNames().error().code, Error::Code::NotFound);
}

// Lookups match keys and values in any case, while the stored names keep the spelling used when
// they were first written.
void TestRegistry::namesIgnoreCase() {
    Registry registry = m_backend.registry(Hive::CurrentUser);
    QVERIFY(registry.openKey(BrimletKey, true).ok());
    QVERIFY(registry.writeInteger(u"Transparency Level"_s, 200).ok());

    QVERIFY(registry.openKeyReadOnly(u"\\SOFTWARE\\solwen\\SOLWEN BRIMLET"_s).ok());
    QCOMPARE(*registry.readInteger(u"transparency level"_s), 200);
    QVERIFY(registry.openKey(u"\\software\\SOLWEN\\solwen Brimlet"_s, true).ok());
    QVERIFY(registry.writeInteger(u"TRANSPARENCY LEVEL"_s, 50).ok());

    // One key and one value, spelt as they were first written.
    QVERIFY(registry.openKeyReadOnly(u"\\Software"_s).ok());
    QCOMPARE(*registry.subkeyNames(), QStringList{u"Solwen"_s});
    // mid(9) drops "Software\\" (nine characters), leaving "Solwen\\Solwen brimlet", which is
    // opened relative to the open \Software key.
    QVERIFY(registry.openKeyReadOnly(BrimletKey.mid(9)).ok());
    QCOMPARE(*registry.valueNames(), QStringList{u"Transparency Level"_s});
    QCOMPARE(*registry.readInteger(u"Transparency Level"_s), 50);
}

// Subkeys and values are listed in creation order rather than sorted, and overwriting an existing
// value keeps its position.
void TestRegistry::creationOrder() {
    Registry registry = m_backend.registry(Hive::LocalMachine);
    const QStringList apps = {u"{F2}"_s, u"{1F6E93A4}"_s, u"{A0}"_s, u"{0B}"_s};
    for (const QString& app : apps)
        QVERIFY(registry.openKey(u"\\SOFTWARE\\Tervane\\kvupdate\\"_s + app, true).ok());
    // A trailing backslash is accepted.
    QVERIFY(registry.openKey(u"\\SOFTWARE\\Tervane\\kvupdate\\"_s, false).ok());
    QCOMPARE(*registry.subkeyNames(), apps);

    for (const QString& name : {u"version"_s, u"apppath"_s, u"title"_s, u"description"_s})
        QVERIFY(registry.writeString(name, name).ok());
    QVERIFY(registry.writeString(u"apppath"_s, u"again"_s).ok()); // keeps its place
    QCOMPARE(*registry.valueNames(), QStringList({u"version"_s, u"apppath"_s, u"title"_s, u"description"_s}));
}

// A path without a leading backslash is relative to the open key, or to the root when none is
// open. A trailing backslash is dropped from currentPath.
void TestRegistry::relativeAndAbsolutePaths() {
    Registry registry = m_backend.registry(Hive::LocalMachine);
    QVERIFY(registry.openKey(u"SOFTWARE\\Tervane\\kvupdate\\{1F6E93A4}\\"_s, true).ok());
    QCOMPARE(registry.currentPath(), u"SOFTWARE\\Tervane\\kvupdate\\{1F6E93A4}"_s);
    QVERIFY(registry.openKey(u"{3C7D5E91}"_s, true).ok()); // below the open key
    QCOMPARE(registry.currentPath(), u"SOFTWARE\\Tervane\\kvupdate\\{1F6E93A4}\\{3C7D5E91}"_s);
    QVERIFY(registry.keyExists(u"\\SOFTWARE\\Tervane\\kvupdate\\{1F6E93A4}\\{3C7D5E91}"_s));

    // A failed open keeps the open key; a bad path is refused.
    QCOMPARE(registry.openKeyReadOnly(u"\\Missing"_s).error().code, Error::Code::NotFound);
    QCOMPARE(registry.currentPath(), u"SOFTWARE\\Tervane\\kvupdate\\{1F6E93A4}\\{3C7D5E91}"_s);
    // An empty path component (two backslashes in a row) and a line break are both refused.
    QVERIFY(!registry.openKey(u"\\a\\\\b"_s, true).ok());
    QVERIFY(!registry.openKey(u"\\line\nbreak"_s, true).ok());
    QVERIFY(!registry.keyExists(u"\\a"_s));
}

// For files, a second backend reads the same folders in the way another process would. The fakes
// keep their state inside one object, so the memory row shares m_backend instead.
void TestRegistry::seesOtherWriters() {
    // Two processes' views of one machine: each operation reads what is stored now.
    QFETCH_GLOBAL(bool, files);
    // Stays empty in the memory row, where it is never used.
    Backend otherProcess = files ? makeBackend() : Backend{};
    const Backend& other = files ? otherProcess : m_backend;

    Registry mine = m_backend.registry(Hive::LocalMachine);
    Registry theirs = other.registry(Hive::LocalMachine);
    QVERIFY(mine.openKey(BrimletKey, true).ok());
    QVERIFY(theirs.openKey(BrimletKey, true).ok());
    QVERIFY(theirs.writeString(u"MonitorConnectionName"_s, u"ppp0"_s).ok());
    QVERIFY(mine.writeInteger(u"MonitorConnectionType"_s, 1).ok());
    QCOMPARE(*mine.readString(u"MonitorConnectionName"_s), u"ppp0"_s);
    QCOMPARE(*theirs.readInteger(u"MonitorConnectionType"_s), 1);
}

void TestRegistry::runValuesAreAutostartEntries() {
    Registry registry = m_backend.registry(Hive::LocalMachine);
    const QString command = u"\"/opt/solwen/brimlet/brimlet\""_s;
    // The Run key exists without being created.
    QVERIFY(registry.keyExists(u"\\"_s + RunKey)); // always there, like on the original platform
    // The lowercase spelling still opens the Run key, and opening it for writing is allowed.
    QVERIFY(registry.openKey(u"software\\microsoft\\windows\\currentversion\\run"_s, true).ok());
    QVERIFY(registry.writeString(u"start_Solwen brimlet"_s, command).ok());

    // Not in the hive: an autostart entry.
    const Result<RegistryHive> hive = m_backend.store->read(Hive::LocalMachine);
    QVERIFY(!hive->findKey(*RegistryHive::splitPath(RunKey)));
    const auto entries = m_backend.autostart->list(Hive::LocalMachine, AutostartEntries::Kind::Run);
    QCOMPARE(entries->size(), 1);
    QCOMPARE(entries->first().name, u"start_Solwen brimlet"_s);
    QCOMPARE(entries->first().commandLine, command);

    QVERIFY(registry.openKeyReadOnly(u"\\"_s + RunKey).ok());
    QCOMPARE(*registry.readString(u"START_SOLWEN BRIMLET"_s), command);
    QCOMPARE(*registry.valueNames(), QStringList{u"start_Solwen brimlet"_s});
    // Run entries read only as strings, so reading one as an integer gives WrongType.
    QCOMPARE(registry.readInteger(u"start_Solwen brimlet"_s).error().code, Error::Code::WrongType);

    QVERIFY(registry.openKey(u"\\"_s + RunKey, false).ok());
    // Only string values can be written under Run; an integer gives WrongType.
    QCOMPARE(registry.writeInteger(u"n"_s, 1).error().code, Error::Code::WrongType);
    QVERIFY(registry.deleteValue(u"start_Solwen brimlet"_s).ok());
    QVERIFY(!registry.valueExists(u"start_Solwen brimlet"_s));
    QCOMPARE(registry.deleteValue(u"start_Solwen brimlet"_s).error().code, Error::Code::NotFound);
    QVERIFY(m_backend.autostart->list(Hive::LocalMachine, AutostartEntries::Kind::Run)->isEmpty());

    // RunOnce is its own key; deleting a key above both takes their values along.
    QVERIFY(registry.openKey(u"\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce"_s, true).ok());
    QVERIFY(registry.writeString(u"kvupdate_20240102030405"_s, u"\"/opt/kv/updatebatch.sh\""_s).ok());
    QVERIFY(registry.openKey(u"\\"_s + RunKey, false).ok());
    QVERIFY(registry.writeString(u"other"_s, u"/bin/true"_s).ok());
    // Only "other" is listed here; the RunOnce entry belongs to its own key, and the start entry
    // was deleted above.
    QVERIFY(registry.valueNames()->size() == 1);
    // Deleting a key above both Run and RunOnce removes the autostart entries of both kinds.
    QVERIFY(registry.deleteKey(u"\\Software\\Microsoft\\Windows"_s).ok());
    QVERIFY(m_backend.autostart->list(Hive::LocalMachine, AutostartEntries::Kind::Run)->isEmpty());
    QVERIFY(m_backend.autostart->list(Hive::LocalMachine, AutostartEntries::Kind::RunOnce)->isEmpty());
}

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
