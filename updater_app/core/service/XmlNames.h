#pragma once

#include <QDomElement>
#include <QString>

namespace kv::updater {

// Name handling for documents parsed without namespace processing, where the xmlns
// attributes stay visible. The client reads what other servers write, so it goes by local
// names and resolves a prefix only to tell an xsi:type attribute from others named "type".
class XmlNames final {
public:
    // "SOAP-ENV:Body" -> "Body"
    static QString localName(const QString& qualifiedName);
    // The namespace the prefix stands for at `element`; a null string when undeclared.
    static QString namespaceOf(const QDomElement& element, const QString& prefix);
    // The first child element with that local name, whatever its prefix.
    static QDomElement child(const QDomElement& parent, const QString& localName);
    // The value of the first attribute with that local name, whatever its prefix; a null
    // string when there is none. Namespace declarations are never matched.
    static QString attribute(const QDomElement& element, const QString& localName);
    // The local part of the element's xsi:type (of any schema year: 1999, 2000/10, 2001);
    // empty when it has none.
    static QString xsiType(const QDomElement& element);
};

} // namespace kv::updater
