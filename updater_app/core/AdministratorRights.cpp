/*
 * Decides whether the wizard must run again with administrator rights, and explains in a dialog
 * why it cannot. forWizard gives no value when the machine-wide registry hive is writable or the
 * process is already administrator, so the caller goes on. Otherwise it checks that elevation is
 * available, runs the program elevated, and returns that run's exit code. When elevation is
 * missing or fails, tell logs the message and shows it in an error box, and NoRightsExitCode is
 * returned. message builds the text from a shared heading, one line for the reason and an optional
 * detail.
 */
#include "updater_app/core/AdministratorRights.h"

#include "components/i18n/LanguageDispatcher.h"
#include "platform/Dialogs.h"
#include "platform/Elevation.h"
#include "platform/Platform.h"
#include "platform/RegistryStore.h"
#include "updater_app/core/UpdaterLog.h"

namespace kv::updater {

namespace {
// CR separates the lines of the dialog text.
const QChar CR = u'\r';

void tell(platform::Platform& platform, AdministratorRights::Reason reason, const QString& detail = {}) {
    const QString text = AdministratorRights::message(reason, detail);
    // The copy keeps the CRs in the dialog text, because replace changes its string in place; the
    // log gets the message on one line.
    qCWarning(lcUpdater).noquote() << QString(text).replace(CR, u' ');
    platform::DialogRequest box;
    box.kind = platform::DialogKind::Error;
    box.title = QStringLiteral("kvliveupdate");
    box.text = text;
    box.buttons = {platform::DialogButton::Ok};
    box.captions = {{platform::DialogButton::Ok, kv::tr("T_main.MsgDlgOK")}};
    // Only OK is offered, so the answer is not read.
    platform.dialogs().ask(box);
}
} // namespace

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
    // The detail follows after a blank line: heading, CR, reason, CR, CR, detail.
    if (!detail.isEmpty())
        text += CR + CR + detail;
    return text;
}

std::optional<int> AdministratorRights::forWizard(platform::Platform& platform, const QString& programPath,
                                                  const QStringList& parameters) {
    // Root that still may not write (a read-only system) gains nothing by asking again: it
    // goes on and meets the registry's own error.
    platform::Elevation& elevation = platform.elevation();
    // Either condition means nothing is gained by a relaunch, and no value tells the caller to go
    // on in this process.
    if (platform.registry().mayWrite(platform::Hive::LocalMachine) || elevation.isAdministrator())
        return std::nullopt;

    switch (elevation.availability()) {
    case platform::Elevation::Availability::NoPkexec:
        tell(platform, Reason::NoPkexec);
        return NoRightsExitCode;
    case platform::Elevation::Availability::NoAuthority:
        tell(platform, Reason::NoAuthority);
        return NoRightsExitCode;
    case platform::Elevation::Availability::Available:
        break;
    }
    const Result<int> run = elevation.runElevated(programPath, parameters);
    // A successful run hands back the elevated program's own exit code unchanged.
    if (run)
        return *run;
    switch (run.error().code) {
    // NotFound from the run gets the same message as missing pkexec.
    case Error::Code::NotFound:
        tell(platform, Reason::NoPkexec);
        break;
    case Error::Code::AccessDenied:
        // AccessDenied is shown as a refusal, with the run's error message as the detail.
        tell(platform, Reason::Refused, run.error().message);
        break;
    default:
        tell(platform, Reason::Failed, run.error().message);
        break;
    }
    return NoRightsExitCode;
}

} // namespace kv::updater
