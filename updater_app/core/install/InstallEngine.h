#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace kv::platform {
class Platform;
}

namespace kv::updater {

class Ikvupdater;
class InstallHost;
class InstallWalk;
class ModuleFileSource;
class T_dm;

// What a finished run hands to the summary page.
struct InstallSummary {
    bool cancelled = false;     // the user confirmed the cancel (the header is IDS_1)
    bool restartNeeded = false; // a replacement script waits for the next start
    QString text;               // IDS_1 or IDS_2, two carriage returns, then SummaryText
};

// The install run of the wizard's install page, without the page's widgets: it works
// through the update-information documents whose <update> reads "1", application by
// application, version by version, group by group, module by module; puts each module's
// file in place as its update mode says; records the installed groups and versions in the
// machine-wide registry; and reports through the InstallHost.
//
// Paths in the documents come from the server and are checked before anything is written
// (see InstallPaths). A new file replaces its target with one rename once it is complete
// (and, for mode 5, its signature verified), so a failed or cancelled download leaves the
// old file whole. A target that cannot be replaced now (platform::LockedFiles) gets
// its new file beside it under a replacement name and a shell script that puts it in
// place at the next start of the system, registered as a machine-wide RunOnce value.
//
// Runs on the main thread. The host's pumpMessages lets the Abort button reach cancel().
class InstallEngine final {
    Q_DISABLE_COPY_MOVE(InstallEngine)

public:
    InstallEngine(platform::Platform& platform, T_dm& dm, Ikvupdater& service, ModuleFileSource& files,
                  InstallHost& host);
    ~InstallEngine();

    // RunUpdate: adds the rows, walks them and gives the summary. total is the size the
    // selection expects the run to load. An error ends the run where it happened: the
    // current row keeps IDS_4, files and group records made so far stay, the version being
    // processed is not recorded, and replacements collected so far are still registered
    // (restartNeeded() tells; the error's message then ends with the IDS_9 line).
    Result<InstallSummary> RunUpdate(qint64 total);

    // AbortClick after the user said Yes to IDS_3: the walk does nothing more from its next
    // test on, and a running download stops.
    void cancel();
    bool isStopped() const;
    bool isCancelled() const;
    bool restartNeeded() const;

    qint64 TotalBytes() const;
    qint64 DoneBytes() const;

private:
    std::unique_ptr<InstallWalk> m_walk;
};

} // namespace kv::updater
