#pragma once

#include <QByteArray>
#include <QString>

namespace kv::updateserver {

// The documents that tell a client where things are, all pointing at the server itself.
class ServiceDocuments final {
public:
    static const QString configPath; // the configuration document
    static const QString wsdlPath;   // the service description
    static const QString soapPath;   // the SOAP endpoint
    static const QString filesPath;  // the folder the files are served from

    // The configuration document (defWSDL, defURL, defHTTP) for a server at `base`
    // ("http://127.0.0.1:port").
    static QByteArray configuration(const QString& base);
    // A WSDL 1.1 description of the service in rpc/encoded style; `portName` is the name
    // the port is published under, normally IkvupdatePort.
    static QByteArray description(const QString& base, const QString& portName);
};

} // namespace kv::updateserver
