/*
 * Turns one received byte block into printable lines. describeBlock always starts with the block's
 * length and its SHA-256 in hex. Only when the payload starts with "TPF0" does it parse the block
 * with ComponentStreamReader and add the class, the name and the properties; a parse failure adds
 * one error line instead. describeValue writes each property, recursing into lists, and text
 * values pass through escaped so that each value stays on one line.
 */
#include "AlertPrinter.h"

#include "components/ComponentStreamReader.h"

#include <QCryptographicHash>

namespace kv {

namespace {
// One line per value: line breaks and backslashes are escaped.
QString escaped(const QString& text) {
    // Backslashes are doubled before line breaks are escaped, so text holding a real backslash
    // followed by "n" comes out as "\\n" and cannot be mistaken for an escaped line break ("\n").
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

// Appends to lines rather than returning them, so that lists can recurse. A property "Items"
// holding two lists gives "Items.Count=2", then "Items[0].Count=…", each followed by its own
// elements.
void describeValue(const QString& name, const StreamValue& value, QStringList& lines) {
    using Kind = StreamValue::Kind;
    switch (value.kind) {
    case Kind::Integer:
        lines << name + QLatin1Char('=') + QString::number(value.integer);
        break;
    case Kind::Float:
        lines << name + QLatin1Char('=') + QString::number(value.number);
        break;
    case Kind::String:
    case Kind::Ident:
        lines << name + QLatin1Char('=') + escaped(value.text);
        break;
    case Kind::Boolean:
        lines << name + (value.boolean ? QStringLiteral("=True") : QStringLiteral("=False"));
        break;
    case Kind::Binary: {
        // Picture data begins with the picture's class name.
        QString line = name + QStringLiteral("=binary ") + QString::number(value.bytes.size());
        // The first byte is read as an unsigned class-name length from 0 to 255. The name is added
        // only when the block is longer than that length: bytes {7,'T','B','i','t','m','a','p',…}
        // of size 9 give "binary 9 TBitmap".
        if (!value.bytes.isEmpty() && value.bytes.size() > static_cast<quint8>(value.bytes.at(0)))
            line += QLatin1Char(' ') + QString::fromLatin1(value.bytes.mid(1, static_cast<quint8>(value.bytes.at(0))));
        lines << line;
        break;
    }
    case Kind::List:
        lines << name + QStringLiteral(".Count=") + QString::number(value.items.size());
        for (qsizetype i = 0; i < value.items.size(); ++i)
            describeValue(name + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'), value.items.at(i), lines);
        break;
    case Kind::Set: {
        // Set members contribute only their text, joined by commas without spaces, as in
        // "=[fsBold,fsItalic]".
        QStringList names;
        for (const StreamValue& item : value.items)
            names << item.text;
        lines << name + QStringLiteral("=[") + names.join(QLatin1Char(',')) + QLatin1Char(']');
        break;
    }
    case Kind::Nil:
        lines << name + QStringLiteral("=nil");
        break;
    }
}
} // namespace

QStringList describeBlock(QByteArrayView payload) {
    QStringList lines;
    lines << QStringLiteral("length=") + QString::number(payload.size());
    lines << QStringLiteral("sha256=") +
                 QString::fromLatin1(QCryptographicHash::hash(payload, QCryptographicHash::Sha256).toHex());
    // Any other block ends with just the length and checksum lines.
    if (!payload.startsWith("TPF0"))
        return lines;
    const Result<StreamedComponentData> component = ComponentStreamReader::read(payload);
    // On a parse failure the class, the name and the properties are all left out.
    if (!component) {
        lines << QStringLiteral("error=") + component.error().message;
        return lines;
    }
    lines << QStringLiteral("class=") + QString::fromLatin1(component->className);
    lines << QStringLiteral("name=") + component->name;
    for (const StreamProperty& property : component->properties)
        describeValue(QString::fromLatin1(property.name), property.value, lines);
    return lines;
}

} // namespace kv
