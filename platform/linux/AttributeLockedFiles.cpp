#include "platform/linux/AttributeLockedFiles.h"

#include "platform/UniqueFd.h"

#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace kv::platform {

bool AttributeLockedFiles::isLocked(const QString& path) const {
    const QByteArray name = QFile::encodeName(path);
    // O_NOFOLLOW: the caller refuses links on the way; a link here is not our target.
    const UniqueFd file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!file.valid())
        return false;
    struct statvfs mount {};
    if (::fstatvfs(file.get(), &mount) == 0 && (mount.f_flag & ST_RDONLY) != 0)
        return true;
    int flags = 0;
    return ::ioctl(file.get(), FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
}

} // namespace kv::platform
