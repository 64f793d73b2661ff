#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kv::platform {
class Platform;
}

namespace kv::updater {

// The wizard installs into program folders and writes the machine hive, so it runs with
// administrator rights. Started by an ordinary user, it runs itself again through polkit's
// action for the updater, and this process only waits for that run; when the rights cannot
// be had, it says why and ends before anything is written.
class AdministratorRights final {
public:
    // The exit code when the rights could not be had: "permission denied" of sysexits, kept
    // apart from the 0 and 1 that /uninstallable answers.
    static constexpr int NoRightsExitCode = 77;

    // This process may do the wizard's work itself: it may write the machine hive, or it is
    // root (root on a read-only system gains nothing by asking, and meets the registry's own
    // error instead).
    static bool held(platform::Platform& platform);

    // Empty when this process may go on as the wizard itself. Otherwise the exit code it ends
    // with: that of the elevated run, or NoRightsExitCode after the message.
    static std::optional<int> forWizard(platform::Platform& platform, const QString& programPath,
                                        const QStringList& parameters);

    // The message of why the rights could not be had, in the active language, with the
    // system's own explanation appended when there is one.
    enum class Reason { NoPkexec, NoAuthority, Refused, Failed };
    static QString message(Reason reason, const QString& detail = {});

    // Why the rights cannot even be asked for on this machine; empty when they can.
    static std::optional<Reason> unavailable(platform::Platform& platform);
    // Why a request for them failed.
    static Reason reasonOf(const Error& error);
    // The message in an error box, and in the log.
    static void tell(platform::Platform& platform, Reason reason, const QString& detail = {});
};

} // namespace kv::updater
