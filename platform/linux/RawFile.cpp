#include "platform/linux/RawFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kv::platform::rawfile {

namespace {
// Reads from offset 0 until the buffer is full or the file ends; sysfs attributes arrive
// in one read, procfs tables may need several.
long readFrom0(int fd, char* buffer, std::size_t capacity) {
    std::size_t total = 0;
    while (total < capacity) {
        const ssize_t got = ::pread(fd, buffer + total, capacity - total, static_cast<off_t>(total));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        total += static_cast<std::size_t>(got);
    }
    return static_cast<long>(total);
}

UniqueFd openReadOnly(const char* path) {
    int fd;
    do {
        fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    return UniqueFd(fd);
}
} // namespace

long readSmall(const char* path, char* buffer, std::size_t capacity) {
    KernelFile file;
    if (!file.open(path))
        return -1;
    return file.read(buffer, capacity);
}

bool joinPath(char* buffer, std::size_t capacity, const char* a, const char* b, const char* c, const char* d) {
    std::size_t used = 0;
    for (const char* part : {a, b, c, d}) {
        const std::size_t length = std::strlen(part);
        if (used + length >= capacity)
            return false;
        std::memcpy(buffer + used, part, length);
        used += length;
    }
    buffer[used] = '\0';
    return true;
}

bool KernelFile::open(const char* path) {
    m_fd = openReadOnly(path);
    return m_fd.valid();
}

long KernelFile::read(char* buffer, std::size_t capacity) const {
    if (capacity == 0 || !m_fd.valid())
        return -1;
    const long got = readFrom0(m_fd.get(), buffer, capacity - 1);
    buffer[got < 0 ? 0 : got] = '\0';
    return got;
}

long KernelFile::readAll(std::vector<char>& buffer) const {
    if (!m_fd.valid())
        return -1;
    if (buffer.size() < 4096)
        buffer.resize(4096);
    for (;;) {
        const long got = readFrom0(m_fd.get(), buffer.data(), buffer.size() - 1);
        if (got < 0)
            return -1;
        if (static_cast<std::size_t>(got) < buffer.size() - 1) {
            buffer[static_cast<std::size_t>(got)] = '\0';
            return got;
        }
        // procfs builds the text anew on every read from the start, so a file that filled
        // the buffer is read again from the start with more room rather than continued.
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace kv::platform::rawfile
