/*
 * Creates, shares and maps memory-file blocks. A sender creates a block, maps it writable to fill
 * it, seals it against size changes and passes on a duplicated descriptor. A receiver maps it only
 * through SealedView, which refuses a block that is not a regular file, is empty or lacks the
 * shrink seal. SealedView unmaps the block when it is destroyed.
 */
#include "platform/linux/MemoryBlock.h"

#include <fcntl.h>
#include <limits>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::platform::MemoryBlock {

UniqueFd create(quint32 size) {
    UniqueFd fd(::memfd_create("kv-shared-block", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!fd.valid() || ::ftruncate(fd.get(), static_cast<off_t>(size)) != 0)
        return {};
    return fd;
}

UniqueFd duplicate(int block) {
    return UniqueFd(::fcntl(block, F_DUPFD_CLOEXEC, 0));
}

bool seal(int block) {
    const int seals = ::fcntl(block, F_GET_SEALS);
    if (seals < 0)
        return false;
    // A block that already carries the shrink seal counts as sealed, so a second call succeeds
    // instead of failing on the F_SEAL_SEAL added by the first.
    if ((seals & F_SEAL_SHRINK) != 0)
        return true;
    return ::fcntl(block, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) == 0;
}

uchar* mapWritable(int block, std::size_t& length) {
    struct stat info {};
    if (::fstat(block, &info) != 0 || info.st_size <= 0 || info.st_size > std::numeric_limits<quint32>::max())
        return nullptr;
    const auto size = static_cast<std::size_t>(info.st_size);
    void* view = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, block, 0);
    if (view == MAP_FAILED)
        return nullptr;
    // length is written only on success; the quint32 limit above matches the largest block create
    // can make.
    length = size;
    return static_cast<uchar*>(view);
}

bool unmap(uchar* view, std::size_t length) {
    return ::munmap(view, length) == 0;
}

SealedView::SealedView(int block) {
    struct stat info {};
    if (::fstat(block, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        info.st_size > std::numeric_limits<qint64>::max() / 2)
        return;
    const int seals = ::fcntl(block, F_GET_SEALS);
    if (seals < 0 || (seals & F_SEAL_SHRINK) == 0)
        return;
    const auto length = static_cast<std::size_t>(info.st_size);
    void* view = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, block, 0);
    if (view == MAP_FAILED)
        return;
    m_view = static_cast<const uchar*>(view);
    m_length = length;
}

SealedView::~SealedView() {
    if (m_view)
        ::munmap(const_cast<uchar*>(m_view), m_length);
}

QByteArrayView SealedView::bytes() const {
    return QByteArrayView(m_view, static_cast<qsizetype>(m_length));
}

} // namespace kv::platform::MemoryBlock
