#pragma once

#include "platform/UniqueFd.h"

#include <cstddef>
#include <vector>

// Small reads of kernel files (procfs, sysfs) into caller-owned buffers. The counter reads
// these once a second, so they go straight to the system calls without any allocation.
namespace kv::platform::rawfile {

// Reads up to capacity - 1 bytes of the file at path and terminates them with a zero byte.
// The number of bytes read, or -1 when the file cannot be opened or read.
long readSmall(const char* path, char* buffer, std::size_t capacity);

// Joins the parts into buffer (zero-terminated); false when they do not fit.
bool joinPath(char* buffer, std::size_t capacity, const char* a, const char* b, const char* c = "", const char* d = "");

// A kernel file kept open and read again from its start whenever it is asked: procfs and
// sysfs produce the text anew on every read from offset 0, and one read costs a fraction
// of an open, a read and a close.
class KernelFile final {
public:
    KernelFile() = default;
    ~KernelFile() = default;
    KernelFile(KernelFile&& other) noexcept = default;
    KernelFile& operator=(KernelFile&& other) noexcept = default;
    KernelFile(const KernelFile&) = delete;
    KernelFile& operator=(const KernelFile&) = delete;

    bool open(const char* path);
    void close() { m_fd.reset(); }
    bool isOpen() const { return m_fd.valid(); }

    // Like readSmall, from the start of the file.
    long read(char* buffer, std::size_t capacity) const;
    // The whole file, zero-terminated; buffer grows only when the file no longer fits.
    long readAll(std::vector<char>& buffer) const;

private:
    UniqueFd m_fd;
};

} // namespace kv::platform::rawfile
