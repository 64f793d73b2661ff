/*
 * Carries out one install run: RunUpdate lists the update information documents marked for update
 * as host rows, and InstallAll walks them row by row through versions, required groups and modules
 * down to one action per module file. Each step returns a Result and the first error unwinds the
 * whole walk. A cancel only sets m_Stopped, which later steps check so they skip their downloads
 * and writes while the walk still reaches its end. Locked targets get their new file beside them,
 * and registerReplacements turns the collected lines into a script registered under RunOnce.
 * UpdateProgress shows m_DoneBytes and pumps messages, which is how a cancel arrives mid-walk.
 */
#include "updater_app/core/install/InstallWalk.h"

#include "components/i18n/LanguageDispatcher.h"
#include "platform/Clock.h"
#include "platform/CodeSignatureCheck.h"
#include "platform/KnownFolders.h"
#include "platform/LockedFiles.h"
#include "platform/Platform.h"
#include "platform/registry/Registry.h"
#include "updater_app/core/base/UpdaterKeys.h"
#include "updater_app/core/install/FreeSpace.h"
#include "updater_app/core/install/InstallHost.h"
#include "updater_app/core/install/InstallProgress.h"
#include "updater_app/core/install/ModuleFileSource.h"
#include "updater_app/core/install/ReplacementScript.h"
#include "updater_app/core/install/SignedProgramRun.h"
#include "updater_app/core/machine/T_dm.h"
#include "updater_app/core/service/Ikvupdater.h"
#include "updater_app/core/updateinfo/UpdateInfoDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace kv::updater {

namespace {

// The script is registered as a value under this key in the local machine hive, named by the
// prefix plus timeStamp(), so runs in different seconds get separate values.
const QString RunOnceKey = QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce");
const QString RunOncePrefix = QStringLiteral("kvupdate_");

// A registry key name that came from the server: one plain name, so the record lands under
// the key it belongs to and nowhere else.
Result<void> checkKeyName(const QString& name, const QString& what) {
    // Refused are empty or whitespace-only names and any backslash or slash; a name such as "x\y"
    // would otherwise reach a deeper key.
    if (name.trimmed().isEmpty() || name.contains(u'\\') || name.contains(u'/'))
        return Error::badFormat(QStringLiteral("The %1 \"%2\" is no valid key name").arg(what, name));
    return {};
}

// Creates every missing parent folder of the target; the target itself is not created.
void createFolderOf(const QString& target) {
    // Not reported by itself: a folder that is still missing fails the file's creation.
    QDir().mkpath(QFileInfo(target).path());
}

} // namespace

// Keeps references only: the platform, dm, service, file source and host must outlive the walk.
InstallWalk::InstallWalk(platform::Platform& platform, T_dm& dm, Ikvupdater& service, ModuleFileSource& files,
                         InstallHost& host)
    : m_platform(platform)
    , m_dm(dm)
    , m_service(service)
    , m_files(files)
    , m_host(host) {
}

// m_Stopped makes every later step skip its work; m_Cancelled is kept apart because RunUpdate also
// sets m_Stopped when a walk ends normally, and the summary must tell the two apart.
void InstallWalk::cancel() {
    m_Stopped = true;
    m_Cancelled = true;
}

// Local time to the second, so names made within the same second share their stamp.
QString InstallWalk::timeStamp() const {
    return m_platform.clock().now().toString(QStringLiteral("yyyyMMddHHmmss"));
}

// Resets every per-run field so the same InstallWalk can run again; total is the byte count the
// progress bar measures against.
Result<InstallSummary> InstallWalk::RunUpdate(qint64 total) {
    m_TotalBytes = total;
    m_DoneBytes = 0;
    m_Stopped = false;
    m_Cancelled = false;
    m_RestartNeeded = false;
    m_SummaryText.clear();
    m_rows.clear();
    // The program folder stays empty here and is set per application in InstallDocument.
    m_folders = {{}, m_dm.WindowsDir(), m_dm.SystemDir(), m_dm.FontsDir()};

    // Documents that fail to load or are not marked are skipped silently; each row keeps its list
    // index so InstallAll reloads the same document.
    const QList<QStringList>& lists = m_dm.UpdateInfoLists();
    for (int i = 0; i < lists.size(); ++i) {
        UpdateInfoDocument document;
        if (!document.load(lists.at(i)) || !document.isMarkedForUpdate())
            continue;
        m_rows.append({document.title(), i});
        m_host.addRow(document.title(), document.aid(), i);
    }

    // Lets the host show the new rows before the first download starts.
    m_host.pumpMessages();
    Result<void> walked = InstallAll();
    // An error ends the run without a summary; only a walk that reached its end, cancelled or not,
    // yields one.
    if (!walked)
        return walked.error();
    // From here stopped() is true whether or not the run was cancelled.
    m_Stopped = true;

    InstallSummary summary;
    summary.cancelled = m_Cancelled;
    summary.restartNeeded = m_RestartNeeded;
    // The heading is IDS_1 after a cancel and IDS_2 otherwise, then a blank line and the per-row
    // lines InstallAll collected.
    summary.text =
        kv::tr(m_Cancelled ? "T_frame_update.IDS_1" : "T_frame_update.IDS_2") + QStringLiteral("\r\r") + m_SummaryText;
    return summary;
}

Result<void> InstallWalk::InstallAll() {
    // Replacement lines collect across all rows and are registered once at the end, or earlier
    // when a row fails.
    m_BatchLines.clear();
    for (int row = 0; row < m_rows.size(); ++row) {
        UpdateInfoDocument document;
        // Unlike in RunUpdate, a document that no longer loads here is an error that ends the
        // walk.
        if (Result<void> loaded = document.load(m_dm.UpdateInfoLists().at(m_rows.at(row).documentIndex)); !loaded)
            return loaded;
        m_host.setRowStatus(row, kv::tr("T_frame_update.IDS_4"));
        m_host.pumpMessages();

        if (Result<void> installed = InstallDocument(document); !installed) {
            // What was replaced beside its target before the error is completed at the next
            // start: the versions recorded so far rely on it.
            if (Result<void> registered = registerReplacements(); !registered)
                return registered;
            Error error = installed.error();
            // The restart note goes into the error as well, since a script registered just above
            // will still run.
            if (m_RestartNeeded)
                error.message += QStringLiteral("\r") + kv::tr("T_frame_update.IDS_9");
            return error;
        }

        const QString& title = m_rows.at(row).title;
        // After a cancel the remaining rows still pass through InstallDocument, whose steps then
        // skip downloads and the version and group writes, and each of them gets the IDS_5 status
        // and IDS_6 line.
        if (m_Stopped) {
            m_host.setRowStatus(row, kv::tr("T_frame_update.IDS_5"));
            m_SummaryText += QStringLiteral("  - ") + title + kv::tr("T_frame_update.IDS_6") + u'\r';
        } else {
            m_host.setRowStatus(row, kv::tr("T_frame_update.IDS_7"));
            m_SummaryText += QStringLiteral("  - ") + title + kv::tr("T_frame_update.IDS_8") + u'\r';
        }
    }
    if (Result<void> registered = registerReplacements(); !registered)
        return registered;
    // The restart note is appended once, after the last row's line.
    if (m_RestartNeeded)
        m_SummaryText += u'\r' + kv::tr("T_frame_update.IDS_9") + u'\r';
    return {};
}

Result<void> InstallWalk::registerReplacements() {
    // No locked target was met, so no script is written and no restart is needed.
    if (m_BatchLines.isEmpty())
        return {};
    // The script goes into the program folder, named updatebatch_ plus the current second in
    // yyyyMMddHHmmss form.
    const QString scriptPath =
        QDir(m_platform.folders().programDir()).filePath(QStringLiteral("updatebatch_%1.sh").arg(timeStamp()));
    if (Result<void> written = ReplacementScript::write(scriptPath, m_BatchLines, kv::tr("T_frame_update.IDS_10"));
        !written)
        return written;
    platform::Registry registry(m_platform, platform::Hive::LocalMachine);
    if (Result<void> opened = registry.openKey(RunOnceKey, true); !opened)
        return opened;
    // The value holds the script path in double quotes; write has already refused paths that
    // contain one.
    if (Result<void> value = registry.writeString(RunOncePrefix + timeStamp(), u'"' + scriptPath + u'"'); !value)
        return value;
    // Clearing the lines keeps a second call, after a later row fails, from registering the same
    // replacements again; m_RestartNeeded makes the summary and errors carry the restart note.
    m_BatchLines.clear();
    m_RestartNeeded = true;
    return {};
}

Result<void> InstallWalk::InstallDocument(const UpdateInfoDocument& document) {
    const QString applicationId = document.clsid();
    // The application id is appended to the machine key path, so it must be a single plain key
    // name.
    if (Result<void> checked = checkKeyName(applicationId, QStringLiteral("application id")); !checked)
        return userFailure(FailureKind::BadUpdateInformation, {document.title()}, checked.error());
    const QString appKeyPath = keys::machineKey + applicationId;
    QString appFolder;
    {
        platform::Registry registry(m_platform, platform::Hive::LocalMachine);
        if (Result<void> opened = registry.openKey(appKeyPath, true); !opened)
            return opened;
        // A missing apppath value gives an empty program folder; the registry object is closed
        // before any version is installed.
        appFolder = registry.readString(keys::apppath).valueOr(QString());
    }
    // Every version id is installed in order with the same groups; the first failing version ends
    // the document.
    for (const QString& versionId : document.versionIds()) {
        m_folders.program = appFolder;
        if (Result<void> installed = InstallVersion({appKeyPath, versionId, document.title()}, document.groups());
            !installed)
            return installed;
    }
    return {};
}

Result<void> InstallWalk::InstallVersion(const Context& context, const GroupList& groups) {
    if (Result<void> processed = ProcessGroups(groups, context); !processed)
        return processed;
    // A stopped version is not recorded, so the version value keeps whatever was written before.
    if (m_Stopped)
        return {};
    platform::Registry registry(m_platform, platform::Hive::LocalMachine);
    if (Result<void> opened = registry.openKey(context.appKeyPath, true); !opened)
        return opened;
    return registry.writeString(keys::version, context.versionId);
}

Result<void> InstallWalk::ProcessGroups(const GroupList& groups, const Context& context) {
    for (const UpdateGroup& group : groups) {
        // The same rule as the selection's: a group is chosen exactly when <required> is "1".
        if (group.isMarkedRequired()) {
            if (Result<void> processed = ProcessModules(group.modules(), context); !processed)
                return processed;
            // Group records are written only after all of the group's modules went through without
            // a stop; the group id is checked only here, after its modules.
            if (!m_Stopped) {
                if (Result<void> checked = checkKeyName(group.clsid(), QStringLiteral("group id")); !checked)
                    return userFailure(FailureKind::BadUpdateInformation, {context.application}, checked.error());
                platform::Registry registry(m_platform, platform::Hive::LocalMachine);
                if (Result<void> opened = registry.openKey(context.appKeyPath + u'\\' + group.clsid(), true); !opened)
                    return opened;
                if (Result<void> title = registry.writeString(keys::title, group.title()); !title)
                    return title;
                if (Result<void> description = registry.writeString(keys::description, group.description());
                    !description)
                    return description;
            }
        }
        // Subgroups are walked whether or not this group is required.
        if (Result<void> nested = ProcessGroups(group.subgroups(), context); !nested)
            return nested;
    }
    return {};
}

Result<void> InstallWalk::ProcessModules(const ModuleList& modules, const Context& context) {
    for (const UpdateModule& module : modules) {
        if (Result<void> processed = ProcessModule(module, context); !processed)
            return processed;
    }
    return {};
}

Result<void> InstallWalk::ProcessModule(const UpdateModule& module, const Context& context) {
    const FailureSubject subject{context.application, module.fileName()};
    // The target is resolved before the action is looked up, so a refused path ends the walk even
    // for a module with no action for this version.
    Result<QString> target = InstallPaths::targetPath(module.destFolder(), module.fileName(), m_folders);
    if (!target)
        return userFailure(FailureKind::PathRefused, subject, target.error());
    const std::optional<ModuleAction> action = module.actionFor(context.versionId);
    // No action for this version: the module is left alone and the bar does not move.
    if (!action)
        return {};
    return ApplyModuleAction(*action, *target, subject);
}

Result<void> InstallWalk::ApplyModuleAction(const ModuleAction& action, const QString& target,
                                            const FailureSubject& subject) {
    // Once stopped, no module does anything, deletes included.
    if (m_Stopped)
        return {};
    const auto bad = [&subject](const Error& error) {
        return userFailure(FailureKind::BadUpdateInformation, {subject.application}, error);
    };
    // An update mode that cannot be read is bad update information and ends the walk.
    Result<UpdateMode> mode = action.updateMode();
    if (!mode)
        return bad(mode.error());
    // Installs the file, with what it may bring at most: its <filesize>, read only where a
    // file is installed; a module without one announces nothing.
    const auto install = [&](bool verifySignature) -> Result<void> {
        Result<qint32> id = action.fid();
        if (!id)
            return bad(id.error());
        Result<qint64> announced = action.hasFileSize() ? action.fileSize() : Result<qint64>(qint64{-1});
        if (!announced)
            return bad(announced.error());
        return InstallFile(*id, target, *announced, verifySignature, subject);
    };
    switch (*mode) {
    // Nothing and Delete return before UpdateProgress, so neither moves the bar.
    case UpdateMode::Nothing:
        return {};
    case UpdateMode::Delete:
        // A failed delete, also of a missing file, is no error.
        QFile::remove(target);
        return {};
    case UpdateMode::Install:
    case UpdateMode::BackupAndInstall:
    case UpdateMode::InstallAndRun: {
        // The folder must exist before the backup and the download write into it.
        createFolderOf(target);
        if (*mode == UpdateMode::BackupAndInstall) {
            if (Result<void> backup = BackupFile(target); !backup)
                return backup;
        }
        // Only InstallAndRun asks for a verified signature, since only that mode starts the file.
        if (Result<void> installed = install(*mode == UpdateMode::InstallAndRun); !installed)
            return installed;
        // After a stop the file may not have arrived, so nothing is started.
        if (*mode == UpdateMode::InstallAndRun && !m_Stopped) {
            // Not started when its signature does not verify; the walk goes on either way.
            (void)runSignedProgram(m_platform.codeSignatures(), m_platform.processRunner(), target);
        }
        break;
    }
    case UpdateMode::InstallWhenMissing:
        createFolderOf(target);
        // An existing file is kept and its announced size counts as done, as if it had been
        // loaded; that size must then be readable.
        if (QFileInfo::exists(target)) {
            Result<qint64> size = action.fileSize();
            if (!size)
                return bad(size.error());
            m_DoneBytes += *size;
        } else if (Result<void> installed = install(false); !installed) {
            return installed;
        }
        break;
    // Any other mode only makes the target's folder.
    default:
        createFolderOf(target);
        break;
    }
    // Example: with m_TotalBytes 2000 and m_DoneBytes 500 the bar is set to 25 percent.
    UpdateProgress();
    return {};
}

Result<void> InstallWalk::InstallFile(qint32 fid, const QString& target, qint64 announcedBytes, bool verifySignature,
                                      const FailureSubject& subject) {
    if (m_Stopped)
        return {};
    // The web service maps the file id to the name the source fetches; a failure there is shown as
    // a server that does not answer.
    Result<QString> fileName = m_service.GetFileNameByID(fid);
    if (!fileName)
        return userFailure(FailureKind::ServerNotAnswering, {subject.application}, fileName.error());

    // A target that cannot be replaced now gets its new file beside it, and the script
    // puts it in place at the next start. Both paths must be fit for the script before
    // anything is loaded.
    const bool locked = QFileInfo::exists(target) && m_platform.lockedFiles().isLocked(target);
    // A locked target gets a sibling named target plus _temp_ plus the current second; otherwise
    // the file goes straight to the target.
    const QString destination = locked ? target + QStringLiteral("_temp_") + timeStamp() : target;
    if (locked) {
        for (const QString& path : {target, destination}) {
            if (Result<void> checked = ReplacementScript::checkPath(path); !checked)
                return userFailure(FailureKind::PathRefused, subject, checked.error());
        }
    }

    // A failure that the checks below already put in the user's words.
    std::optional<Error> told;
    ModuleFileRequest request;
    request.fileName = *fileName;
    request.path = destination;
    request.announcedBytes = announcedBytes;
    // Progress counts from 0 for each file, so only the growth since the last call is added:
    // reports of 300 then 800 bytes add 300 and then 500 to m_DoneBytes.
    m_CurrentDownloadBytes = 0;
    request.progress = [this](qint64 received) {
        m_DoneBytes += received - m_CurrentDownloadBytes;
        m_CurrentDownloadBytes = received;
        UpdateProgress();
        // UpdateProgress pumps messages, so a cancel clicked during the transfer lands here and
        // answering false stops the fetch.
        return !m_Stopped;
    };
    // Free space is checked in the destination's folder; on a shortage the message carries the
    // needed and free bytes, and told keeps it for the caller below.
    request.room = [&told, &subject, folder = QFileInfo(destination).absolutePath()](qint64 bytes) -> Result<void> {
        Result<void> fits = FreeSpace::ensure(folder, bytes);
        if (!fits) {
            FailureSubject shortage = subject;
            shortage.neededBytes = bytes;
            shortage.freeBytes = FreeSpace::bytesFree(folder);
            told = userFailure(FailureKind::NoSpace, shortage, fits.error());
            return *told;
        }
        return {};
    };
    if (verifySignature) {
        // The new program replaces the old one only when it verifies, so an unsigned or
        // tampered download never takes its place.
        request.acceptance = [this, &told, &subject](const QString& completedFile) -> Result<void> {
            Result<platform::VerifiedProgram> verified = m_platform.codeSignatures().verify(completedFile);
            if (!verified) {
                told = userFailure(FailureKind::SignatureNotVerified, subject, verified.error());
                return *told;
            }
            return {};
        };
    }
    // The source writes to destination, which is the target itself unless the target is locked.
    Result<void> fetched = m_files.fetch(request);
    if (!fetched) {
        // A confirmed cancel interrupts the transfer; the walk then just unwinds.
        if (m_Stopped && fetched.error().code == Error::Code::Cancelled)
            return {};
        // told wins over the fetch's own error because it already names the cause in the user's
        // words.
        if (told)
            return *told;
        // A name the download refuses (from the web service or inside an archive) is a
        // refused path; anything else kept the file from arriving whole.
        return userFailure(fetched.error().code == Error::Code::AccessDenied ? FailureKind::PathRefused
                                                                             : FailureKind::DownloadFailed,
                           subject, fetched.error());
    }
    // A fetch that reports success yet left no file is still a failed download.
    if (!QFileInfo::exists(destination))
        return userFailure(FailureKind::DownloadFailed, subject,
                           Error::io(QStringLiteral("%1 is not in place after its download").arg(destination)));
    // A locked target's replacement is queued only when the walk is not stopped; the result is
    // success either way.
    if (locked && !m_Stopped) {
        // The script copies the replacement over the target: it must carry the target's
        // mode, so a program stays a program.
        QFile::setPermissions(destination, QFileInfo(target).permissions());
        m_BatchLines += ReplacementScript::linesFor(target, destination);
    }
    return {};
}

Result<void> InstallWalk::BackupFile(const QString& target) {
    // A missing target has nothing to lose, so it gets no backup.
    if (!QFileInfo::exists(target))
        return {};
    const QString backup = target + QStringLiteral(".bak_") + timeStamp();
    // QFile::copy does not overwrite, so a backup left under the same second's name is removed
    // first.
    QFile::remove(backup);
    // The file is overwritten right after: without its copy the user would lose it.
    if (!QFile::copy(target, backup))
        return Error::io(QStringLiteral("The backup copy %1 cannot be made").arg(backup));
    return {};
}

void InstallWalk::UpdateProgress() {
    // A total of 0 or less leaves the bar where it is; pumping messages keeps the window alive and
    // lets a cancel set m_Stopped between steps.
    m_host.showProgress(progressPercent(m_DoneBytes, m_TotalBytes), progressLabel(m_DoneBytes, m_TotalBytes));
    m_host.pumpMessages();
}

} // namespace kv::updater
