/*
 * Finds a service endpoint in a WSDL document. The raw bytes are checked against the size limits
 * and parsed without namespace processing. The lookup then goes from definitions to the service by
 * name, to the port by name, to the address location, and that location is resolved against the
 * URL the document came from. Every failure message begins with that URL: a missing service, port
 * or address is NotFound, and unreadable or malformed input is BadFormat.
 */
#include "updater_app/core/service/ServiceDescription.h"

#include "updater_app/core/config/BoundedXml.h"
#include "updater_app/core/service/XmlNames.h"

#include <QDomDocument>
#include <QUrl>

namespace kv::updater {

namespace {

// Compares local names, so "wsdl:service" and "service" both match; only direct children are
// searched, and the first one whose name attribute matches wins.
QDomElement childNamed(const QDomElement& parent, const QString& localName, const QString& name) {
    for (QDomElement element = parent.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        if (XmlNames::localName(element.tagName()) == localName && element.attribute(QStringLiteral("name")) == name)
            return element;
    }
    return {};
}

} // namespace

Result<QString> ServiceDescription::endpoint(const QByteArray& document, const QString& descriptionUrl,
                                             const QString& serviceName, const QString& portName,
                                             const DocumentLimits& limits) {
    const QString where = QStringLiteral("The description of the update service at %1").arg(descriptionUrl);
    // The limits are checked before the DOM parse, so an oversized document is rejected before any
    // tree is built.
    if (const Result<void> bounded = BoundedXml::check(document, limits); !bounded)
        return Error::badFormat(QStringLiteral("%1 cannot be read: %2.").arg(where, bounded.error().message));
    QDomDocument wsdl;
    QString message;
    int line = 0;
    int column = 0;
    // Namespace processing is off (false): tag names keep their prefixes, which is why every
    // comparison strips them with XmlNames::localName.
    if (!wsdl.setContent(document, false, &message, &line, &column))
        return Error::badFormat(QStringLiteral("%1 cannot be read: it is not XML (line %2, column %3: %4).")
                                    .arg(where, QString::number(line), QString::number(column), message));
    const QDomElement definitions = wsdl.documentElement();
    if (XmlNames::localName(definitions.tagName()) != QLatin1String("definitions"))
        return Error::badFormat(
            QStringLiteral("%1 is no WSDL document (its root element is <%2>).").arg(where, definitions.tagName()));
    const QDomElement service = childNamed(definitions, QStringLiteral("service"), serviceName);
    if (service.isNull())
        return Error::notFound(QStringLiteral("%1 names no service \"%2\".").arg(where, serviceName));
    const QDomElement port = childNamed(service, QStringLiteral("port"), portName);
    if (port.isNull())
        return Error::notFound(
            QStringLiteral("%1 has no port \"%2\" in its service \"%3\".").arg(where, portName, serviceName));
    // Surrounding blanks are trimmed; a location that comes out empty is reported below as no SOAP
    // address.
    const QString location =
        XmlNames::child(port, QStringLiteral("address")).attribute(QStringLiteral("location")).trimmed();
    if (location.isEmpty())
        return Error::notFound(QStringLiteral("%1 gives no SOAP address for its port \"%2\".").arg(where, portName));
    const QUrl resolved = QUrl(descriptionUrl).resolved(QUrl(location));
    if (!resolved.isValid())
        return Error::badFormat(
            QStringLiteral("%1 gives \"%2\" as the address of its port \"%3\", which is no valid address.")
                .arg(where, location, portName));
    return resolved.toString();
}

} // namespace kv::updater
