/*
 * Serialises a TSendalertinfo into a component stream that is built in memory and then handed to
 * the device in a single write. ComponentStreamWriter is driven in a fixed order: signature, then
 * the component header with class and object name, then the properties, then the ends of the
 * property and child lists.
 */
#include "components/ComponentStreamWriter.h"
#include "components/alert/TSendalertinfo.h"

#include <QIODevice>

// The component stream of an alert, as a message centre reads it: the published
// properties in their order, each left out where the stream leaves it out.
namespace kv {

namespace {
// Wraps the lines in list markers. Callers skip empty lists, so an empty list never reaches the
// stream.
void writeLines(ComponentStreamWriter& out, const QStringList& lines) {
    out.beginList();
    for (const QString& line : lines)
        out.writeString(line);
    out.endList();
}
} // namespace

Result<void> TSendalertinfo::writeComponent(QIODevice& stream) const {
    // The stream is buffered so that the device gets one write, whose size alone tells whether it
    // succeeded.
    QByteArray bytes;
    ComponentStreamWriter out(bytes);
    out.writeSignature();
    out.beginComponent(QByteArrayLiteral("TSendalertinfo"), objectName());
    if (m_Tag != 0) {
        out.writePropertyName(QByteArrayLiteral("Tag"));
        out.writeInteger(m_Tag);
    }
    // Written even at its default of true, unlike the optional properties below.
    out.writePropertyName(QByteArrayLiteral("usedefault"));
    out.writeBoolean(m_usedefault);
    if (!m_Header.isEmpty()) {
        out.writePropertyName(QByteArrayLiteral("Header"));
        out.writeString(m_Header);
    }
    if (!m_MessageText.isEmpty()) {
        out.writePropertyName(QByteArrayLiteral("MessageText.Strings"));
        writeLines(out, m_MessageText);
    }
    // The blend values, duration, colour and size are always written, whatever their value.
    out.writePropertyName(QByteArrayLiteral("maxBlend"));
    out.writeInteger(m_maxBlend);
    out.writePropertyName(QByteArrayLiteral("minBlend"));
    out.writeInteger(m_minBlend);
    out.writePropertyName(QByteArrayLiteral("DisplayDuration"));
    out.writeInteger(m_DisplayDuration);
    out.writePropertyName(QByteArrayLiteral("color"));
    // Written as the scheme's identifier. A value outside the enum falls back to the first
    // scheme's name.
    out.writeIdent(TMColorName(m_color));
    if (!m_Servername.isEmpty()) {
        out.writePropertyName(QByteArrayLiteral("Servername"));
        out.writeString(m_Servername);
    }
    out.writePropertyName(QByteArrayLiteral("width"));
    out.writeInteger(m_width);
    out.writePropertyName(QByteArrayLiteral("heigth"));
    out.writeInteger(m_heigth);
    if (!m_Menus.isEmpty()) {
        out.writePropertyName(QByteArrayLiteral("Menus.Strings"));
        writeLines(out, m_Menus);
    }
    if (!m_Picture.isEmpty()) {
        out.writePropertyName(QByteArrayLiteral("Picture.Data"));
        // When the picture comes from IconFile::alertPicture, the stored data is the class name
        // "TIcon" followed by the icon file.
        out.writeBinary(m_Picture.storedData());
    }
    if (!m_Linkbefehl.isEmpty()) {
        out.writePropertyName(QByteArrayLiteral("Linkbefehl"));
        out.writeString(m_Linkbefehl);
    }
    if (m_useLink) {
        out.writePropertyName(QByteArrayLiteral("useLink"));
        out.writeBoolean(true);
    }
    // Left and Top are each left out when zero, independently of each other.
    if (m_designPosition.x() != 0) {
        out.writePropertyName(QByteArrayLiteral("Left"));
        out.writeInteger(m_designPosition.x());
    }
    if (m_designPosition.y() != 0) {
        out.writePropertyName(QByteArrayLiteral("Top"));
        out.writeInteger(m_designPosition.y());
    }
    out.endProperties();
    out.endChildren();
    // A short write counts as a failure, even though part of the bytes may already be on the
    // device.
    if (stream.write(bytes) != bytes.size())
        return Error::io(QStringLiteral("the alert cannot be written to the stream"));
    return {};
}

} // namespace kv
