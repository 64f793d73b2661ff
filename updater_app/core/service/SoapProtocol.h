/*
 * Constants that name the update service and the SOAP 1.1 namespaces, shared by the envelope
 * writer and the proxy, which builds its SOAPAction header from them.
 */
#pragma once

#include <QString>

// The names the update web service is reached by, fixed by the service's interface.
namespace kv::updater::soap {

inline const QString kvupdaterNamespace = QStringLiteral("urn:kvupdaterIntf-Ikvupdater");
// The service and the port that the proxy asks ServiceDescription::endpoint for when it binds
// through a description.
inline const QString serviceName = QStringLiteral("Ikvupdateservice");
inline const QString portName = QStringLiteral("IkvupdatePort");

inline const QString envelopeNamespace = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
inline const QString encodingNamespace = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
inline const QString schemaNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema");
inline const QString instanceNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// "urn:kvupdaterIntf-Ikvupdater#GetVersionInfo"
inline QString soapAction(const QString& operation) {
    return kvupdaterNamespace + QLatin1Char('#') + operation;
}

} // namespace kv::updater::soap
