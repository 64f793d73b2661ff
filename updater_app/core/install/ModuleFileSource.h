#pragma once

#include "platform/Result.h"

#include <QString>

#include <functional>

namespace kv::updater {

// One module file to fetch, and what the install engine asks of it on the way.
struct ModuleFileRequest {
    // Running byte count of the file being fetched (from 0 for every file). Answering false
    // cancels: the fetch then ends with an error of code Cancelled.
    using Progress = std::function<bool(qint64 received)>;
    // Called on the complete file before it is put at the path; an error refuses it.
    using Acceptance = std::function<Result<void>(const QString& completedFile)>;
    // Asked before bytes that must fit beside the path are written: the download (its
    // announced size, or the size the server sends when none was announced) and an
    // archive's unpacked file. An error refuses; nothing more is written.
    using Room = std::function<Result<void>(qint64 bytes)>;

    QString fileName;           // as the web service named it
    QString path;               // where the complete file goes
    qint64 announcedBytes = -1; // the update information's filesize; -1 when it gives none
    Progress progress;
    Acceptance acceptance;
    Room room;
};

// Where the install engine gets one module file from: the download server in the program
// (DownloadAndExtract), something local in tests. The engine names a fresh path beside the
// target; the source puts the complete file there or leaves nothing behind. A source never
// takes more than the announced bytes: a server that sends more is refused.
class ModuleFileSource {
public:
    virtual ~ModuleFileSource() = default;
    virtual Result<void> fetch(const ModuleFileRequest& request) = 0;
};

} // namespace kv::updater
