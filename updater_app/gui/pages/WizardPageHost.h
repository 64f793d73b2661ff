#pragma once

#include "platform/Result.h"

#include <QString>

#include <functional>

class QAction;
class QObject;
class QPushButton;
class QWidget;

namespace kv {
class LanguageDispatcher;
}

namespace kv::platform {
class Platform;
}

namespace kv::updater {

class MachineStateWriter;
class T_dm;
class T_frame_summary;

// What a page of the update wizard reaches of the wizard form. The pages lie stacked in
// panMain, each over the one before; every page binds Continue and Abort to its own handlers
// when it starts, and a binding replaces the one of the page underneath. The wizard releases
// its pages when it goes, so a page never outlives it.
class WizardPageHost {
public:
    virtual ~WizardPageHost() = default;

    virtual platform::Platform& platform() const = 0;
    virtual T_dm& dm() const = 0;
    // The data module's language dispatcher, to which every page attaches its texts.
    virtual LanguageDispatcher& dispatcher() const = 0;
    // The machine writes of this process (the connection's fresh configuration copy).
    virtual MachineStateWriter& writer() const = 0;

    // The page area: a new page is created with it as parent and handed to placePage.
    virtual QWidget* panMain() const = 0;
    virtual QPushButton* bbtnContinue() const = 0;
    virtual QPushButton* bbtnAbort() const = 0;
    // The language submenu (the selection page disables it).
    virtual QAction* menuSprache() const = 0;
    // /debug-allupdates of this preparation: the first page asks the web service for all
    // updates, also for what is installed.
    virtual bool debugAllUpdates() const = 0;

    // Binds a click of Continue (Abort) to `handler`, run with `page` as context; the binding
    // of the page before is dropped. A page that goes takes its binding with it.
    virtual void bindContinue(QObject* page, std::function<void()> handler) = 0;
    virtual void bindAbort(QObject* page, std::function<void()> handler) = 0;

    // Shows a page that was created in panMain over every earlier page, filling the area.
    virtual void placePage(QWidget* page) = 0;

    // Closes the wizard: ends the program when it is the main form, ends the dialog when the
    // tray program opened it. Also takes effect when asked while the first page is still
    // starting, before a modal loop runs.
    virtual void closeWizard() = 0;
    // True once closeWizard ran: a page that waits in a loop of its own leaves it.
    virtual bool closeRequested() const = 0;

    // The first page's hand-over: creates the selection page T_frame_listupdates in panMain
    // and runs its ShowSelection over dm().UpdateInfoLists(). An error (a document that is not
    // well-formed, a size that is not a number, ...) comes back for the first page to show.
    virtual Result<void> ShowSelection() = 0;

    // Opens the last page: creates T_frame_summary in panMain with RestartNeeded set as given
    // and runs its ShowSummary(text). Abort becomes Close, Continue is disabled. The page is
    // returned for callers that set its header (lblHeader) afterwards.
    virtual T_frame_summary& ShowSummary(const QString& text, bool restartNeeded) = 0;
};

} // namespace kv::updater
