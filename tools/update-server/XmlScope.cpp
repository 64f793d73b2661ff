/*
 * Resolves namespace prefixes in a DOM parsed without namespace processing, by walking from an
 * element up through its ancestors and reading their xmlns and xmlns:prefix attributes. resolve
 * splits a qualified name and looks up its prefix through namespaceOf, and attribute matches each
 * attribute name the same way. blankTexts reads the raw XML again with a stream reader to keep the
 * whitespace-only texts of leaf elements, which the DOM drops. textOf falls back on that map for
 * an empty leaf element, using its DOM line and column as the key.
 */
#include "XmlScope.h"

#include <QDomNamedNodeMap>
#include <QXmlStreamReader>

namespace kv::updateserver {

QString XmlScope::namespaceOf(const QDomElement& element, const QString& prefix) {
    // The xml prefix is bound by the namespaces rules and never declared, so it is answered before
    // any lookup.
    if (prefix == QLatin1String("xml"))
        return QStringLiteral("http://www.w3.org/XML/1998/namespace");
    const QString declaration = prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix;
    // The nearest declaration wins, so an inner redeclaration shadows an outer one; the walk stops
    // at the document node, which is not an element.
    for (QDomNode node = element; node.isElement(); node = node.parentNode()) {
        const QDomElement scope = node.toElement();
        if (scope.hasAttribute(declaration))
            return scope.attribute(declaration);
    }
    // An empty but non-null string means no namespace; the null string makes resolve report the
    // name as unresolved.
    return prefix.isEmpty() ? QString(QLatin1String("")) : QString();
}

XmlName XmlScope::resolve(const QDomElement& element, const QString& qualifiedName, bool useDefaultNamespace) {
    // For "xsd:string" the prefix is "xsd" and the local name "string"; with no colon, colon is
    // -1, so mid(0) keeps the whole name.
    const auto colon = qualifiedName.indexOf(QLatin1Char(':'));
    const QString prefix = colon < 0 ? QString() : qualifiedName.left(colon);
    XmlName name;
    name.localName = qualifiedName.mid(colon + 1);
    // An unprefixed attribute name is in no namespace and is always resolved.
    if (prefix.isEmpty() && !useDefaultNamespace) {
        name.namespaceUri = QLatin1String("");
        return name;
    }
    name.namespaceUri = namespaceOf(element, prefix);
    name.resolved = !name.namespaceUri.isNull();
    return name;
}

QString XmlScope::attribute(const QDomElement& element, const QString& ns, const QString& localName) {
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attr = attributes.item(i).toAttr();
        const QString name = attr.name();
        if (name == QLatin1String("xmlns") || name.startsWith(QLatin1String("xmlns:")))
            continue;
        if (resolve(element, name, false).is(ns, localName))
            return attr.value();
    }
    return {};
}

namespace {
quint64 positionKey(qint64 line, qint64 column) {
    return (static_cast<quint64>(line) << 32) | static_cast<quint32>(column);
}
} // namespace

QHash<quint64, QString> XmlScope::blankTexts(const QString& xml) {
    QHash<quint64, QString> texts;
    QXmlStreamReader reader(xml);
    quint64 key = 0;
    QString text;
    bool leaf = false;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            key = positionKey(reader.lineNumber(), reader.columnNumber());
            text.clear();
            leaf = true;
        } else if (token == QXmlStreamReader::Characters && leaf) {
            text += reader.text();
        } else if (token == QXmlStreamReader::EndElement) {
            // A child's start tag clears the text and its end tag clears leaf, so only elements
            // whose whole content is blank are stored.
            if (leaf && !text.isEmpty() && text.trimmed().isEmpty())
                texts.insert(key, text);
            leaf = false;
        }
    }
    return texts;
}

QString XmlScope::textOf(const QDomElement& element, const QHash<quint64, QString>& blankTexts) {
    const QString text = element.text();
    // Any DOM text or child element means the DOM answer stands; a leaf with no stored key gives
    // an empty string.
    if (!text.isEmpty() || !element.firstChildElement().isNull())
        return text;
    return blankTexts.value(positionKey(element.lineNumber(), element.columnNumber()));
}

} // namespace kv::updateserver
