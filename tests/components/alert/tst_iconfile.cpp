// Icon files as a program's icon travels in an alert: every size a 32-bit bitmap with its mask.

#include "components/alert/IconFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QTest>
#include <QtEndian>

namespace {
QList<QImage> readIcon(const QByteArray& file) {
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    QList<QImage> images;
    do {
        images << reader.read().convertToFormat(QImage::Format_ARGB32);
    } while (reader.jumpToNextImage());
    return images;
}

QImage sample(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(qRgba(200, 30, 10, 255));
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));               // transparent corner
    image.setPixel(size - 1, 0, qRgba(10, 120, 250, 128)); // half transparent, top right
    image.setPixel(0, size - 1, qRgba(0, 255, 0, 255));    // bottom left: rows stored bottom-up
    return image;
}
} // namespace

class TestIconFile final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sizesRoundTrip() {
        const QList<QImage> images{sample(16), sample(33), sample(256)};
        const QByteArray file = kv::IconFile::fromImages(images);
        QCOMPARE(qFromLittleEndian<quint16>(file.constData() + 2), quint16(1));
        QCOMPARE(qFromLittleEndian<quint16>(file.constData() + 4), quint16(3));
        // 256 does not fit the directory's byte and is written as 0.
        QCOMPARE(quint8(file.at(6 + 2 * 16)), quint8(0));
        const QList<QImage> read = readIcon(file);
        QCOMPARE(read.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(read[i].size(), images[i].size());
            // Compared premultiplied: Qt's reader rounds the colour of a half-transparent pixel so.
            QCOMPARE(read[i].convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     images[i].convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
        // The half-transparent pixel as stored: blue, green, red, alpha.
        const quint32 first = qFromLittleEndian<quint32>(file.constData() + 6 + 12);
        QCOMPARE(file.mid(first + 40 + (15 * 16 + 15) * 4, 4), QByteArray("\xfa\x78\x0a\x80"));
        // The transparency mask marks exactly the fully transparent pixel of the 16-pixel entry.
        const QByteArray mask = file.mid(first + 40 + 16 * 16 * 4, 4 * 16);
        QCOMPARE(quint8(mask.at(15 * 4)), quint8(0x80)); // top row, stored last
        QCOMPARE(mask.count('\0'), 4 * 16 - 1);
    }

    void unusableImagesGiveNoFile() {
        QVERIFY(kv::IconFile::fromImages({}).isEmpty());
        QVERIFY(kv::IconFile::fromImages({sample(16), QImage()}).isEmpty());
        QVERIFY(kv::IconFile::fromImages({sample(257)}).isEmpty());
        QVERIFY(kv::IconFile::alertPicture(QIcon()).isEmpty());
    }
};

QTEST_MAIN(TestIconFile)
#include "tst_iconfile.moc"
