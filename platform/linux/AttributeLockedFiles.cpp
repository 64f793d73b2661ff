#include "platform/linux/AttributeLockedFiles.h"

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
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool locked = false;
    struct statvfs mount {};
    if (::fstatvfs(fd, &mount) == 0 && (mount.f_flag & ST_RDONLY) != 0)
        locked = true;
    int flags = 0;
    if (!locked && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0)
        locked = (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
    ::close(fd);
    return locked;
}

} // namespace kv::platform
