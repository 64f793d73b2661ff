/*
 * Checks the exact bytes TSendalertinfo writes and that ComponentStreamReader reads them back. A
 * stream starts with a signature and the class and object names, followed by the properties, each
 * a length-prefixed name and a tagged value, with empty or unset properties left out. The helpers
 * above the class build expected bytes such as little-endian numbers, raw bytes and
 * length-prefixed names, and pick properties out of a written stream. Expected and actual bytes
 * are compared as spaced hex dumps, so a failing test prints the first byte that differs.
 */
#include "components/ComponentStreamReader.h"
#include "components/alert/AlertPicture.h"
#include "components/alert/TSendalertinfo.h"
#include "platform/fake/FakePlatform.h"

#include <QApplication>
#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using kv::TSendalertinfo;

namespace {
// Writes the component into an in-memory buffer; a failed write gives an empty array, which never
// equals a fixture, because every fixture starts with "TPF0".
QByteArray streamOf(const TSendalertinfo& info) {
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    if (!info.writeComponent(buffer).ok())
        return {};
    return buffer.data();
}

// Builds raw bytes from ints, for zero bytes and bytes above 0x7F that would end or garble a
// string literal.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (const int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// The four-byte little-endian form the stream uses for long lengths and 32-bit integers: 256 gives
// 00 01 00 00.
QByteArray u32(quint32 value) {
    char b[4];
    qToLittleEndian(value, b);
    return QByteArray(b, 4);
}

// Property names in stream order as the reader parses them; an unreadable stream gives the single
// entry "<unreadable>", so the QCOMPARE prints the failure instead of an empty list.
QStringList propertyNames(const QByteArray& stream) {
    QStringList names;
    const auto component = kv::ComponentStreamReader::read(stream);
    if (!component)
        return {QStringLiteral("<unreadable>")};
    for (const kv::StreamProperty& property : component->properties)
        names << QString::fromLatin1(property.name);
    return names;
}

// The bytes that follow a property's name up to the next property.
QByteArray valueBytes(const QByteArray& stream, const QByteArray& name) {
    // The name is searched with its one-byte length in front, as the stream stores it ("Header" as
    // "\x06Header"); the result runs to the end of the stream, so callers trim it with left().
    const QByteArray key = char(name.size()) + name;
    const qsizetype at = stream.indexOf(key);
    return at < 0 ? QByteArray() : stream.mid(at + key.size());
}
} // namespace

class TestAlertStream final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typicalAlertMatchesFixture();
    void creationValues();
    void leftOutProperties_data();
    void leftOutProperties();
    void valueEncodings_data();
    void valueEncodings();
    void pictureData_data();
    void pictureData();
    void readerRejectsEveryTruncation();

private:
    // Shared by all tests; each test builds its own TSendalertinfo on it.
    kv::fake::FakePlatform m_fakes;
};

// The traffic counter's limit alert with a click command, as the message centre gets it.
void TestAlertStream::typicalAlertMatchesFixture() {
    TSendalertinfo info(m_fakes.platform());
    info.setObjectName(QStringLiteral("sendalertInfo"));
    info.setMessageText({QStringLiteral("Volume limit reached"), QStringLiteral("512.0 MB")});
    info.setServername(QStringLiteral("Solwen_messagecenter"));
    info.setHeigth(90);
    info.setLinkbefehl(QStringLiteral("\"/opt/solwen/brimlet/brimlet\" /show"));
    info.setUseLink(true);

    // The signature comes first, then the class name and the object name, each with a one-byte
    // length: 0x0E = 14, 0x0D = 13.
    QByteArray fixture("TPF0");
    fixture += "\x0ETSendalertinfo"
               "\x0DsendalertInfo";
    // A true boolean is the tag byte 0x09 alone, with no value bytes.
    fixture += "\x0Ausedefault"
               "\x09";
    // Header still holds its default "Tervane" and is written anyway: tag 0x06 is a string with a
    // one-byte length, here 7.
    fixture += "\x06Header"
               "\x06\x07Tervane";
    // Tag 0x01 opens a string list and each item is a tagged string; the zero byte appended next
    // closes the list.
    fixture += "\x13MessageText.Strings"
               "\x01"
               "\x06\x14Volume limit reached"
               "\x06\x08"
               "512.0 MB";
    fixture += bytes({0x00});
    // Integers take the smallest signed width that holds them: 180 does not fit a signed byte, so
    // it becomes tag 0x03 with B4 00, while 0 is tag 0x02 with one byte.
    fixture += "\x08maxBlend" + bytes({0x03, 0xB4, 0x00});
    fixture += "\x08minBlend" + bytes({0x02, 0x00});
    // 5000 = 0x1388, stored low byte first as 88 13.
    fixture += "\x0F"
               "DisplayDuration" +
               bytes({0x03, 0x88, 0x13});
    // The colour is an identifier (tag 0x07) written by its name.
    fixture += "\x05"
               "color"
               "\x07\x09mclsilver";
    fixture += "\x0AServername"
               "\x06\x14Solwen_messagecenter";
    // width and heigth are written even at 0; 90 = 0x5A fits one byte.
    fixture += "\x05width" + bytes({0x02, 0x00});
    fixture += "\x06heigth" + bytes({0x02, 0x5A});
    // 0x23 = 35 characters, counting both quotes.
    fixture += "\x0ALinkbefehl"
               "\x06\x23\"/opt/solwen/brimlet/brimlet\" /show";
    fixture += "\x07useLink"
               "\x09";
    // Two zero bytes close the stream after the last property.
    fixture += bytes({0x00, 0x00});

    QCOMPARE(streamOf(info).toHex(' '), fixture.toHex(' '));
}

void TestAlertStream::creationValues() {
    TSendalertinfo info(m_fakes.platform());
    // These are the values right after construction, before any setter runs.
    QCOMPARE(info.usedefault(), true);
    QCOMPARE(info.Header(), QStringLiteral("Tervane"));
    QVERIFY(info.MessageText().isEmpty());
    QCOMPARE(info.maxBlend(), quint8{180});
    QCOMPARE(info.minBlend(), quint8{0});
    QCOMPARE(info.DisplayDuration(), 5000);
    QCOMPARE(info.color(), kv::TMColor::mclsilver);
    QCOMPARE(info.Servername(), QStringLiteral("PellvarMessageCenter"));
    QCOMPARE(info.width(), 0);
    QCOMPARE(info.heigth(), 0);
    QVERIFY(info.Menus().isEmpty());
    QVERIFY(info.Picture().isEmpty());
    QVERIFY(info.Linkbefehl().isEmpty());
    QCOMPARE(info.useLink(), false);

    // With no setter called, the stream holds only the defaults that are non-empty or always
    // written; empty MessageText, Menus, Picture and Linkbefehl are left out, and so is a false
    // useLink.
    QByteArray fixture("TPF0\x0ETSendalertinfo"
                       "\x09"
                       "alertInfo");
    fixture += "\x0Ausedefault\x09"
               "\x06Header\x06\x07Tervane";
    fixture += "\x08maxBlend" + bytes({0x03, 0xB4, 0x00}) + "\x08minBlend" + bytes({0x02, 0x00});
    fixture += "\x0F"
               "DisplayDuration" +
               bytes({0x03, 0x88, 0x13}) +
               "\x05"
               "color\x07\x09mclsilver";
    fixture += "\x0AServername\x06\x14PellvarMessageCenter";
    fixture += "\x05width" + bytes({0x02, 0x00}) + "\x06heigth" + bytes({0x02, 0x00}) + bytes({0x00, 0x00});
    // The object name is the only change from a fresh component; its length byte 0x09 matches
    // "alertInfo".
    info.setObjectName(QStringLiteral("alertInfo"));
    QCOMPARE(streamOf(info).toHex(' '), fixture.toHex(' '));
}

void TestAlertStream::leftOutProperties_data() {
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("servername");
    QTest::addColumn<QString>("linkbefehl");
    QTest::addColumn<bool>("useLink");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QStringList>("names");

    const auto names = [](const char* list) {
        return QString::fromLatin1(list).split(QLatin1Char(' '));
    };
    // Every row expects these, whatever the texts: the booleans and numbers shown, and width and
    // heigth even at 0.
    const char* always = "usedefault maxBlend minBlend DisplayDuration color width heigth";
    QTest::newRow("empty texts") << QString() << QString() << QString() << false << 0 << QPoint() << names(always);
    // useLink is written only when true, and Linkbefehl whenever it is non-empty, whatever the
    // value of useLink.
    QTest::newRow("link without command")
        << QString() << QString() << QString() << true << 0 << QPoint() << names(always) + names("useLink");
    QTest::newRow("command without link") << QString() << QString() << QStringLiteral("x") << false << 0 << QPoint()
                                          << names(always) + names("Linkbefehl");
    // Tag comes before all other properties and the design position after them; only a non-zero
    // coordinate is written, so Left appears without Top.
    QTest::newRow("tag and place on the form") << QString() << QString() << QString() << false << -3 << QPoint(40, 0)
                                               << names("Tag") + names(always) + names("Left");
    QTest::newRow("header and server")
        << QStringLiteral("H") << QStringLiteral("S") << QString() << false << 0 << QPoint(0, 8)
        << names("usedefault Header maxBlend minBlend DisplayDuration color Servername width heigth Top");
}

void TestAlertStream::leftOutProperties() {
    QFETCH(QString, header);
    QFETCH(QString, servername);
    QFETCH(QString, linkbefehl);
    QFETCH(bool, useLink);
    QFETCH(int, tag);
    QFETCH(QPoint, position);
    QFETCH(QStringList, names);

    TSendalertinfo info(m_fakes.platform());
    info.setHeader(header);
    info.setServername(servername);
    info.setLinkbefehl(linkbefehl);
    info.setUseLink(useLink);
    info.setTag(tag);
    info.setDesignPosition(position);
    QCOMPARE(propertyNames(streamOf(info)), names);
}

void TestAlertStream::valueEncodings_data() {
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("duration");
    QTest::addColumn<QByteArray>("headerBytes");
    QTest::addColumn<QByteArray>("durationBytes");

    const QString long256(256, QLatin1Char('a'));
    // Up to 255 ASCII characters get tag 0x06 and a one-byte length; integers from -128 to 127 get
    // tag 0x02 and one byte, with -128 stored as 0x80.
    QTest::newRow("short ascii, i8") << QStringLiteral("Hi") << 127 << QByteArray("\x06\x02Hi") << bytes({0x02, 0x7F});
    QTest::newRow("255 ascii, i8 negative") << QString(255, QLatin1Char('a')) << -128
                                            << QByteArray("\x06\xFF") + QByteArray(255, 'a') << bytes({0x02, 0x80});
    // 256 characters overflow the length byte, so the tag becomes 0x0C with a four-byte length.
    QTest::newRow("256 ascii, i16") << long256 << 128 << QByteArray("\x0C") + u32(256) + long256.toLatin1()
                                    << bytes({0x03, 0x80, 0x00});
    // Any non-ASCII character switches the string to UTF-8 with tag 0x14 and a four-byte byte
    // count: "Grüße" is 5 characters but 7 bytes. -129 is 0xFF7F, stored as 7F FF.
    QTest::newRow("umlaut, i16 negative")
        << QStringLiteral("Grüße") << -129 << QByteArray("\x14") + u32(7) + QStringLiteral("Grüße").toUtf8()
        << bytes({0x03, 0x7F, 0xFF});
    // é is in Latin-1 but still makes the string UTF-8 (5 bytes); 32768 is too large for a signed
    // 16-bit value, so it takes tag 0x04 and four bytes.
    QTest::newRow("latin-1 letter is not ascii, i32")
        << QStringLiteral("caf\u00e9") << 32768 << QByteArray("\x14") + u32(5) + QByteArray("caf\xC3\xA9")
        << QByteArray("\x04") + u32(32768);
}

void TestAlertStream::valueEncodings() {
    QFETCH(QString, header);
    QFETCH(int, duration);
    QFETCH(QByteArray, headerBytes);
    QFETCH(QByteArray, durationBytes);

    TSendalertinfo info(m_fakes.platform());
    info.setHeader(header);
    info.setDisplayDuration(duration);
    const QByteArray stream = streamOf(info);
    // The value bytes run to the end of the stream, so only the expected length is compared.
    QCOMPARE(valueBytes(stream, "Header").left(headerBytes.size()).toHex(' '), headerBytes.toHex(' '));
    QCOMPARE(valueBytes(stream, "DisplayDuration").left(durationBytes.size()).toHex(' '), durationBytes.toHex(' '));
}

void TestAlertStream::pictureData_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("graphicClass");
    QTest::addColumn<bool>("sizePrefix");
    QTest::newRow("icon") << QStringLiteral("ico") << QByteArray("TIcon") << false;
    QTest::newRow("bitmap") << QStringLiteral("bmp") << QByteArray("TBitmap") << true;
    QTest::newRow("png") << QStringLiteral("png") << QByteArray("TPngImage") << false;
}

// The picture travels as its class name and its file, a bitmap with the file's size first.
void TestAlertStream::pictureData() {
    QFETCH(QString, format);
    QFETCH(QByteArray, graphicClass);
    QFETCH(bool, sizePrefix);

    // A real file from Qt's image writer, so the component takes the picture from a file of that
    // format.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.") + format);
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30));
    QVERIFY(image.save(path, format.toLatin1().constData()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray contents = file.readAll();

    TSendalertinfo info(m_fakes.platform());
    info.setMenus({QStringLiteral("Show=/usr/bin/true")});
    info.setPicture(kv::AlertPicture::fromFile(path));
    QCOMPARE(info.Picture().graphicClass(), graphicClass);

    // Stored picture data is the class name with a one-byte length, then, for a bitmap only, a
    // four-byte file size, then the file's bytes unchanged.
    QByteArray data = char(graphicClass.size()) + graphicClass;
    if (sizePrefix)
        data += u32(static_cast<quint32>(contents.size()));
    data += contents;
    // Menus is written before the picture, and Picture.Data comes last: tag 0x0A is binary data
    // with a four-byte length, followed by the stream's two closing zero bytes.
    const QByteArray expected = "\x0DMenus.Strings\x01\x06\x12Show=/usr/bin/true" + bytes({0x00}) +
                                "\x0CPicture.Data\x0A" + u32(static_cast<quint32>(data.size())) + data + bytes({0, 0});
    const QByteArray stream = streamOf(info);
    QVERIFY(stream.endsWith(expected));

    // A message centre gets the same picture back.
    const auto component = kv::ComponentStreamReader::read(stream);
    QVERIFY(component.ok());
    // The last property is Picture.Data; its bytes must give back an image of the same size and
    // colour.
    const auto picture = kv::AlertPicture::fromStoredData(component->properties.last().value.bytes);
    QVERIFY(picture.has_value());
    QCOMPARE(picture->image().size(), QSize(16, 16));
    QCOMPARE(picture->image().pixelColor(8, 8), QColor(10, 200, 30));
}

// Streams come from other programs: a cut-off stream is an error, never a read past its end.
void TestAlertStream::readerRejectsEveryTruncation() {
    // The string list with a UTF-8 item, the menus and the binary picture make sure the cuts also
    // fall inside each of these value forms.
    TSendalertinfo info(m_fakes.platform());
    info.setMessageText({QStringLiteral("a"), QStringLiteral("Grüße")});
    info.setMenus({QStringLiteral("x=y")});
    info.setPicture(kv::AlertPicture::fromImage(QImage(4, 4, QImage::Format_RGB32)));
    const QByteArray stream = streamOf(info);
    const auto whole = kv::ComponentStreamReader::read(stream);
    QVERIFY(whole.ok());
    // Index 2, because usedefault and the default Header come before it.
    QCOMPARE(whole->properties.at(2).name, QByteArray("MessageText.Strings"));
    QCOMPARE(whole->properties.at(2).value.items.at(1).text, QStringLiteral("Grüße"));
    // Every strict prefix, from the empty one to one byte short, must fail to read; on failure the
    // message is the cut length.
    for (qsizetype cut = 0; cut < stream.size(); ++cut)
        QVERIFY2(!kv::ComponentStreamReader::read(QByteArrayView(stream).first(cut)).ok(),
                 qPrintable(QString::number(cut)));
}

QTEST_MAIN(TestAlertStream)
#include "tst_alertstream.moc"
