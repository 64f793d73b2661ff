#pragma once

#include "platform/Result.h"
#include "updater_app/core/config/ServiceAddresses.h"
#include "updater_app/core/service/Ikvupdater.h"
#include "updater_app/core/updateinfo/UpdateInfoDocument.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace kv::platform {
class Platform;
}

namespace kv::updater {

// The weekly test's question to the update web service: does any registered application
// whose folder still exists have updates? It asks the service's version first (Connected),
// then each application in the registry's order until the first one has updates. Service
// errors never leave it: they read as no connection or no updates.
class TCheckForUpdate final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCheckForUpdate)
    Q_PROPERTY(QString CLSID READ CLSID WRITE setCLSID)
    Q_PROPERTY(QString WSDL READ WSDL WRITE setWSDL)
    Q_PROPERTY(QString URL READ URL WRITE setURL)
    Q_PROPERTY(QString ClientID READ ClientID WRITE setClientID)
    Q_PROPERTY(bool Connected READ GetConnected)
    Q_PROPERTY(bool UpdatesAvailable READ GetUpdatesAvailable)
    Q_PROPERTY(QString ServerVersion READ ServerVersion)

public:
    // Makes the proxy for the addresses of the moment of the call.
    using ServiceFactory = std::function<std::shared_ptr<Ikvupdater>(const ServiceAddresses&)>;

    // `globals` are the program's defWSDL and defURL, which every connection test sets from
    // WSDL and URL.
    TCheckForUpdate(const platform::Platform& platform, ServiceAddresses& globals, ServiceFactory services,
                    QObject* owner = nullptr);
    ~TCheckForUpdate() override;

    QString CLSID() const { return m_CLSID; } // kept, no operation uses it
    void setCLSID(const QString& value) { m_CLSID = value; }
    QString WSDL() const { return m_WSDL; }
    void setWSDL(const QString& value) { m_WSDL = value; }
    QString URL() const { return m_URL; }
    void setURL(const QString& value) { m_URL = value; }
    QString ClientID() const { return m_ClientID; }
    void setClientID(const QString& value) { m_ClientID = value; }
    // The service's version text of the last successful connection test, empty after a failed one.
    QString ServerVersion() const { return m_ServerVersion; }
    // The update information of the application queried last.
    const UpdateInfoDocument& XML() const { return m_XML; }

    // The service answered its version request.
    bool GetConnected();
    // One application's query, by its key (its GUID in braces).
    bool CheckApp(const QString& key);
    // Some registered application whose folder exists has updates.
    bool GetUpdatesAvailable();

private:
    const platform::Platform& m_platform;
    ServiceAddresses& m_globals;
    ServiceFactory m_services;
    std::shared_ptr<Ikvupdater> m_service;
    ServiceAddresses m_boundTo;
    QString m_CLSID;
    QString m_WSDL;
    QString m_URL;
    QString m_ClientID;
    QString m_ServerVersion;
    UpdateInfoDocument m_XML;
};

} // namespace kv::updater
