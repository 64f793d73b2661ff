#pragma once

#include <QDomElement>
#include <QHash>
#include <QString>

namespace kv::updateserver {

// Namespace resolution over a document parsed without namespace processing, where the
// xmlns attributes stay visible: SOAP encoding puts qualified names into attribute values
// (xsi:type="xsd:string"), and those resolve through the same declarations as the
// element names.
struct XmlName {
    QString namespaceUri;
    QString localName;
    bool resolved = true; // false when the prefix was never declared

    bool is(const QString& ns, const QString& local) const {
        return resolved && namespaceUri == ns && localName == local;
    }
};

class XmlScope final {
public:
    // The namespace the prefix stands for at `element`; empty for the empty prefix without
    // a default namespace; a null string when the prefix is not declared.
    static QString namespaceOf(const QDomElement& element, const QString& prefix);
    static XmlName resolve(const QDomElement& element, const QString& qualifiedName, bool useDefaultNamespace);
    static XmlName nameOf(const QDomElement& element) { return resolve(element, element.tagName(), true); }
    // The value of the attribute with that namespace and local name; a null string when
    // the element has none.
    static QString attribute(const QDomElement& element, const QString& ns, const QString& localName);

    // The DOM drops texts made of blanks only; these are they, for the elements without
    // children, keyed by where their start tags stand (see textOf).
    static QHash<quint64, QString> blankTexts(const QString& xml);
    static QString textOf(const QDomElement& element, const QHash<quint64, QString>& blankTexts);
};

} // namespace kv::updateserver
