/*
 * Decides whether the wizard may run directly, runs it again elevated, or explains in an error box
 * why rights could not be had. forWizard tries held first, then unavailable, then runElevated, and
 * maps a failed run through reasonOf into a message built by message and shown by tell. Each
 * refusal ends with NoRightsExitCode, while the elevated run's own exit code passes through
 * unchanged.
 */
#include "updater_app/core/machine/AdministratorRights.h"

#include "components/i18n/LanguageDispatcher.h"
#include "platform/Dialogs.h"
#include "platform/Elevation.h"
#include "platform/Platform.h"
#include "platform/RegistryStore.h"
#include "updater_app/core/base/UpdaterLog.h"

namespace kv::updater {

namespace {
// Message parts are joined with carriage returns; the log line replaces them with spaces so it
// stays on one line.
const QChar CR = u'\r';
} // namespace

void AdministratorRights::tell(platform::Platform& platform, Reason reason, const QString& detail) {
    const QString text = message(reason, detail);
    qCWarning(lcUpdater).noquote() << QString(text).replace(CR, u' ');
    platform::DialogRequest box;
    box.kind = platform::DialogKind::Error;
    box.title = QStringLiteral("kvliveupdate");
    box.text = text;
    box.buttons = {platform::DialogButton::Ok};
    box.captions = {{platform::DialogButton::Ok, kv::tr("T_main.MsgDlgOK")}};
    platform.dialogs().ask(box);
}

QString AdministratorRights::message(Reason reason, const QString& detail) {
    QString text = kv::tr("T_main.RightsNeeded") + CR;
    switch (reason) {
    case Reason::NoPkexec:
        text += kv::tr("T_main.RightsNoPkexec");
        break;
    case Reason::NoAuthority:
        text += kv::tr("T_main.RightsNoAuthority");
        break;
    case Reason::Refused:
        text += kv::tr("T_main.RightsRefused");
        break;
    case Reason::Failed:
        text += kv::tr("T_main.RightsFailed");
        break;
    }
    // Two CRs leave a blank line before the system's explanation; an empty detail adds nothing.
    if (!detail.isEmpty())
        text += CR + CR + detail;
    return text;
}

bool AdministratorRights::held(platform::Platform& platform) {
    // Either test alone suffices, so root passes even where the hive is not writable.
    return platform.registry().mayWrite(platform::Hive::LocalMachine) || platform.elevation().isAdministrator();
}

std::optional<AdministratorRights::Reason> AdministratorRights::unavailable(platform::Platform& platform) {
    switch (platform.elevation().availability()) {
    case platform::Elevation::Availability::NoPkexec:
        return Reason::NoPkexec;
    case platform::Elevation::Availability::NoAuthority:
        return Reason::NoAuthority;
    case platform::Elevation::Availability::Available:
        break;
    }
    return std::nullopt;
}

AdministratorRights::Reason AdministratorRights::reasonOf(const Error& error) {
    // NotFound is read as pkexec missing, AccessDenied as the user refusing; any other code is a
    // plain failure.
    switch (error.code) {
    case Error::Code::NotFound:
        return Reason::NoPkexec;
    case Error::Code::AccessDenied:
        return Reason::Refused;
    default:
        return Reason::Failed;
    }
}

std::optional<int> AdministratorRights::forWizard(platform::Platform& platform, const QString& programPath,
                                                  const QStringList& parameters) {
    if (held(platform))
        return std::nullopt;
    if (const std::optional<Reason> reason = unavailable(platform)) {
        tell(platform, *reason);
        return NoRightsExitCode;
    }
    const Result<int> run = platform.elevation().runElevated(programPath, parameters);
    if (run)
        return *run;
    const Reason reason = reasonOf(run.error());
    // For NoPkexec the error's text is not appended as detail.
    tell(platform, reason, reason == Reason::NoPkexec ? QString() : run.error().message);
    return NoRightsExitCode;
}

} // namespace kv::updater
