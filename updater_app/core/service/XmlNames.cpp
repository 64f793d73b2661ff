/*
 * Looks up elements and attributes by the part of their name after the prefix, in documents parsed
 * without namespace processing. There, prefixes stay in tag names and xmlns declarations stay
 * ordinary attributes. localName strips everything up to the first colon, and child and attribute
 * compare through it, so prefixes are ignored. namespaceOf finds a prefix's declaration by walking
 * up the ancestors. xsiType uses namespaceOf only to accept a "type" attribute whose prefix is
 * bound to a W3C schema-instance namespace.
 */
#include "updater_app/core/service/XmlNames.h"

#include <QDomNamedNodeMap>

namespace kv::updater {

QString XmlNames::localName(const QString& qualifiedName) {
    // With no colon, indexOf gives -1, so mid(0) returns the whole name; "a:b:c" gives "b:c"
    // because only the first colon counts.
    return qualifiedName.mid(qualifiedName.indexOf(QLatin1Char(':')) + 1);
}

QString XmlNames::namespaceOf(const QDomElement& element, const QString& prefix) {
    const QString declaration = prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix;
    // The walk stops at the document node, which is not an element, so an undeclared prefix ends
    // in a null string.
    for (QDomNode node = element; node.isElement(); node = node.parentNode()) {
        const QDomElement scope = node.toElement();
        if (scope.hasAttribute(declaration))
            return scope.attribute(declaration);
    }
    return {};
}

QDomElement XmlNames::child(const QDomElement& parent, const QString& name) {
    for (QDomElement element = parent.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        if (localName(element.tagName()) == name)
            return element;
    }
    return {};
}

QString XmlNames::attribute(const QDomElement& element, const QString& name) {
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attr = attributes.item(i).toAttr();
        const QString qualified = attr.name();
        // Skipped because localName("xmlns:title") is "title" and would otherwise match a lookup
        // for "title".
        if (qualified == QLatin1String("xmlns") || qualified.startsWith(QLatin1String("xmlns:")))
            continue;
        if (localName(qualified) == name)
            return attr.value();
    }
    return {};
}

QString XmlNames::xsiType(const QDomElement& element) {
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attr = attributes.item(i).toAttr();
        const QString qualified = attr.name();
        const auto colon = qualified.indexOf(QLatin1Char(':'));
        // Unprefixed attributes are passed over, as are prefixed ones with another local part; a
        // "type" bound to some other namespace fails the check below.
        if (colon < 0 || qualified.mid(colon + 1) != QLatin1String("type"))
            continue;
        const QString ns = namespaceOf(element, qualified.left(colon));
        if (ns.startsWith(QLatin1String("http://www.w3.org/")) && ns.endsWith(QLatin1String("XMLSchema-instance")))
            return localName(attr.value().trimmed());
    }
    return {};
}

} // namespace kv::updater
