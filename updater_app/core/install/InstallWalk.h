#pragma once

#include "platform/Result.h"
#include "updater_app/core/install/InstallEngine.h"
#include "updater_app/core/install/InstallFailure.h"
#include "updater_app/core/install/InstallPaths.h"
#include "updater_app/core/updateinfo/UpdateGroup.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kv::platform {
class Platform;
class Registry;
} // namespace kv::platform

namespace kv::updater {

class Ikvupdater;
class InstallHost;
class ModuleAction;
class ModuleFileSource;
class T_dm;
class UpdateInfoDocument;
class UpdateModule;

// The state and the steps of one install run (InstallEngine's inside). Every step returns
// a Result; the first error ends the run.
class InstallWalk final {
    Q_DISABLE_COPY_MOVE(InstallWalk)

public:
    InstallWalk(platform::Platform& platform, T_dm& dm, Ikvupdater& service, ModuleFileSource& files,
                InstallHost& host);

    Result<InstallSummary> RunUpdate(qint64 total);
    void cancel();

    bool stopped() const { return m_Stopped; }
    bool cancelled() const { return m_Cancelled; }
    bool restartNeeded() const { return m_RestartNeeded; }
    qint64 totalBytes() const { return m_TotalBytes; }
    qint64 doneBytes() const { return m_DoneBytes; }

private:
    struct Row {
        QString title;
        int documentIndex = 0;
    };
    // The walk context of one version of one application.
    struct Context {
        QString appKeyPath;
        QString versionId;
        QString application; // the title, which the user's messages name
    };

    Result<void> InstallAll();
    Result<void> InstallDocument(const UpdateInfoDocument& document);
    Result<void> InstallVersion(const Context& context, const GroupList& groups);
    Result<void> ProcessGroups(const GroupList& groups, const Context& context);
    Result<void> ProcessModules(const ModuleList& modules, const Context& context);
    Result<void> ProcessModule(const UpdateModule& module, const Context& context);
    Result<void> ApplyModuleAction(const ModuleAction& action, const QString& target, const FailureSubject& subject);
    Result<void> InstallFile(qint32 fid, const QString& target, qint64 announcedBytes, bool verifySignature,
                             const FailureSubject& subject);
    Result<void> BackupFile(const QString& target);
    // Writes the script and its RunOnce value when replacements were collected.
    Result<void> registerReplacements();
    void UpdateProgress();
    QString timeStamp() const;

    platform::Platform& m_platform;
    T_dm& m_dm;
    Ikvupdater& m_service;
    ModuleFileSource& m_files;
    InstallHost& m_host;

    QList<Row> m_rows;
    QStringList m_BatchLines;
    MacroFolders m_folders;
    qint64 m_TotalBytes = 0;
    qint64 m_DoneBytes = 0;
    qint64 m_CurrentDownloadBytes = 0;
    bool m_Stopped = false;
    bool m_Cancelled = false;
    bool m_RestartNeeded = false;
    QString m_SummaryText;
};

} // namespace kv::updater
