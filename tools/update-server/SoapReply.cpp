/*
 * Writes each reply as a complete SOAP 1.1 document with QXmlStreamWriter. envelope supplies the
 * declaration, the Envelope with its namespace prefixes, and the Body, while each public method
 * passes a lambda that writes the Body's content. Names are written with literal prefixes bound by
 * xmlns attributes on the Envelope or the response element, so the helpers produce valid output
 * only inside envelope.
 */
#include "SoapReply.h"

#include "SoapNames.h"

#include <QXmlStreamWriter>

namespace kv::updateserver {

namespace {

// Writes the envelope around what `body` writes into the Body.
template <typename WriteBody> QByteArray envelope(bool encoded, WriteBody&& body) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("SOAP-ENV:Envelope"));
    xml.writeAttribute(QStringLiteral("xmlns:SOAP-ENV"), soap::envelopeNamespace);
    xml.writeAttribute(QStringLiteral("xmlns:xsd"), soap::schemaNamespace);
    xml.writeAttribute(QStringLiteral("xmlns:xsi"), soap::instanceNamespace);
    xml.writeAttribute(QStringLiteral("xmlns:SOAP-ENC"), soap::encodingNamespace);
    xml.writeStartElement(QStringLiteral("SOAP-ENV:Body"));
    // Normal responses mark the Body as SOAP-encoded; fault passes false, so a fault carries no
    // encodingStyle.
    if (encoded)
        xml.writeAttribute(QStringLiteral("SOAP-ENV:encodingStyle"), soap::encodingNamespace);
    body(xml);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// Opens the NS1-prefixed "<operation>Response" element and binds NS1 on it. The element stays
// open, and the caller must close it.
void startResponse(QXmlStreamWriter& xml, const QString& operation) {
    xml.writeStartElement(QStringLiteral("NS1:") + operation + QStringLiteral("Response"));
    xml.writeAttribute(QStringLiteral("xmlns:NS1"), soap::serviceNamespace);
}

// Opens the array element with its type and count, so three values give arrayType xsd:string[3].
// The element stays open, so a caller can add more attributes before writing the items and must
// close it afterwards.
void writeArray(QXmlStreamWriter& xml, const QString& element, const QStringList& values) {
    xml.writeStartElement(element);
    xml.writeAttribute(QStringLiteral("xsi:type"), QStringLiteral("SOAP-ENC:Array"));
    xml.writeAttribute(QStringLiteral("SOAP-ENC:arrayType"), QStringLiteral("xsd:string[%1]").arg(values.size()));
}

void writeItems(QXmlStreamWriter& xml, const QStringList& values) {
    for (const QString& value : values) {
        xml.writeStartElement(QStringLiteral("item"));
        xml.writeAttribute(QStringLiteral("xsi:type"), QStringLiteral("xsd:string"));
        xml.writeCharacters(value);
        xml.writeEndElement();
    }
}

} // namespace

QByteArray SoapReply::string(const QString& operation, const QString& value) {
    return envelope(true, [&](QXmlStreamWriter& xml) {
        startResponse(xml, operation);
        xml.writeStartElement(QStringLiteral("return"));
        xml.writeAttribute(QStringLiteral("xsi:type"), QStringLiteral("xsd:string"));
        xml.writeCharacters(value);
        xml.writeEndElement();
        xml.writeEndElement();
    });
}

QByteArray SoapReply::stringArray(const QString& operation, const QStringList& values, ArrayStyle style) {
    return envelope(true, [&](QXmlStreamWriter& xml) {
        startResponse(xml, operation);
        if (style == ArrayStyle::Inline) {
            writeArray(xml, QStringLiteral("return"), values);
            writeItems(xml, values);
            // Closes the return array, then the response element.
            xml.writeEndElement();
            xml.writeEndElement();
            return;
        }
        // The return part is empty and points at the array with id 1. The writeEndElement after it
        // closes the response, so the array follows as its sibling inside the Body.
        xml.writeEmptyElement(QStringLiteral("return"));
        xml.writeAttribute(QStringLiteral("href"), QStringLiteral("#1"));
        xml.writeEndElement();
        writeArray(xml, QStringLiteral("NS2:TStringDynArray"), values);
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("1"));
        // A root value of 0 marks the referenced array as not being a serialization root of its
        // own.
        xml.writeAttribute(QStringLiteral("SOAP-ENC:root"), QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("xmlns:NS2"), QStringLiteral("urn:kvupdaterIntf"));
        writeItems(xml, values);
        xml.writeEndElement();
    });
}

QByteArray SoapReply::empty(const QString& operation) {
    return envelope(true, [&](QXmlStreamWriter& xml) {
        startResponse(xml, operation);
        xml.writeEndElement();
    });
}

QByteArray SoapReply::fault(const QString& faultCode, const QString& faultString) {
    return envelope(false, [&](QXmlStreamWriter& xml) {
        xml.writeStartElement(QStringLiteral("SOAP-ENV:Fault"));
        xml.writeTextElement(QStringLiteral("faultcode"), faultCode);
        xml.writeTextElement(QStringLiteral("faultstring"), faultString);
        xml.writeEndElement();
    });
}

} // namespace kv::updateserver
