#pragma once

#include "platform/Result.h"

#include <QByteArrayView>
#include <QString>

#include <sys/types.h>

// File operations the stores share: replacing a file so that no reader ever sees it half
// written, and knowing beforehand whether this process may do that in a folder.
namespace kv::platform {

// An error for a failed system call, with the code callers branch on: AccessDenied for
// permissions and read-only file systems, NotFound for missing files, Io otherwise.
Error systemError(int errorNumber, const QString& what);

// Creates the folder and its missing parents, each new one with exactly this mode.
Result<void> makeFolders(const QString& folder, mode_t mode);

// Puts data at path as one step: a temporary file in the same folder is written, synced
// and given the mode, then renamed over path, and the folder is synced. A reader sees
// the old or the new content, and a crash leaves one of them, never a mix.
Result<void> replaceFileAtomically(const QString& path, QByteArrayView data, mode_t mode);

// Creates path with data and the mode, synced, never over anything that exists there (nor
// through a link): false when the name is taken, and nothing is left of a failed write.
Result<bool> createNewFile(const QString& path, QByteArrayView data, mode_t mode);

// Whether this process may create and rename files in the folder, or create the folder
// where it is missing (judged by the nearest folder that exists).
bool mayCreateFilesIn(const QString& folder);

} // namespace kv::platform
