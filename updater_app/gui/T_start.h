#pragma once

#include "platform/SingleInstance.h"
#include "updater_app/core/ServiceAddresses.h"

#include <QStringList>
#include <QWidget>

#include <memory>

namespace kv::platform {
class Platform;
}

namespace kv::updater {

class MachineStateWriter;
class T_dm;
class TrayConfigLoader;

// The tray form. In both modes its creation runs the single-instance check of its
// component oneInstance: a later start hands its command line over and ends, and this
// process announces what it received (oneInstanceCmdLineReceived). It holds the tray's own
// configuration loader. The form itself is never seen: its height is 0.
class T_start final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(T_start)

public:
    // The name under which the running instance answers later starts of the session.
    static const QString InstanceName;

    // Runs the single-instance check with this process's parameters.
    T_start(platform::Platform& platform, const QStringList& parameters, QWidget* parent = nullptr);
    ~T_start() override;

    // Another instance runs: it took the command line (or did not answer) and this process
    // ends at once, without any further step.
    bool anotherInstanceRuns() const { return m_claim != platform::SingleInstance::Claim::First; }
    platform::SingleInstance::Claim claim() const { return m_claim; }

    // The rest of the form's creation, once the machine writes are settled: loads the
    // configuration through the tray's loader (CheckConfig); its result is not used here.
    void FormCreate(MachineStateWriter& writer);
    bool CheckConfig();
    // The addresses the tray's loader parsed; valid when CheckConfig succeeded.
    const ServiceAddresses& addresses() const { return m_addresses; }
    bool configLoaded() const { return m_configLoaded; }

    // The tray program's start once the data module exists: the client id, then the stored
    // language.
    void InitTray(T_dm& dm);

Q_SIGNALS:
    // A later start's parameters, the first item being its first parameter.
    void oneInstanceCmdLineReceived(const QStringList& commandLine);

private:
    platform::Platform& m_platform;
    platform::SingleInstance::Claim m_claim;
    ServiceAddresses m_addresses;
    std::unique_ptr<TrayConfigLoader> m_loader;
    bool m_configLoaded = false;
};

} // namespace kv::updater
