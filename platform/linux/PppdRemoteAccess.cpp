/*
 * Each query scans the run folder with getdents64 for ppp-<entry>.pid files and reads each file's
 * process id. A match is kept only when /proc names that process pppd, and it is filed, sorted by
 * entry, into a fixed array of at most maxListed records, while m_count counts every match. The
 * query reports whether the count or the kept records differ from the previous query. entryName
 * and handle index that sorted array. connectStatus looks a handle up there and rereads the pid
 * file and the interface's sysfs flags each time, so it follows a connection between queries.
 */
#include "platform/linux/PppdRemoteAccess.h"

#include "platform/SysPaths.h"
#include "platform/UniqueFd.h"
#include "platform/linux/RawFile.h"

#include <QFile>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <net/if.h>
#include <unistd.h>

namespace kv::platform {

namespace {
constexpr char pidPrefix[] = "ppp-";
constexpr char pidSuffix[] = ".pid";
// sizeof counts the terminating zero byte, so one is taken off: 4 for "ppp-" and 4 for ".pid".
constexpr std::size_t prefixLength = sizeof pidPrefix - 1;
constexpr std::size_t suffixLength = sizeof pidSuffix - 1;

// The entry of a "ppp-<entry>.pid" file name into entry; false for other names.
bool entryOfFileName(const char* fileName, char* entry, std::size_t capacity) {
    const std::size_t length = std::strlen(fileName);
    // The name must be longer than both ends together, so "ppp-.pid" with its empty entry is
    // refused.
    if (length <= prefixLength + suffixLength || std::strncmp(fileName, pidPrefix, prefixLength) != 0 ||
        std::strcmp(fileName + length - suffixLength, pidSuffix) != 0)
        return false;
    const std::size_t entryLength = length - prefixLength - suffixLength;
    // An entry that leaves no room for the zero byte is refused; with Record's 256 bytes an entry
    // may have at most 255 characters.
    if (entryLength >= capacity)
        return false;
    std::memcpy(entry, fileName + prefixLength, entryLength);
    entry[entryLength] = '\0';
    return true;
}
} // namespace

bool PppdRemoteAccess::Record::operator==(const Record& other) const {
    // Entries compare as zero-terminated strings, so bytes after the terminator do not matter.
    return pid == other.pid && std::strcmp(entry.data(), other.entry.data()) == 0;
}

PppdRemoteAccess::PppdRemoteAccess()
    : m_runDir(QFile::encodeName(sysPath(QStringLiteral("/run/"))))
    , m_procDir(QFile::encodeName(sysPath(QStringLiteral("/proc/"))))
    , m_sysClassNet(QFile::encodeName(sysPath(QStringLiteral("/sys/class/net/")))) {
    m_directoryBuffer.resize(32 * 1024);
}

PppdRemoteAccess::~PppdRemoteAccess() = default;

bool PppdRemoteAccess::readPidFile(const char* entry, std::int64_t* pid, char* interfaceName) const {
    char path[512];
    char text[128];
    // Cleared first, so every false return leaves an empty interface name.
    interfaceName[0] = '\0';
    if (!rawfile::joinPath(path, sizeof path, m_runDir.constData(), pidPrefix, entry, pidSuffix) ||
        rawfile::readSmall(path, text, sizeof text) <= 0)
        return false;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    // No leading digits, or a zero or negative number, is no process id.
    if (end == text || value <= 0)
        return false;
    *pid = value;
    // pppd adds the interface name on the second line once it has created the interface.
    const char* name = end;
    while (*name == '\n' || *name == '\r' || *name == ' ')
        ++name;
    std::size_t length = std::strcspn(name, "\r\n ");
    // A name too long for interfaceCapacity (31 characters at most), or one with a slash, is
    // dropped to an empty name, which then reads as no interface yet, rather than failing the
    // read.
    if (length >= interfaceCapacity || std::memchr(name, '/', length) != nullptr)
        length = 0;
    std::memcpy(interfaceName, name, length);
    interfaceName[length] = '\0';
    return true;
}

bool PppdRemoteAccess::isPppd(std::int64_t pid) const {
    // A pid file outlives a pppd that was killed, and its number may since belong to
    // another program: only a running pppd makes the connection active.
    char number[32];
    std::snprintf(number, sizeof number, "%lld", static_cast<long long>(pid));
    char path[512];
    char comm[64];
    if (!rawfile::joinPath(path, sizeof path, m_procDir.constData(), number, "/comm") ||
        rawfile::readSmall(path, comm, sizeof comm) <= 0)
        return false;
    // The kernel ends comm with a newline, which is cut so the name compares exactly.
    comm[std::strcspn(comm, "\n")] = '\0';
    return std::strcmp(comm, "pppd") == 0;
}

void PppdRemoteAccess::insertSorted(const Record& record) {
    // Kept in entry-name order, so the list compares equal from one query to the next
    // whatever order the folder lists its files in.
    const int kept = std::min(m_count, maxListed);
    int position = kept;
    // Walking back moves only past entries that sort after the new one, so equal names keep their
    // arrival order.
    while (position > 0 &&
           std::strcmp(m_records[static_cast<std::size_t>(position - 1)].entry.data(), record.entry.data()) > 0)
        --position;
    // Counted even when the record sorts beyond the kept slots and is dropped.
    ++m_count;
    if (position >= maxListed)
        return;
    // When the array is full, shifting starts at the last slot, so the record that sorted last
    // falls off: with maxListed 3, three kept and position 1, slot 2 takes slot 1 and the old slot
    // 2 is lost.
    for (int i = std::min(kept, maxListed - 1); i > position; --i)
        m_records[static_cast<std::size_t>(i)] = m_records[static_cast<std::size_t>(i - 1)];
    m_records[static_cast<std::size_t>(position)] = record;
}

bool PppdRemoteAccess::queryActive() {
    // The last query's list is kept to tell whether this one changed anything.
    m_previous = m_records;
    m_previousCount = m_count;
    m_count = 0;
    m_records.fill(Record{});

    const UniqueFd directory(::open(m_runDir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A run folder that cannot be opened leaves an empty list, which counts as a change only if
    // connections were listed before.
    if (directory.valid()) {
        for (;;) {
            const ssize_t got = ::getdents64(directory.get(), m_directoryBuffer.data(), m_directoryBuffer.size());
            // Zero marks the end of the folder and a negative value an error; both end the scan.
            if (got <= 0)
                break;
            std::size_t offset = 0;
            while (offset < static_cast<std::size_t>(got)) {
                const char* record = m_directoryBuffer.data() + offset;
                unsigned short recordLength = 0;
                // The length is copied out byte by byte, so no dirent64 is accessed through a cast
                // char pointer.
                std::memcpy(&recordLength, record + offsetof(struct dirent64, d_reclen), sizeof recordLength);
                // A zero length would never advance the offset, so it ends this buffer.
                if (recordLength == 0)
                    break;
                const char* fileName = record + offsetof(struct dirent64, d_name);
                Record candidate;
                char interfaceName[interfaceCapacity];
                // The name test reads no file; a pid file is read only for a matching name, and
                // /proc only for a valid pid.
                if (entryOfFileName(fileName, candidate.entry.data(), candidate.entry.size()) &&
                    readPidFile(candidate.entry.data(), &candidate.pid, interfaceName) && isPppd(candidate.pid))
                    insertSorted(candidate);
                offset += recordLength;
            }
        }
    }

    // A different count, also one beyond maxListed, is a change by itself.
    if (m_count != m_previousCount)
        return true;
    // Equal counts compare only the kept slots, by entry and pid.
    const auto kept = static_cast<std::ptrdiff_t>(std::min(m_count, maxListed));
    return !std::equal(m_records.begin(), m_records.begin() + kept, m_previous.begin());
}

QString PppdRemoteAccess::entryName(int position) const {
    // Positions cover only kept records, although activeCount reports every match.
    if (position < 0 || position >= std::min(m_count, maxListed))
        return {};
    return QFile::decodeName(m_records[static_cast<std::size_t>(position)].entry.data());
}

std::int64_t PppdRemoteAccess::handle(int position) const {
    if (position < 0 || position >= std::min(m_count, maxListed))
        return 0;
    return m_records[static_cast<std::size_t>(position)].pid;
}

const PppdRemoteAccess::Record* PppdRemoteAccess::find(std::int64_t handle) const {
    for (int i = 0; i < std::min(m_count, maxListed); ++i) {
        if (m_records[static_cast<std::size_t>(i)].pid == handle)
            return &m_records[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

Result<RemoteAccess::ConnectionState> PppdRemoteAccess::connectStatus(std::int64_t handle) {
    const Record* record = find(handle);
    if (record == nullptr)
        return Error::notFound(QStringLiteral("no active dial-up connection has handle %1").arg(handle));
    std::int64_t pid = 0;
    char interfaceName[interfaceCapacity];
    // The record may be stale: the pid file is reread, and a changed pid or a process no longer
    // pppd ends this connection even before the next query.
    if (!readPidFile(record->entry.data(), &pid, interfaceName) || pid != handle || !isPppd(pid))
        return Error::notFound(QStringLiteral("the dial-up connection %1 has ended").arg(handle));
    // No interface line yet means pppd has not made its interface, so the link still counts as
    // connecting.
    if (interfaceName[0] == '\0')
        return ConnectionState::Connecting;
    char path[512];
    char text[64];
    if (!rawfile::joinPath(path, sizeof path, m_sysClassNet.constData(), interfaceName, "/flags") ||
        rawfile::readSmall(path, text, sizeof text) <= 0)
        return ConnectionState::Connecting;
    // sysfs writes the flags in hexadecimal with a 0x prefix, which strtoul accepts in base 16;
    // for 0x1091 the IFF_UP bit 0x1 is set.
    const unsigned long flags = std::strtoul(text, nullptr, 16);
    return (flags & IFF_UP) != 0 ? ConnectionState::Connected : ConnectionState::Connecting;
}

} // namespace kv::platform
