#include "components/alert/IconFile.h"

#include "components/ComponentStreamWriter.h"

#include <QImage>
#include <QPainter>
#include <QtEndian>

namespace kv {

namespace {

constexpr int DirectorySize = 6;
constexpr int EntrySize = 16;
constexpr int BitmapHeaderSize = 40;

void append16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void append32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

int maskRowBytes(int width) {
    return ((width + 31) / 32) * 4;
}

// The bitmap of one entry: header (height doubled, for the colour rows and the mask rows),
// colour rows bottom-up, then the mask (set where a pixel is wholly transparent) bottom-up.
QByteArray bitmapEntry(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    QByteArray out;
    append32(out, BitmapHeaderSize);
    append32(out, static_cast<quint32>(width));
    append32(out, static_cast<quint32>(height * 2));
    append16(out, 1);  // planes
    append16(out, 32); // bits per pixel
    append32(out, 0);  // no compression
    append32(out, static_cast<quint32>(width * height * 4 + maskRowBytes(width) * height));
    append32(out, 0);
    append32(out, 0);
    append32(out, 0);
    append32(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            append32(out, line[x]); // 0xAARRGGBB little-endian is B, G, R, A
    }
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(maskRowBytes(width), '\0');
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (qAlpha(line[x]) == 0)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    return out;
}

} // namespace

QByteArray IconFile::fromImages(const QList<QImage>& images) {
    if (images.isEmpty())
        return {};
    QList<QByteArray> entries;
    for (const QImage& image : images) {
        if (image.isNull() || image.width() > 256 || image.height() > 256)
            return {};
        entries.append(bitmapEntry(image));
    }
    QByteArray out;
    append16(out, 0); // reserved
    append16(out, 1); // an icon, not a cursor
    append16(out, static_cast<quint16>(entries.size()));
    quint32 offset = DirectorySize + EntrySize * static_cast<quint32>(entries.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        // 256 is written as 0, as the one-byte fields cannot hold it.
        out.append(static_cast<char>(images[i].width() & 0xFF));
        out.append(static_cast<char>(images[i].height() & 0xFF));
        out.append('\0'); // no palette
        out.append('\0');
        append16(out, 1);
        append16(out, 32);
        append32(out, static_cast<quint32>(entries[i].size()));
        append32(out, offset);
        offset += static_cast<quint32>(entries[i].size());
    }
    for (const QByteArray& entry : entries)
        out.append(entry);
    return out;
}

QByteArray IconFile::fromIcon(const QIcon& icon) {
    if (icon.isNull())
        return {};
    QList<QImage> images;
    for (const int size : DefaultSizes) {
        // Painted into an image of exactly this size: an icon hands back a smaller pixmap
        // when it has no larger drawing.
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        icon.paint(&painter, image.rect());
        painter.end();
        images.append(image);
    }
    return fromImages(images);
}

AlertPicture IconFile::alertPicture(const QIcon& icon) {
    const QByteArray file = fromIcon(icon);
    if (file.isEmpty())
        return {};
    const QByteArray stored = ComponentStreamWriter::shortString("TIcon") + file;
    return AlertPicture::fromStoredData(stored).value_or(AlertPicture());
}

} // namespace kv
