/*
 * Checks RegFile, which turns a registry hive into the text of a registry editor export file and
 * reads such text back, always under the HKEY_LOCAL_MACHINE root. A hive built in memory must come
 * back from serialize and then parse with the same names, values and creation order. Parse must
 * accept looser spellings, line ends and encodings, and it must refuse broken input with a
 * BadFormat error whose message begins with "line N:". The readable entry point must keep every
 * value it can reach and report the same fault that the strict parse gives. Truncating or randomly
 * damaging a valid file must end in either success or BadFormat.
 */
#include "platform/registry/RegFile.h"

#include <QRandomGenerator>
#include <QTest>

using namespace kv;
using namespace kv::platform;
using namespace Qt::StringLiterals;

// Lets RegistryValue serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(kv::platform::RegistryValue)

namespace {

// Both serialize and parse take this root; key lines naming any other root are refused, as the
// "key outside the hive" row shows.
const QString Root = QStringLiteral("HKEY_LOCAL_MACHINE");

QByteArray file(const QByteArray& body) {
    return QByteArrayLiteral("Windows Registry Editor Version 5.00\r\n\r\n") + body;
}

// Byte i is i*7 cut to eight bits, which gives a fixed pattern that also covers bytes above 0x7f;
// for example i=37 gives 259, stored as 0x03.
QByteArray manyBytes(int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char(i * 7));
    return bytes;
}

} // namespace

class TestRegFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void valueRoundTrip_data();
    void valueRoundTrip();
    void acceptedForms_data();
    void acceptedForms();
    void malformed_data();
    void malformed();
    void damagedFileReadAsFarAsItCan_data();
    void damagedFileReadAsFarAsItCan();
    void orderSurvivesRoundTrip();
    void damagedFilesNeverCrash();
};

// Each row stores one named value and expects it back unchanged, covering string escapes and line
// breaks, names that need escaping, the name "@" next to the empty default name, the dword
// extremes, binary lengths from 0 to 1000 bytes, and raw values with type numbers outside the
// named types.
void TestRegFile::valueRoundTrip_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<RegistryValue>("value");

    QTest::newRow("string") << u"MonitorConnectionName"_s << RegistryValue::fromString(QStringLiteral("eth0"));
    QTest::newRow("empty string") << u"x"_s << RegistryValue::fromString(QString());
    QTest::newRow("escapes") << u"path"_s << RegistryValue::fromString(QStringLiteral("\"C:\\a b\\x.exe\" /q"));
    QTest::newRow("line breaks") << u"multi"_s << RegistryValue::fromString(QStringLiteral("one\r\ntwo\nthree\r"));
    QTest::newRow("text like a key line")
        << u"k"_s << RegistryValue::fromString(QStringLiteral("\n[HKEY_LOCAL_MACHINE\\x]"));
    QTest::newRow("unicode") << u"Größe"_s << RegistryValue::fromString(QStringLiteral("Update für kvProdukte ✓"));
    QTest::newRow("name with escapes") << u"a\"b\\c\nd"_s << RegistryValue::fromString(QStringLiteral("v"));
    QTest::newRow("name that looks like default") << u"@"_s << RegistryValue::fromString(QStringLiteral("v"));
    QTest::newRow("default value") << u""_s << RegistryValue::fromString(QStringLiteral("default"));
    QTest::newRow("dword 0") << u"Language"_s << RegistryValue::fromDWord(0);
    QTest::newRow("dword 10") << u"Language"_s << RegistryValue::fromDWord(10);
    QTest::newRow("dword max") << u"Maximum BPS"_s << RegistryValue::fromDWord(0xffffffffu);
    QTest::newRow("binary empty") << u"b"_s << RegistryValue::fromBinary(QByteArray());
    QTest::newRow("binary 1 byte") << u"b"_s << RegistryValue::fromBinary(QByteArray(1, '\0'));
    QTest::newRow("binary 8 bytes") << u"lastupdate"_s << RegistryValue::fromBinary(manyBytes(8));
    QTest::newRow("binary 1000 bytes") << u"b"_s << RegistryValue::fromBinary(manyBytes(1000));
    QTest::newRow("binary, long name") << QString(300, QLatin1Char('n')) << RegistryValue::fromBinary(manyBytes(50));
    // fromRaw keeps an arbitrary type number together with its bytes, so the value must survive
    // without being read as text.
    QTest::newRow("other type") << u"expand"_s << RegistryValue::fromRaw(2, QByteArray("%\0P\0", 4));
    QTest::newRow("other type, empty") << u"none"_s << RegistryValue::fromRaw(0, QByteArray());
    QTest::newRow("other type, large number") << u"q"_s << RegistryValue::fromRaw(0xffff0011u, manyBytes(40));
}

// Puts the row's value under Software\Maker, writes the hive and parses it back, then checks that
// the key holds exactly that one value with the same name and an equal value.
void TestRegFile::valueRoundTrip() {
    QFETCH(QString, name);
    QFETCH(RegistryValue, value);

    RegistryHive hive;
    hive.createKey({QStringLiteral("Software"), QStringLiteral("Maker")}).setValue(name, value);
    const QByteArray text = RegFile::serialize(hive, Root);

    const Result<RegistryHive> parsed = RegFile::parse(text, Root);
    // On failure the message includes the whole serialized text, so the written form can be seen.
    QVERIFY2(
        parsed.ok(),
        qPrintable(parsed.ok() ? QString() : parsed.error().message + QLatin1Char('\n') + QString::fromUtf8(text)));
    const RegistryKey* key = parsed->findKey({QStringLiteral("Software"), QStringLiteral("Maker")});
    QVERIFY(key);
    QVERIFY(key->value(name));
    // Exactly one value guards against a name such as "@" or an escaped name turning into a second
    // value or into the default value.
    QCOMPARE(key->values().size(), size_t(1));
    QCOMPARE(key->values().front().name, name);
    QCOMPARE(*key->value(name), value);
    // Written with CRLF line ends only.
    QVERIFY(text.endsWith("\r\n"));
    // A blank line written as CRLF CRLF contains "\n\r\n" and not "\n\n", so this only trips when
    // a bare LF sits next to another line end.
    QVERIFY(!text.contains("\n\n"));
}

// Each row gives the file text, the key path, the value name and the expected value; the string
// "<absent>" marks a row where the value must not exist after parsing.
void TestRegFile::acceptedForms_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<RegistryValue>("expected");

    const QString k = QStringLiteral("Software\\Maker");
    const RegistryValue one = RegistryValue::fromDWord(1);
    QTest::newRow("LF line ends") << QByteArray(
                                         "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software\\"
                                         "Maker]\n\"v\"=dword:00000001\n")
                                  << k << u"v"_s << one;
    QTest::newRow("no line end at the end")
        << QByteArray("Windows Registry Editor Version 5.00\r\n[HKEY_LOCAL_MACHINE\\Software\\Maker]\r\n\"v\"=dword:1")
        << k << u"v"_s << one;
    QTest::newRow("comments and blank lines")
        << QByteArray("; exported\r\n\r\nWindows Registry Editor Version 5.00\r\n; a note\r\n\r\n"
                      "[HKEY_LOCAL_MACHINE\\Software\\Maker]\r\n  ; indented note\r\n\r\n\"v\"=dword:00000001\r\n")
        << k << u"v"_s << one;
    QTest::newRow("UTF-8 byte-order mark")
        << QByteArray("\xef\xbb\xbfWindows Registry Editor Version 5.00\r\n[HKEY_LOCAL_MACHINE\\Software\\Maker]\r\n"
                      "\"v\"=\"\xc3\xa4\"\r\n")
        << k << u"v"_s << RegistryValue::fromString(QStringLiteral("ä"));
    {
        // The same file is encoded as UTF-16 little-endian with the FF FE mark, low byte first;
        // for example 'ä' (U+00E4) becomes E4 00.
        const QString text =
            QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\"
                           "Maker]\r\n\"v\"=\"ä\"\r\n");
        QByteArray utf16("\xff\xfe");
        for (QChar c : text) {
            utf16.append(char(c.unicode() & 0xff));
            utf16.append(char(c.unicode() >> 8));
        }
        QTest::newRow("UTF-16 as the editor exports")
            << utf16 << k << u"v"_s << RegistryValue::fromString(QStringLiteral("ä"));
    }
    // The root name is matched without regard to case.
    QTest::newRow("root spelt in other case")
        << file("[hkey_local_machine\\Software\\Maker]\r\n\"v\"=dword:1\r\n") << k << u"v"_s << one;
    QTest::newRow("blanks around =") << file("[HKEY_LOCAL_MACHINE\\Software\\Maker]\r\n\"v\" = dword:1  \r\n") << k
                                     << u"v"_s << one;
    // A dword may have fewer than eight digits and an upper-case type word; "A" reads as 10.
    QTest::newRow("short dword, capitals") << file("[HKEY_LOCAL_MACHINE\\Software\\Maker]\r\n\"v\"=DWORD:A\r\n") << k
                                           << u"v"_s << RegistryValue::fromDWord(10);
    // A trailing backslash continues a hex list on the next line, after either CRLF or LF, and
    // leading blanks on that line are skipped.
    QTest::newRow("hex continued over lines")
        << file("[HKEY_LOCAL_MACHINE\\Software\\Maker]\r\n\"v\"=hex:01,02,\\\r\n   03,\\\n  04\r\n") << k << u"v"_s
        << RegistryValue::fromBinary(QByteArray("\x01\x02\x03\x04", 4));
    QTest::newRow("hex(3) is binary") << file("[HKEY_LOCAL_MACHINE\\Software\\Maker]\r\n\"v\"=hex(3):ff\r\n") << k
                                      << u"v"_s << RegistryValue::fromBinary(QByteArray(1, '\xff'));
    // hex(4) with exactly four little-endian bytes becomes a dword: 0a,00,00,00 gives 10.
    QTest::newRow("hex(4) of 4 bytes is a dword")
        << file("[HKEY_LOCAL_MACHINE\\Software\\Maker]\r\n\"v\"=hex(4):0a,00,00,00\r\n") << k << u"v"_s
        << RegistryValue::fromDWord(10);
    // hex(1) holds UTF-16LE text with a closing zero character: 41,00,42,00,00,00 gives "AB" and
    // the terminator is dropped.
    QTest::newRow("hex(1) is a string")
        << file("[HKEY_LOCAL_MACHINE\\Software\\Maker]\r\n\"v\"=hex(1):41,00,42,00,00,00\r\n") << k << u"v"_s
        << RegistryValue::fromString(QStringLiteral("AB"));
    // Naming a subkey first creates its parent as well; the later line for the parent then reopens
    // that same key.
    QTest::newRow("key before its parent")
        << file("[HKEY_LOCAL_MACHINE\\Software\\Maker\\Sub]\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Maker]\r\n"
                "\"v\"=dword:1\r\n")
        << k << u"v"_s << one;
    // Value names match regardless of case, so "V" replaces "v" and the lookup for "v" finds the
    // dword.
    QTest::newRow("later line wins") << file(
                                            "[HKEY_LOCAL_MACHINE\\Software\\Maker]\r\n\"v\"=\"x\"\r\n\"V\"=dword:1\r\n")
                                     << k << u"v"_s << one;
    // Only the last ']' closes a key line, so the key's own name ends in ']'.
    QTest::newRow("key name with a bracket") << file("[HKEY_LOCAL_MACHINE\\Software\\Maker]]\r\n\"v\"=dword:1\r\n")
                                             << u"Software\\Maker]"_s << u"v"_s << one;
    // "@" stands for the default value, whose name is empty.
    QTest::newRow("default value") << file("[HKEY_LOCAL_MACHINE\\Software\\Maker]\r\n@=\"d\"\r\n") << k << u""_s
                                   << RegistryValue::fromString(QStringLiteral("d"));
    // Deletion forms: the value and the key are absent afterwards.
    QTest::newRow("deleted value") << file("[HKEY_LOCAL_MACHINE\\Software\\Maker]\r\n\"v\"=dword:1\r\n\"v\"=-\r\n") << k
                                   << u"v"_s << RegistryValue::fromString(QStringLiteral("<absent>"));
    // A "[-path]" line removes the key with its values, so findKey returns null and no value is
    // found.
    QTest::newRow("deleted key")
        << file("[HKEY_LOCAL_MACHINE\\Software\\Maker]\r\n\"v\"=dword:1\r\n[-HKEY_LOCAL_MACHINE\\Software\\Maker]\r\n")
        << k << u"v"_s << RegistryValue::fromString(QStringLiteral("<absent>"));
}

// Parses the row strictly and looks up the value; a key that was deleted leaves found null, which
// is treated the same as a missing value.
void TestRegFile::acceptedForms() {
    QFETCH(QByteArray, text);
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(RegistryValue, expected);

    const Result<RegistryHive> hive = RegFile::parse(text, Root);
    QVERIFY2(hive.ok(), qPrintable(hive.ok() ? QString() : hive.error().message));
    const RegistryKey* found = hive->findKey(*RegistryHive::splitPath(key));
    const RegistryValue* value = found ? found->value(name) : nullptr;
    // The "<absent>" sentinel row only requires that no value was found.
    if (expected == RegistryValue::fromString(QStringLiteral("<absent>"))) {
        QVERIFY(!value);
        return;
    }
    QVERIFY(value);
    QCOMPARE(*value, expected);
}

// The line column is the number expected in the "line N:" prefix; 0 skips that check.
void TestRegFile::malformed_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");

    QTest::newRow("no header") << QByteArray("[HKEY_LOCAL_MACHINE\\Software]\r\n") << 1;
    QTest::newRow("old header") << QByteArray("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software]\r\n") << 1;
    QTest::newRow("value before any key") << file("\"v\"=dword:1\r\n") << 3;
    QTest::newRow("key outside the hive") << file("[HKEY_CURRENT_USER\\Software]\r\n") << 3;
    QTest::newRow("key without its bracket") << file("[HKEY_LOCAL_MACHINE\\Software\r\n") << 3;
    QTest::newRow("empty key name") << file("[HKEY_LOCAL_MACHINE\\Software\\\\Maker]\r\n") << 3;
    // A key name component of 256 characters is refused.
    QTest::newRow("key name too long")
        << file(QByteArray("[HKEY_LOCAL_MACHINE\\" + QByteArray(256, 'k') + "]\r\n").constData()) << 3;
    // A path 513 components deep is refused.
    QTest::newRow("keys nested too deep")
        << file(QByteArray("[HKEY_LOCAL_MACHINE" + QByteArray("\\k").repeated(513) + "]\r\n").constData()) << 3;
    QTest::newRow("deleting the root") << file("[-HKEY_LOCAL_MACHINE]\r\n") << 3;
    QTest::newRow("value in a deleted key") << file("[-HKEY_LOCAL_MACHINE\\Software]\r\n\"v\"=dword:1\r\n") << 4;
    QTest::newRow("neither key nor value") << file("[HKEY_LOCAL_MACHINE\\Software]\r\nv=dword:1\r\n") << 4;
    QTest::newRow("unterminated name") << file("[HKEY_LOCAL_MACHINE\\Software]\r\n\"v=dword:1\r\n") << 4;
    QTest::newRow("no =") << file("[HKEY_LOCAL_MACHINE\\Software]\r\n\"v\" dword:1\r\n") << 4;
    QTest::newRow("unterminated string") << file("[HKEY_LOCAL_MACHINE\\Software]\r\n\"v\"=\"abc\r\n") << 4;
    QTest::newRow("string ends in a backslash") << file("[HKEY_LOCAL_MACHINE\\Software]\r\n\"v\"=\"abc\\\r\n") << 4;
    QTest::newRow("unknown escape") << file("[HKEY_LOCAL_MACHINE\\Software]\r\n\"v\"=\"a\\tb\"\r\n") << 4;
    QTest::newRow("text after the string") << file("[HKEY_LOCAL_MACHINE\\Software]\r\n\"v\"=\"a\" x\r\n") << 4;
    // Nine digits are refused even though the number fits in 32 bits.
    QTest::newRow("dword of 9 digits") << file("[HKEY_LOCAL_MACHINE\\Software]\r\n\"v\"=dword:000000001\r\n") << 4;
    QTest::newRow("dword not hex") << file("[HKEY_LOCAL_MACHINE\\Software]\r\n\"v\"=dword:12g\r\n") << 4;
    QTest::newRow("dword empty") << file("[HKEY_LOCAL_MACHINE\\Software]\r\n\"v\"=dword:\r\n") << 4;
    QTest::newRow("byte of 3 digits") << file("[HKEY_LOCAL_MACHINE\\Software]\r\n\"v\"=hex:01,002\r\n") << 4;
    QTest::newRow("byte not hex") << file("[HKEY_LOCAL_MACHINE\\Software]\r\n\"v\"=hex:0x\r\n") << 4;
    QTest::newRow("empty byte") << file("[HKEY_LOCAL_MACHINE\\Software]\r\n\"v\"=hex:01,,02\r\n") << 4;
    QTest::newRow("hex without colon") << file("[HKEY_LOCAL_MACHINE\\Software]\r\n\"v\"=hex 01\r\n") << 4;
    QTest::newRow("bad type number") << file("[HKEY_LOCAL_MACHINE\\Software]\r\n\"v\"=hex(zz):01\r\n") << 4;
    QTest::newRow("unclosed type number") << file("[HKEY_LOCAL_MACHINE\\Software]\r\n\"v\"=hex(2:01\r\n") << 4;
    QTest::newRow("continuation at the end") << file("[HKEY_LOCAL_MACHINE\\Software]\r\n\"v\"=hex:01,\\") << 4;
    QTest::newRow("unknown data") << file("[HKEY_LOCAL_MACHINE\\Software]\r\n\"v\"=qword:1\r\n") << 4;
    QTest::newRow("invalid UTF-8") << file("[HKEY_LOCAL_MACHINE\\Software]\r\n\r\n\"v\"=\"\xc3(\"\r\n") << 5;
    // After the FF FE mark, five bytes are left, an odd count that cannot form UTF-16 units; no
    // line is checked for this row.
    QTest::newRow("odd UTF-16") << QByteArray("\xff\xfeW\0i\0n", 7) << 0;
}

// Every malformed row must be refused with BadFormat, never another code.
void TestRegFile::malformed() {
    QFETCH(QByteArray, text);
    QFETCH(int, line);

    const Result<RegistryHive> hive = RegFile::parse(text, Root);
    QVERIFY(!hive.ok());
    QCOMPARE(hive.error().code, Error::Code::BadFormat);
    if (line > 0)
        QVERIFY2(hive.error().message.startsWith(QStringLiteral("line %1:").arg(line)),
                 qPrintable(hive.error().message));
}

// One damaged line: the rest of the file is read, and the fault names that line. Values under
// a key line that cannot be read have no key to go to.
void TestRegFile::damagedFileReadAsFarAsItCan_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("read"); // "key\\name=dword" of every value read
    QTest::addColumn<int>("line");

    const QByteArray key = "[HKEY_LOCAL_MACHINE\\S]\r\n";
    QTest::newRow("a broken value among good ones")
        << file(key + "\"a\"=dword:1\r\n\"b\"=dword:xyz\r\n\"c\"=dword:3\r\n") << QStringList{u"S\\a=1"_s, u"S\\c=3"_s}
        << 5;
    QTest::newRow("a byte that is no UTF-8") << file(key + "\"a\"=dword:1\r\n\"b\"=\"\xc3(\"\r\n\"c\"=dword:3\r\n")
                                             << QStringList{u"S\\a=1"_s, u"S\\c=3"_s} << 5;
    QTest::newRow("a broken key line")
        << file(key + "\"a\"=dword:1\r\n[HKEY_LOCAL_MACHINE\\T\r\n\"b\"=dword:2\r\n[HKEY_LOCAL_MACHINE\\U]\r\n"
                      "\"c\"=dword:3\r\n")
        << QStringList{u"S\\a=1"_s, u"U\\c=3"_s} << 5;
    QTest::newRow("no header") << (key + "\"a\"=dword:1\r\n") << QStringList{u"S\\a=1"_s} << 1;
    QTest::newRow("a line cut short at the end")
        << file(key + "\"a\"=dword:1\r\n\"b\"=\"tex") << QStringList{u"S\\a=1"_s} << 5;
}

// readable returns the hive it could build plus an optional fault. Only the root's direct subkeys
// are walked because every row keeps its keys there, and dword() is used because every expected
// value is a dword.
void TestRegFile::damagedFileReadAsFarAsItCan() {
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    const RegFile::Readable readable = RegFile::readable(text, Root);
    QStringList read;
    for (const RegistryKey& key : readable.hive.root().subkeys()) {
        for (const NamedValue& value : key.values())
            read.append(key.name() + u'\\' + value.name + u'=' + QString::number(value.value.dword()));
    }
    // QTEST compares the collected list with the row's "read" column.
    QTEST(read, "read");
    QVERIFY(readable.fault.has_value());
    QCOMPARE(readable.fault->code, Error::Code::BadFormat);
    QVERIFY2(readable.fault->message.startsWith(u"line %1:"_s.arg(line)), qPrintable(readable.fault->message));
    // The strict reading refuses the same file for the same line.
    const Result<RegistryHive> strict = RegFile::parse(text, Root);
    QVERIFY(!strict.ok());
    // The fault reported by readable carries the same message, line number included, as the strict
    // parse's error.
    QCOMPARE(strict.error().message, readable.fault->message);
}

void TestRegFile::orderSurvivesRoundTrip() {
    RegistryHive hive;
    // Neither alphabetical nor reversed, and a parent gaining a subkey after its children
    // have their own: creation order is what must come back.
    hive.createKey({QStringLiteral("Software"), QStringLiteral("Tervane"), QStringLiteral("kvupdate"),
                    QStringLiteral("{B}"), QStringLiteral("{3}")});
    hive.createKey(
        {QStringLiteral("Software"), QStringLiteral("Tervane"), QStringLiteral("kvupdate"), QStringLiteral("{1F}")});
    hive.createKey(
        {QStringLiteral("Software"), QStringLiteral("Tervane"), QStringLiteral("kvupdate"), QStringLiteral("{A}")});
    hive.createKey({QStringLiteral("Software"), QStringLiteral("Tervane"), QStringLiteral("kvupdate"),
                    QStringLiteral("{B}"), QStringLiteral("{2}")});
    hive.createKey({QStringLiteral("Software"), QStringLiteral("Solwen")});
    hive.createKey({QStringLiteral("Apps")});
    RegistryKey& key = hive.createKey({QStringLiteral("Software"), QStringLiteral("Solwen")});
    key.setValue(QStringLiteral("z"), RegistryValue::fromDWord(1));
    key.setValue(QStringLiteral("a"), RegistryValue::fromDWord(2));
    key.setValue(QStringLiteral("m"), RegistryValue::fromDWord(3));
    hive.root().setValue(QStringLiteral("at root"), RegistryValue::fromString(QStringLiteral("r")));

    const QByteArray text = RegFile::serialize(hive, Root);
    const Result<RegistryHive> parsed = RegFile::parse(text, Root);
    QVERIFY(parsed.ok());
    // Hive equality covers names, order and values; the direct subkeyNames check below spells out
    // the ordering that must come back.
    QVERIFY(*parsed == hive); // names, order and values
    // {B} comes first because it was created first, as a side effect of creating {B}\{3}, even
    // though {1F} and {A} were created directly later.
    QCOMPARE(parsed->findKey({QStringLiteral("Software"), QStringLiteral("Tervane"), QStringLiteral("kvupdate")})
                 ->subkeyNames(),
             QStringList({QStringLiteral("{B}"), QStringLiteral("{1F}"), QStringLiteral("{A}")}));
    // Serializing the parsed hive gives the same bytes again, so the output depends only on the
    // hive's contents and order.
    QCOMPARE(RegFile::serialize(*parsed, Root), text);
}

void TestRegFile::damagedFilesNeverCrash() {
    // Every cut of a valid file and random damage to it either parses or is refused;
    // none crashes, hangs or is taken for something else than it says.
    RegistryHive hive;
    // The key mixes a string needing escapes, a dword, 100 bytes of binary and a raw type, so
    // truncation points fall inside every value form.
    RegistryKey& key = hive.createKey({QStringLiteral("Software"), QStringLiteral("Maker")});
    key.setValue(QStringLiteral("s"), RegistryValue::fromString(QStringLiteral("a \"b\" \\ c\nd")));
    key.setValue(QStringLiteral("d"), RegistryValue::fromDWord(42));
    key.setValue(QStringLiteral("b"), RegistryValue::fromBinary(manyBytes(100)));
    key.setValue(QStringLiteral("o"), RegistryValue::fromRaw(7, manyBytes(30)));
    // An empty subkey adds a key line that has no values.
    hive.createKey({QStringLiteral("Software"), QStringLiteral("Maker"), QStringLiteral("Sub")});
    const QByteArray text = RegFile::serialize(hive, Root);

    // Passes when the text parses or is refused with BadFormat; any other error code fails the
    // check.
    const auto check = [](const QByteArray& damaged) {
        const Result<RegistryHive> parsed = RegFile::parse(damaged, Root);
        return parsed.ok() || parsed.error().code == Error::Code::BadFormat;
    };
    // Covers every prefix, from the empty text up to the complete file.
    for (qsizetype cut = 0; cut <= text.size(); ++cut)
        QVERIFY(check(text.first(cut)));
    // The fixed seed makes the same damage happen on every run, so a failure can be reproduced.
    QRandomGenerator random(1234);
    // Characters that have meaning in the format, bytes that are not valid UTF-8, and a few
    // ordinary characters.
    const QByteArray alphabet("\\\"[]=:,;@-\r\n\xff\x80 0aZ(");
    for (int round = 0; round < 3000; ++round) {
        QByteArray damaged = text;
        // bounded(4) yields 0 to 3, so each round overwrites 1 to 4 randomly chosen bytes.
        for (int flips = 1 + random.bounded(4); flips > 0; --flips)
            damaged[random.bounded(damaged.size())] = alphabet[random.bounded(alphabet.size())];
        // The damaged text is printed when the check fails.
        QVERIFY2(check(damaged), damaged.constData());
    }
}

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestRegFile)
#include "tst_regfile.moc"
