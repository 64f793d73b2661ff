/*
 * Writes the request envelope of one call. The arguments are first scanned for text XML cannot
 * carry. Then a QXmlStreamWriter writes the Envelope, the Body and the operation element into a
 * byte array, with one typed child per argument, chosen by std::visit on the argument's variant.
 * When a text is refused nothing is written, so a caller never receives a partial envelope.
 */
#include "updater_app/core/service/SoapEnvelope.h"

#include "updater_app/core/service/SoapProtocol.h"

#include <QXmlStreamWriter>

#include <algorithm>
#include <optional>

namespace kv::updater {

namespace {

// Accepts every code unit from 0x20 upward and the three whitespace controls below it; the other
// controls below 0x20 are what a request is refused for.
bool isXmlCharacter(char16_t c) {
    return c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r';
}

// A carriage return written as itself would arrive as a line feed (XML normalises line
// ends), so it goes as a character reference.
void writeText(QXmlStreamWriter& xml, const QString& text) {
    // `start` marks the first character not yet written: for "a\rb" the loop writes "a", then
    // &#13;, and sets start to 2, and the tail writes "b".
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('\r'))
            continue;
        xml.writeCharacters(text.mid(start, i - start));
        xml.writeEntityReference(QStringLiteral("#13"));
        start = i + 1;
    }
    xml.writeCharacters(text.mid(start));
}

void writeTyped(QXmlStreamWriter& xml, const QString& name, const QString& type, const QString& text) {
    xml.writeStartElement(name);
    xml.writeAttribute(QStringLiteral("xsi:type"), type);
    writeText(xml, text);
    xml.writeEndElement();
}

// Holds references to the writer and the name, so it lives only for the std::visit call in
// request; there is one overload for each alternative of SoapArgument's variant.
struct ArgumentWriter {
    QXmlStreamWriter& xml;
    const QString& name;

    void operator()(qint32 value) const { writeTyped(xml, name, QStringLiteral("xsd:int"), QString::number(value)); }
    void operator()(bool value) const {
        writeTyped(xml, name, QStringLiteral("xsd:boolean"), value ? QStringLiteral("true") : QStringLiteral("false"));
    }
    void operator()(const QString& value) const { writeTyped(xml, name, QStringLiteral("xsd:string"), value); }
    void operator()(const QStringList& values) const {
        xml.writeStartElement(name);
        xml.writeAttribute(QStringLiteral("xsi:type"), QStringLiteral("SOAP-ENC:Array"));
        // The declared length is the item count, e.g. "xsd:string[3]" for three texts, and the
        // items are all called "item".
        xml.writeAttribute(QStringLiteral("SOAP-ENC:arrayType"), QStringLiteral("xsd:string[%1]").arg(values.size()));
        for (const QString& value : values)
            writeTyped(xml, QStringLiteral("item"), QStringLiteral("xsd:string"), value);
        xml.writeEndElement();
    }
};

// Names the first argument that holds a refused character, with the index for an array item, e.g.
// "aAppInfo[2]"; ints and booleans carry no text and are not checked.
std::optional<QString> unsendableText(const std::vector<SoapArgument>& arguments) {
    const auto bad = [](const QString& text) {
        return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return !isXmlCharacter(c.unicode()); });
    };
    for (const SoapArgument& argument : arguments) {
        if (const auto* text = std::get_if<QString>(&argument.value); text && bad(*text))
            return argument.name;
        if (const auto* list = std::get_if<QStringList>(&argument.value)) {
            for (qsizetype i = 0; i < list->size(); ++i) {
                if (bad(list->at(i)))
                    return QStringLiteral("%1[%2]").arg(argument.name, QString::number(i));
            }
        }
    }
    return std::nullopt;
}

} // namespace

Result<QByteArray> SoapEnvelope::request(const QString& operation, const std::vector<SoapArgument>& arguments) {
    if (const auto bad = unsendableText(arguments))
        return Error::badFormat(QStringLiteral("%1 cannot be sent to the update service: %2 holds a control character")
                                    .arg(operation, *bad));
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("SOAP-ENV:Envelope"));
    // The xsd, xsi and SOAP-ENC prefixes used in the Body's and the arguments' attributes are all
    // declared on the Envelope, so each resolves wherever it appears below.
    xml.writeAttribute(QStringLiteral("xmlns:SOAP-ENV"), soap::envelopeNamespace);
    xml.writeAttribute(QStringLiteral("xmlns:xsd"), soap::schemaNamespace);
    xml.writeAttribute(QStringLiteral("xmlns:xsi"), soap::instanceNamespace);
    xml.writeAttribute(QStringLiteral("xmlns:SOAP-ENC"), soap::encodingNamespace);
    xml.writeStartElement(QStringLiteral("SOAP-ENV:Body"));
    xml.writeAttribute(QStringLiteral("SOAP-ENV:encodingStyle"), soap::encodingNamespace);
    // NS1 is declared on the operation element itself; since there is no default namespace
    // anywhere, the argument elements below it stay unqualified.
    xml.writeStartElement(QStringLiteral("NS1:") + operation);
    xml.writeAttribute(QStringLiteral("xmlns:NS1"), soap::kvupdaterNamespace);
    for (const SoapArgument& argument : arguments)
        std::visit(ArgumentWriter{xml, argument.name}, argument.value);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError())
        return Error::failed(QStringLiteral("The request %1 could not be written").arg(operation));
    return bytes;
}

} // namespace kv::updater
