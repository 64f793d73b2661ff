#pragma once

#include "updater_app/gui/tray/TrayWizardHost.h"

#include <QStringList>
#include <QtGlobal>

#include <memory>

class QEventLoop;

namespace kv::platform {
class ElevatedRun;
class Platform;
} // namespace kv::platform

namespace kv::updater {

// The wizard of a tray program without administrator rights. The wizard installs into
// program folders and writes the machine hive, so the tray starts the program again as a
// wizard of its own through the rights path of a wizard started by hand (pkexec and the
// wizard's polkit action), and waits for it with its events flowing: it still answers later
// starts while the wizard runs. The wizard runs as root, out of the tray's reach: the tray
// never ends it, and one that it lets go of finishes by itself.
class ElevatedWizard final : public TrayWizardHost {
    Q_DISABLE_COPY_MOVE(ElevatedWizard)

public:
    // trayParameters: the tray program's parameters, which apply to every wizard it opens.
    ElevatedWizard(platform::Platform& platform, QStringList trayParameters);
    ~ElevatedWizard() override;

    bool isWizardOpen() const override { return m_run != nullptr; }
    // Another process's window is the window system's to raise: the request is left alone.
    void bringWizardToFront() override;
    // Asks for the rights and waits for the wizard's end. When they cannot be had, the user
    // is told why in his language, and the tray goes on.
    void runWizard() override;
    // Lets go of the running wizard; it goes on by itself.
    void closeWizard() override;
    // The install runs in the wizard's own process, which the tray never ends: nothing here
    // has to wait for it.
    bool isInstalling() const override { return false; }

private:
    void ended(const platform::ElevatedRun& run);

    platform::Platform& m_platform;
    QStringList m_trayParameters;
    std::unique_ptr<platform::ElevatedRun> m_run;
    QEventLoop* m_waiting = nullptr;
};

} // namespace kv::updater
