#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace kv {

// The picture of an alert, kept in the form it came in so it travels to a message
// centre unchanged: an icon as "TIcon" (the icon file), a bitmap as "TBitmap" (its size,
// then the bitmap file), a PNG as "TPngImage" (the PNG file).
class AlertPicture final {
public:
    AlertPicture() = default;

    // An .ico, .bmp or .png file; empty when the file cannot be read as a picture.
    static AlertPicture fromFile(const QString& path);
    // Any other image travels as a bitmap.
    static AlertPicture fromImage(const QImage& image);
    // The picture data of a component stream: the class name, then the class's form.
    static std::optional<AlertPicture> fromStoredData(QByteArrayView data);

    bool isEmpty() const { return m_graphicClass.isEmpty(); }
    const QByteArray& graphicClass() const { return m_graphicClass; }
    const QImage& image() const { return m_image; }
    // The class name as a short string, then the class's form.
    QByteArray storedData() const;

    bool operator==(const AlertPicture& other) const {
        return m_graphicClass == other.m_graphicClass && m_file == other.m_file;
    }

private:
    AlertPicture(QByteArray graphicClass, QByteArray file, QImage image);

    QByteArray m_graphicClass;
    QByteArray m_file; // the picture's file as it came
    QImage m_image;
};

} // namespace kv
