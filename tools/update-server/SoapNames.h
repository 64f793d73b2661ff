/*
 * Namespace URIs and names shared by the request reader and the reply writer, so both spell them
 * the same way.
 */
#pragma once

#include <QString>

// The names the update service's SOAP messages are made of.
namespace kv::updateserver::soap {

inline const QString envelopeNamespace = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
inline const QString soap12EnvelopeNamespace = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");
inline const QString encodingNamespace = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
inline const QString schemaNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema");
inline const QString instanceNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
inline const QString serviceNamespace = QStringLiteral("urn:kvupdaterIntf-Ikvupdater");
inline const QString serviceName = QStringLiteral("Ikvupdateservice");
inline const QString portName = QStringLiteral("IkvupdatePort");

// Builds the unquoted SOAPAction value for an operation: GetVersionInfo gives
// urn:kvupdaterIntf-Ikvupdater#GetVersionInfo. SoapCall::read compares it with the header after
// stripping the quotes.
inline QString soapAction(const QString& operation) {
    return serviceNamespace + QLatin1Char('#') + operation;
}

} // namespace kv::updateserver::soap
