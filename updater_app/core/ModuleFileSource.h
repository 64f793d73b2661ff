#pragma once

#include "platform/Result.h"

#include <QString>

#include <functional>

namespace kv::updater {

// Where the install engine gets one module file from: the download server in the program
// (DownloadAndExtract), something local in tests. The engine names a fresh path beside the
// target; the source puts the complete file there or leaves nothing behind.
class ModuleFileSource {
public:
    // Running byte count of the file being fetched (from 0 for every file). Answering false
    // cancels: the fetch then ends with an error of code Cancelled.
    using Progress = std::function<bool(qint64 received)>;
    // Called on the complete file before it is put at the path; an error refuses it.
    using Acceptance = std::function<Result<void>(const QString& completedFile)>;

    virtual ~ModuleFileSource() = default;
    virtual Result<void> fetch(const QString& fileName, const QString& path, const Progress& progress,
                               const Acceptance& acceptance) = 0;
};

} // namespace kv::updater
