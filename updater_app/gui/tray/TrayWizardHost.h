#pragma once

namespace kv::updater {

// How the tray form reaches the update wizard. There is one wizard per program at a time:
// the tray opens it and waits for it, and a request while one is open only brings that one
// forward, where that can be done.
class TrayWizardHost {
public:
    virtual ~TrayWizardHost() = default;

    virtual bool isWizardOpen() const = 0;
    virtual void bringWizardToFront() = 0;
    // A new wizard, prepared as opened from the tray and shown modally: returns once it has
    // closed and is gone, or once the tray let go of it.
    virtual void runWizard() = 0;
    // Asks the open wizard to close, or lets go of one that the tray cannot close; its run
    // then returns.
    virtual void closeWizard() = 0;
    // The open wizard is installing: it must not be closed now.
    virtual bool isInstalling() const = 0;
};

} // namespace kv::updater
