/*
 * Replaces a file's whole content by writing it to a hidden temporary file beside the target and
 * renaming that over the target, so the target holds either the old or the new content. The
 * constructor fixes the target, temporary and folder names once; replace() can then run any number
 * of times. With Durability::Synced the data is synced before the rename and the folder after it,
 * so the new name also lasts.
 */
#include "platform/ReplacedFile.h"

#include "platform/AtomicFile.h"
#include "platform/UniqueFd.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kv::platform {

ReplacedFile::ReplacedFile(const QString& path)
    : m_path(path)
    , m_native(QFile::encodeName(path)) {
    const QFileInfo info(path);
    // Hidden, and named by the process: two processes never write into one temporary file.
    m_temporary = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                    QStringLiteral(".tmp-") + QString::number(QCoreApplication::applicationPid()));
    m_folder = QFile::encodeName(info.absolutePath());
}

Result<void> ReplacedFile::replace(QByteArrayView content, Durability durability) const {
    // O_NOFOLLOW: a link left at the temporary name is refused, not written through.
    UniqueFd file(::open(m_temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.valid())
        return systemError(errno, QStringLiteral("cannot create ") + QFile::decodeName(m_temporary));
    // Every failure after the temporary file exists removes it, leaving the target as it was.
    const auto fail = [this](int error, const char* what) {
        ::unlink(m_temporary.constData());
        return systemError(error, QLatin1String(what) + m_path);
    };
    const char* data = content.data();
    qsizetype left = content.size();
    // Loops over short writes and retries on EINTR until every byte is written.
    while (left > 0) {
        const ssize_t written = ::write(file.get(), data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno, "cannot write ");
        }
        data += written;
        left -= written;
    }
    if (durability == Durability::Synced && ::fsync(file.get()) != 0)
        return fail(errno, "cannot sync ");
    if (!file.reset())
        return fail(errno, "cannot write ");
    if (::rename(m_temporary.constData(), m_native.constData()) != 0)
        return fail(errno, "cannot replace ");
    // The rename has already taken effect here, so a folder that cannot be opened or synced is not
    // reported.
    if (durability == Durability::Synced) {
        const UniqueFd folder(::open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.valid())
            ::fsync(folder.get());
    }
    return {};
}

} // namespace kv::platform
