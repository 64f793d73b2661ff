/*
 * Reads, recognises and stores alert pictures in three graphic classes, keeping the picture's file
 * bytes beside a decoded QImage for display. fromFile and fromStoredData both end in decode, so
 * bytes Qt cannot read are refused rather than kept, while fromImage encodes any image as a BMP
 * file. storedData writes the class name, then the class's form, which fromStoredData parses back.
 */
#include "components/alert/AlertPicture.h"

#include "components/ComponentStreamWriter.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

namespace kv {

namespace {
const QByteArray iconClass = QByteArrayLiteral("TIcon");
const QByteArray bitmapClass = QByteArrayLiteral("TBitmap");
const QByteArray pngClass = QByteArrayLiteral("TPngImage");

// Reads every image in the file and keeps the largest by pixel area. For single-image formats
// jumpToNextImage fails, so the loop runs once. Unreadable images are skipped, so the result is
// null only when none decodes.
QImage decode(const QByteArray& file, const char* format) {
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The class named the format: probing the others would load every image plug-in.
    if (format)
        reader.setAutoDetectImageFormat(false);
    // An icon file holds several sizes; the largest looks best when scaled down.
    QImage best;
    do {
        const QImage image = reader.read();
        if (!image.isNull() && image.width() * image.height() > best.width() * best.height())
            best = image;
    } while (reader.jumpToNextImage());
    return best;
}

// Recognises the three accepted formats by their standard file signatures; anything else gets an
// empty class, which callers treat as refusal.
QByteArray classFor(const QByteArray& file) {
    if (file.startsWith(QByteArrayView("\0\0\1\0", 4)))
        return iconClass;
    if (file.startsWith("BM"))
        return bitmapClass;
    if (file.startsWith("\x89PNG"))
        return pngClass;
    return {};
}

const char* formatOf(const QByteArray& graphicClass) {
    if (graphicClass == iconClass)
        return "ico";
    if (graphicClass == bitmapClass)
        return "bmp";
    return "png";
}
} // namespace

AlertPicture::AlertPicture(QByteArray graphicClass, QByteArray file, QImage image)
    : m_graphicClass(std::move(graphicClass))
    , m_file(std::move(file))
    , m_image(std::move(image)) {
}

AlertPicture AlertPicture::fromFile(const QString& path) {
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly))
        return {};
    const QByteArray file = input.readAll();
    const QByteArray graphicClass = classFor(file);
    if (graphicClass.isEmpty())
        return {};
    QImage image = decode(file, formatOf(graphicClass));
    if (image.isNull())
        return {};
    return AlertPicture(graphicClass, file, std::move(image));
}

AlertPicture AlertPicture::fromImage(const QImage& image) {
    if (image.isNull())
        return {};
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        return {};
    return AlertPicture(bitmapClass, file, image);
}

std::optional<AlertPicture> AlertPicture::fromStoredData(QByteArrayView data) {
    if (data.isEmpty())
        return std::nullopt;
    // The class name is a length byte followed by that many bytes. A zero length gives an empty
    // name, which matches no class and is refused.
    const auto nameLength = static_cast<quint8>(data.at(0));
    if (data.size() < 1 + nameLength)
        return std::nullopt;
    const QByteArray graphicClass = data.sliced(1, nameLength).toByteArray();
    QByteArrayView rest = data.sliced(1 + nameLength);
    if (graphicClass == bitmapClass) {
        // The four-byte little-endian size must equal exactly the bytes left: 1000 bytes after the
        // prefix need a size of 1000, and extra or missing bytes reject the data.
        if (rest.size() < 4 || qFromLittleEndian<quint32>(rest.data()) != static_cast<quint32>(rest.size() - 4))
            return std::nullopt;
        rest = rest.sliced(4);
    } else if (graphicClass != iconClass && graphicClass != pngClass) {
        return std::nullopt;
    }
    const QByteArray file = rest.toByteArray();
    QImage image = decode(file, formatOf(graphicClass));
    if (image.isNull())
        return std::nullopt;
    return AlertPicture(graphicClass, file, std::move(image));
}

QByteArray AlertPicture::storedData() const {
    if (isEmpty())
        return {};
    QByteArray data = ComponentStreamWriter::shortString(m_graphicClass);
    if (m_graphicClass == bitmapClass) {
        char size[4];
        qToLittleEndian(static_cast<quint32>(m_file.size()), size);
        data.append(size, 4);
    }
    data.append(m_file);
    return data;
}

} // namespace kv
