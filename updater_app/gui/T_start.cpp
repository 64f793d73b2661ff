/*
 * Builds the hidden tray form. The constructor connects the forwarding of later command lines and
 * then claims the instance name. FormCreate later creates the tray's configuration loader and
 * records whether its check passed. InitTray reads the client id and writes the stored language
 * back, logging failures instead of stopping.
 */
#include "updater_app/gui/T_start.h"

#include "platform/Platform.h"
#include "updater_app/core/T_dm.h"
#include "updater_app/core/TrayConfigLoader.h"
#include "updater_app/core/UpdaterGlobals.h"
#include "updater_app/core/UpdaterLog.h"

namespace kv::updater {

const QString T_start::InstanceName = QStringLiteral("kvupdate");

T_start::T_start(platform::Platform& platform, const QStringList& parameters, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint)
    , m_platform(platform) {
    setObjectName(QStringLiteral("T_start"));
    setFixedHeight(0);
    platform::SingleInstance& oneInstance = platform.singleInstance();
    // Connected before the claim, so the forwarding is in place from the moment this process holds
    // the name.
    connect(&oneInstance, &platform::SingleInstance::argumentsReceived, this, [this](const QStringList& commandLine) {
        qCInfo(lcUpdater).noquote() << "command line of a later start:" << commandLine.join(u' ');
        Q_EMIT oneInstanceCmdLineReceived(commandLine);
    });
    m_claim = oneInstance.claim(InstanceName, parameters);
    if (m_claim == platform::SingleInstance::Claim::Unanswered)
        qCWarning(lcUpdater) << "another instance runs but did not take the command line";
}

T_start::~T_start() = default;

void T_start::FormCreate(MachineStateWriter& writer) {
    m_loader = std::make_unique<TrayConfigLoader>(writer, m_platform.internetState(), AppDir, m_addresses);
    m_configLoaded = CheckConfig();
}

bool T_start::CheckConfig() {
    // False while FormCreate has not yet made the loader.
    return m_loader && m_loader->CheckConfig();
}

void T_start::InitTray(T_dm& dm) {
    if (const Result<QString> id = dm.GetClientID(); !id)
        qCWarning(lcUpdater) << "no client id:" << id.error().message;
    // Stores again the language just read; a failure here, like a missing client id, only leaves a
    // warning and the start goes on.
    if (const Result<void> stored = dm.SetLanguage(dm.GetLanguage()); !stored)
        qCWarning(lcUpdater) << "the language is not stored:" << stored.error().message;
}

} // namespace kv::updater
