/*
 * Answers the weekly test's question through a proxy that the factory builds for the current
 * addresses. GetConnected copies WSDL and URL into the shared globals, rebuilds the proxy when
 * they changed and records the service's version text. CheckApp and GetUpdatesAvailable run it
 * first, so every query starts with a fresh version request.
 */
#include "updater_app/core/check/TCheckForUpdate.h"

#include "updater_app/core/base/UpdaterLog.h"
#include "updater_app/core/machine/RegisteredApplication.h"
#include "updater_app/core/service/UpdaterArguments.h"

#include <QDir>

namespace kv::updater {

TCheckForUpdate::TCheckForUpdate(const platform::Platform& platform, ServiceAddresses& globals, ServiceFactory services,
                                 QObject* owner)
    : QObject(owner)
    , m_platform(platform)
    , m_globals(globals)
    , m_services(std::move(services)) {
    setObjectName(QStringLiteral("CheckForUpdate"));
}

TCheckForUpdate::~TCheckForUpdate() = default;

bool TCheckForUpdate::GetConnected() {
    // With both addresses empty there is nothing to connect to; the globals and ServerVersion keep
    // their earlier values.
    if (m_WSDL.isEmpty() && m_URL.isEmpty())
        return false;
    m_globals.defWSDL = m_WSDL;
    m_globals.defURL = m_URL;
    // The proxy reads the description at its first call; one bound to other addresses than
    // the ones just set would ask the wrong service.
    if (!m_service || m_boundTo != m_globals) {
        // Without a factory there is no proxy, and the version request below turns into a failed
        // test.
        m_service = m_services ? m_services(m_globals) : nullptr;
        m_boundTo = m_globals;
    }
    const Result<QString> version =
        m_service ? m_service->GetVersionInfo() : Result<QString>(Error::notFound(QStringLiteral("no service")));
    if (!version) {
        qCInfo(lcUpdater) << "weekly test: no answer from the update service:" << version.error().message;
        // Cleared so that an empty ServerVersion marks a failed test, which WeeklyCheck reads as
        // no answer.
        m_ServerVersion.clear();
        return false;
    }
    m_ServerVersion = *version;
    return true;
}

bool TCheckForUpdate::CheckApp(const QString& key) {
    if (!GetConnected() || key.isEmpty())
        return false;
    // An application whose registry information cannot be read counts as having no updates,
    // without a log entry.
    const Result<QStringList> appInfo = UpdaterArguments::appInfo(m_platform, key, m_ClientID);
    if (!appInfo)
        return false;
    (void)m_XML.load({});
    const Result<QStringList> lines = m_service->GetUpdateInfo(*appInfo, false);
    if (!lines) {
        qCInfo(lcUpdater) << "weekly test: no update information for" << key << lines.error().message;
        return false;
    }
    if (const Result<void> loaded = m_XML.load(*lines); !loaded) {
        qCInfo(lcUpdater) << "weekly test: unreadable update information for" << key << loaded.error().message;
        return false;
    }
    return m_XML.hasUpdates();
}

bool TCheckForUpdate::GetUpdatesAvailable() {
    if (!GetConnected())
        return false;
    // An unreadable registry counts as no updates.
    const Result<QList<RegisteredApplication>> applications = RegisteredApplication::readAll(m_platform);
    if (!applications)
        return false;
    for (const RegisteredApplication& application : *applications) {
        // An application whose folder is gone has been removed without its installer
        // telling us; asking for its updates would offer something nobody can install.
        if (application.apppath.isEmpty() || !QDir(application.apppath).exists())
            continue;
        // Each CheckApp repeats the connection test, so if the service stops answering partway,
        // every later application reads as having no updates.
        if (CheckApp(application.key))
            return true;
    }
    return false;
}

} // namespace kv::updater
