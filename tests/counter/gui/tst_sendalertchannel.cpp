// The counter's alert sender as a message centre receives it: the component's name on the
// data module, and the program's icon as an icon picture.

#include "components/ComponentStreamReader.h"
#include "components/alert/AlertPicture.h"
#include "components/alert/TSendalertinfo.h"
#include "counter_app/gui/program/SendalertChannel.h"
#include "platform/fake/FakePlatform.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Writes the sender's component into an in-memory buffer and parses those bytes back, as a
// receiver would. A failed write returns its error without reading anything.
kv::Result<kv::StreamedComponentData> streamed(const kv::TSendalertinfo& sender) {
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    if (const auto written = sender.writeComponent(buffer); !written.ok())
        return written.error();
    return kv::ComponentStreamReader::read(buffer.data());
}

// Scans the streamed properties for the one named "Picture.Data". With no such property it returns
// an empty array, so the caller's prefix check fails instead of crashing.
QByteArray pictureData(const kv::StreamedComponentData& component) {
    for (const kv::StreamProperty& property : component.properties) {
        if (property.name == "Picture.Data")
            return property.value.bytes;
    }
    return {};
}
} // namespace

class TestSendalertChannel final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void streamCarriesNameAndIcon() {
        kv::fake::FakePlatform fake;
        kv::SendalertChannel channel(fake.platform());
        // The picture must be set before streaming, since the stream carries whatever picture the
        // sender holds at that moment.
        channel.setPicture(u"MAINICON"_s);
        const auto component = streamed(channel.sender());
        QVERIFY(component.ok());
        QCOMPARE(component->className, QByteArray("TSendalertinfo"));
        QCOMPARE(component->name, u"sendalertInfo"_s);

        const QByteArray data = pictureData(*component);
        // The stored picture starts with a length byte of 5 followed by the five-letter graphic
        // class name. The icon file itself therefore begins at offset 6.
        QVERIFY(data.startsWith(QByteArray("\x05TIcon", 6)));
        const QByteArray icon = data.mid(6);
        // The icon bytes must open with the ICO file header, or the ico reader below would reject
        // them.
        QVERIFY(icon.startsWith(QByteArrayView("\0\0\1\0", 4)));
        // Each size of the icon, drawn: a coloured middle, transparent where the round icon is not.
        QBuffer buffer;
        buffer.setData(icon);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "ico");
        QList<int> sizes;
        // A do-while loop reads the first image before asking for the next one, so an icon holding
        // only one size is still checked.
        do {
            const QImage image = reader.read();
            QVERIFY(!image.isNull());
            sizes << image.width();
            QVERIFY(qAlpha(image.pixel(image.width() / 2, image.height() / 2)) > 0);
        } while (reader.jumpToNextImage());
        QCOMPARE(sizes, (QList<int>{16, 32, 48}));
        // A receiver reads it back as the same picture.
        const auto picture = kv::AlertPicture::fromStoredData(data);
        QVERIFY(picture.has_value());
        QCOMPARE(picture->graphicClass(), QByteArray("TIcon"));
    }

    void unknownPictureLeavesThePicture() {
        kv::fake::FakePlatform fake;
        kv::SendalertChannel channel(fake.platform());
        channel.setPicture(u"MAINICON"_s);
        // Snapshots the stored data, so the test can show that a failed lookup leaves the earlier
        // picture untouched.
        const QByteArray before = channel.sender().Picture().storedData();
        QTest::ignoreMessage(QtWarningMsg, "brimlet: no picture named NOSUCH");
        channel.setPicture(u"NOSUCH"_s);
        QCOMPARE(channel.sender().Picture().storedData(), before);
    }
};

QTEST_MAIN(TestSendalertChannel)
#include "tst_sendalertchannel.moc"
