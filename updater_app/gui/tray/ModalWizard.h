#pragma once

#include "updater_app/gui/tray/TrayWizardHost.h"

#include <QPointer>
#include <QtGlobal>

namespace kv::platform {
class Platform;
}

namespace kv::updater {

class MachineStateWriter;
class T_dm;
class T_main;

// The program's one wizard as the tray form reaches it, in this process. A tray program with
// administrator rights makes a new T_main for every opening, prepares it as opened from the
// tray and runs it modally until it closes (an ordinary user's tray opens an ElevatedWizard
// instead); the wizard program hands over the T_main it started with, and a later start only
// brings that one forward.
class ModalWizard final : public TrayWizardHost {
    Q_DISABLE_COPY_MOVE(ModalWizard)

public:
    ModalWizard(platform::Platform& platform, T_dm& dm, MachineStateWriter& writer);
    ~ModalWizard() override;

    // The wizard program's own wizard.
    void adopt(T_main& wizard) { m_current = &wizard; }

    bool isWizardOpen() const override;
    void bringWizardToFront() override;
    void runWizard() override;
    void closeWizard() override;
    bool isInstalling() const override;

private:
    platform::Platform& m_platform;
    T_dm& m_dm;
    MachineStateWriter& m_writer;
    QPointer<T_main> m_current;
    bool m_closeRequested = false;
};

} // namespace kv::updater
