#pragma once

namespace kv::updater {

// How the tray form reaches the update wizard. There is one wizard per program at a time:
// the tray opens it modally, and a request while one is open only brings that one forward.
class TrayWizardHost {
public:
    virtual ~TrayWizardHost() = default;

    virtual bool isWizardOpen() const = 0;
    virtual void bringWizardToFront() = 0;
    // A new wizard, prepared as opened from the tray and shown modally: returns once it has
    // closed and is gone.
    virtual void runWizard() = 0;
    // Asks the open wizard to close; its modal run then returns.
    virtual void closeWizard() = 0;
    // The open wizard is installing: it must not be closed now.
    virtual bool isInstalling() const = 0;
};

} // namespace kv::updater
