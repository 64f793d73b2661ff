/*
 * Builds the interface rows from /proc/net/dev and the per-interface sysfs attributes. read()
 * loads the whole counter file into m_text and splits it into lines. For each line it takes the
 * name and the receive and transmit octet fields, and hands each acceptable name to fillRow.
 * fillRow finds the name's Known entry through known(), or adds one, and fills a row from it. An
 * entry caches what stays fixed for a device, refreshed by describe() when its index changes, and,
 * for the first maxKeptOpen entries, keeps the per-tick attribute files open. Entries not seen
 * during a pass are dropped at its end.
 */
#include "platform/linux/LinuxInterfaceTable.h"

#include "platform/SysPaths.h"
#include "platform/linux/AdapterDescription.h"
#include "platform/linux/RawFile.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <net/if.h>
#include <net/if_arp.h>
#include <string_view>
#include <sys/utsname.h>
#include <unistd.h>

namespace kv::platform {

namespace {
// What speedBits returns when the driver gives no usable speed: the largest value a row's speed
// holds.
constexpr std::uint32_t unknownSpeed = std::numeric_limits<std::uint32_t>::max();

// Compares only the prefix's length, so a sysfs value followed by its newline, such as "up\n",
// still matches.
bool startsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool isDialUpType(unsigned long arpType) {
    return arpType == ARPHRD_PPP || arpType == ARPHRD_SLIP || arpType == ARPHRD_CSLIP || arpType == ARPHRD_SLIP6 ||
           arpType == ARPHRD_CSLIP6;
}

// Kernel states mapped onto the row's states. Virtual links (loopback, ppp, tun) report
// "unknown" while they work, so there the administrative state and the carrier decide.
// Returns false for "unknown" (and anything newer), which the caller settles.
bool knownOperStatus(const char* state, std::uint32_t* status) {
    // Each state is matched by prefix, so "lowerlayerdown" needs its own test: it does not start
    // with "down".
    if (startsWith(state, "up"))
        *status = InterfaceRow::Operational;
    else if (startsWith(state, "dormant"))
        *status = InterfaceRow::Connecting;
    else if (startsWith(state, "down") || startsWith(state, "lowerlayerdown"))
        *status = InterfaceRow::Disconnected;
    else if (startsWith(state, "notpresent") || startsWith(state, "testing"))
        *status = InterfaceRow::NonOperational;
    else
        return false;
    return true;
}

// sysfs gives megabits per second, -1 or an error when the driver cannot tell.
std::uint32_t speedBits(const char* text, long got) {
    // got is what the attribute read returned: zero or less means there is no text to parse.
    if (got <= 0)
        return unknownSpeed;
    char* end = nullptr;
    const long long megabits = std::strtoll(text, &end, 10);
    // A driver's -1, or text with no digits, gives no speed rather than a wrapped or zero value.
    if (end == text || megabits <= 0)
        return unknownSpeed;
    // 4294967295 / 1000000 is 4294: 1000 megabits gives 1,000,000,000; 4294 still fits; 4295 or
    // more would overflow and reads as unknown.
    constexpr long long maxMegabits = std::numeric_limits<std::uint32_t>::max() / 1000000LL;
    return megabits > maxMegabits ? unknownSpeed : static_cast<std::uint32_t>(megabits * 1000000LL);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Any other character, including the terminating NUL, ends the address.
    return -1;
}

// "aa:bb:cc:dd:ee:ff" into at most maxPhysAddrLen bytes; the count of bytes parsed.
std::uint32_t parseAddress(const char* text, std::array<std::uint8_t, InterfaceRow::maxPhysAddrLen>& bytes) {
    // Zeroed first, so bytes past the parsed count stay 0 in the stored address.
    bytes.fill(0);
    std::uint32_t count = 0;
    const char* p = text;
    while (count < InterfaceRow::maxPhysAddrLen) {
        const int high = hexDigit(p[0]);
        // The low digit is read only when the high one is valid, so a string ending at p[0] is not
        // read past its NUL.
        const int low = high < 0 ? -1 : hexDigit(p[1]);
        if (low < 0)
            break;
        bytes[count++] = static_cast<std::uint8_t>(high * 16 + low);
        p += 2;
        // Example: "aa:bb\n" gives 0xaa, skips the colon, gives 0xbb, stops at the newline, and
        // returns 2.
        if (*p != ':')
            break;
        ++p;
    }
    return count;
}

// ok is true once any digits were read; trailing text such as the newline sysfs appends is
// accepted.
unsigned long parseUnsigned(const char* text, int base, bool* ok) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, base);
    *ok = end != text;
    return value;
}
} // namespace

std::uint8_t LinuxInterfaceTable::kernelCounterBits() {
    // A 64-bit process runs only on a 64-bit kernel. A 32-bit one may run on either: the
    // kernel's machine name tells ("x86_64", "aarch64", "s390x"; "i686", "armv7l").
    if constexpr (sizeof(void*) == 8)
        return 64;
    struct utsname system {};
    // If uname fails, the narrower width is assumed.
    if (::uname(&system) != 0)
        return 32;
    const std::string_view machine(system.machine);
    // "x86_64" and "aarch64" contain "64"; "s390x" does not, so it is named on its own.
    return machine.find("64") != std::string_view::npos || machine == "s390x" ? 64 : 32;
}

// Both paths are resolved once through sysPath and kept in the local 8-bit file encoding for the
// raw file calls.
LinuxInterfaceTable::LinuxInterfaceTable()
    : m_counterBits(kernelCounterBits())
    , m_sysClassNet(QFile::encodeName(sysPath(QStringLiteral("/sys/class/net/"))))
    , m_procNetDevPath(QFile::encodeName(sysPath(QStringLiteral("/proc/net/dev")))) {
    m_text.resize(16 * 1024);
}

LinuxInterfaceTable::~LinuxInterfaceTable() = default;

long LinuxInterfaceTable::readAttribute(const char* name, const char* attribute, char* buffer,
                                        std::size_t capacity) const {
    char path[512];
    // A path that does not fit the 512-byte buffer makes joinPath fail, and the attribute then
    // reads as -1.
    if (!rawfile::joinPath(path, sizeof path, m_sysClassNet.constData(), name, "/", attribute))
        return -1;
    return rawfile::readSmall(path, buffer, capacity);
}

std::uint32_t LinuxInterfaceTable::interfaceType(const char* name, unsigned long arpType) const {
    switch (arpType) {
    case ARPHRD_ETHER: {
        char path[512];
        // Wireless adapters also report ARPHRD_ETHER; either of these entries in their sysfs
        // folder marks them as 802.11.
        for (const char* marker : {"/wireless", "/phy80211"}) {
            if (rawfile::joinPath(path, sizeof path, m_sysClassNet.constData(), name, marker) &&
                ::access(path, F_OK) == 0)
                return InterfaceRow::Ieee80211;
        }
        return InterfaceRow::EthernetCsmacd;
    }
    case ARPHRD_LOOPBACK:
        return InterfaceRow::SoftwareLoopback;
    case ARPHRD_PPP:
        return InterfaceRow::Ppp;
    case ARPHRD_SLIP:
    case ARPHRD_CSLIP:
    case ARPHRD_SLIP6:
    case ARPHRD_CSLIP6:
        return InterfaceRow::Slip;
    case ARPHRD_TUNNEL:
    case ARPHRD_TUNNEL6:
    case ARPHRD_SIT:
    case ARPHRD_IPGRE:
    // ARPHRD_NONE covers links with no hardware header, such as tun devices.
    case ARPHRD_NONE:
        return InterfaceRow::Tunnel;
    default:
        return InterfaceRow::Other;
    }
}

bool LinuxInterfaceTable::openAttributes(Known& entry) const {
    const char* name = entry.name.data();
    char path[512];
    const auto open = [&](rawfile::KernelFile& file, const char* attribute) {
        return rawfile::joinPath(path, sizeof path, m_sysClassNet.constData(), name, "/", attribute) && file.open(path);
    };
    // && stops at ifindex: if it cannot be opened, flags is not tried, and the result is false.
    const bool opened = open(entry.ifindex, "ifindex") && open(entry.flags, "flags");
    // These may be missing on some kinds of interface; they then read as unknown.
    open(entry.operstate, "operstate");
    open(entry.speed, "speed");
    open(entry.carrier, "carrier");
    return opened;
}

void LinuxInterfaceTable::describe(Known& entry) const {
    const char* name = entry.name.data();
    char text[128];
    bool ok = false;
    // ARPHRD_VOID stays when the type attribute cannot be read, so interfaceType gives Other and
    // the link does not count as dial-up.
    entry.arpType = ARPHRD_VOID;
    if (readAttribute(name, "type", text, sizeof text) > 0)
        entry.arpType = parseUnsigned(text, 10, &ok);
    entry.type = interfaceType(name, entry.arpType);
    entry.physAddrLen = 0;
    entry.physAddr.fill(0);
    if (readAttribute(name, "addr_len", text, sizeof text) > 0) {
        const unsigned long length = parseUnsigned(text, 10, &ok);
        if (ok && length > 0 && readAttribute(name, "address", text, sizeof text) > 0) {
            const std::uint32_t parsed = parseAddress(text, entry.physAddr);
            // The result is cut to addr_len, so an address text longer than the kernel's stated
            // length is trimmed to it.
            entry.physAddrLen = std::min<std::uint32_t>(parsed, static_cast<std::uint32_t>(length));
        }
    }
    // Uses entry.index, so fillRow must set the new index before calling describe.
    entry.description = AdapterDescription::describe(QFile::decodeName(name), entry.index, isDialUpType(entry.arpType));
}

// A linear search by name; a new entry is appended, so the returned pointer holds only until
// m_known next grows or is erased from.
LinuxInterfaceTable::Known* LinuxInterfaceTable::known(const char* name) {
    for (Known& entry : m_known) {
        if (std::strcmp(entry.name.data(), name) == 0)
            return &entry;
    }
    Known entry;
    // read() accepts only names shorter than nameCapacity, so the copy with its NUL fits.
    std::memcpy(entry.name.data(), name, std::strlen(name) + 1);
    // Five descriptors an interface: a host with hundreds of virtual links reads the
    // ones beyond the first few by path instead of holding that many files open.
    entry.keepOpen = m_known.size() < maxKeptOpen;
    if (entry.keepOpen)
        openAttributes(entry);
    m_known.push_back(std::move(entry));
    return &m_known.back();
}

// Through the open file when there is one, else by path each time, so entries past maxKeptOpen and
// closed optional attributes still read.
long LinuxInterfaceTable::readKept(const Known& entry, const rawfile::KernelFile& file, const char* attribute,
                                   char* buffer, std::size_t capacity) const {
    if (file.isOpen())
        return file.read(buffer, capacity);
    return readAttribute(entry.name.data(), attribute, buffer, capacity);
}

bool LinuxInterfaceTable::fillRow(const char* name, quint64 inOctets, quint64 outOctets, InterfaceRow& row) {
    Known& entry = *known(name);
    char text[128];
    bool ok = false;
    // ifindex is read first: it tells whether the device still exists before anything else is
    // looked at.
    long got = readKept(entry, entry.ifindex, "ifindex", text, sizeof text);
    // A device that was removed leaves its open attributes unreadable; one made anew
    // under the same name is then found by opening them again.
    if (got <= 0 && entry.keepOpen) {
        // Only kept entries reopen; entries read by path already reach whatever device now has the
        // name.
        openAttributes(entry);
        got = readKept(entry, entry.ifindex, "ifindex", text, sizeof text);
    }
    if (got <= 0)
        return false; // gone between the counter table and its sysfs folder
    const auto index = static_cast<std::uint32_t>(parseUnsigned(text, 10, &ok));
    if (!ok)
        return false;
    entry.seen = true;
    // A changed index means the device was made anew; a null description means the entry has not
    // been described yet.
    if (index != entry.index || entry.description.isNull()) {
        entry.index = index;
        describe(entry);
    }

    // flags stays 0 when unreadable, which counts as down. sysfs writes it in hex, e.g. "0x1003",
    // whose low bit is IFF_UP.
    unsigned long flags = 0;
    if (readKept(entry, entry.flags, "flags", text, sizeof text) > 0)
        flags = parseUnsigned(text, 16, &ok);
    // No row is produced, but the entry stays seen, so its cached facts survive until the link
    // comes up.
    if (isDialUpType(entry.arpType) && (flags & IFF_UP) == 0)
        return false;

    row.index = index;
    row.type = entry.type;
    row.description = entry.description;
    row.physAddrLen = entry.physAddrLen;
    row.physAddr = entry.physAddr;
    row.inOctets = inOctets;
    row.outOctets = outOctets;
    row.counterBits = m_counterBits;

    // A failed read empties the text, so knownOperStatus falls through to the carrier check.
    if (readKept(entry, entry.operstate, "operstate", text, sizeof text) < 0)
        text[0] = '\0';
    if (!knownOperStatus(text, &row.operStatus)) {
        // The carrier reads only while the interface is up.
        const bool carrier =
            (flags & IFF_UP) != 0 && readKept(entry, entry.carrier, "carrier", text, sizeof text) > 0 && text[0] == '1';
        // Example: loopback reports "unknown"; with IFF_UP set and carrier "1" it counts as
        // Operational.
        row.operStatus = carrier ? InterfaceRow::Operational : InterfaceRow::Disconnected;
    }
    got = readKept(entry, entry.speed, "speed", text, sizeof text);
    row.speed = speedBits(text, got);
    return true;
}

bool LinuxInterfaceTable::read(std::vector<InterfaceRow>& rows) {
    // Reads through the kept file; it is opened only below, so a failed read opens it by path and
    // retries once.
    long length = m_procNetDev.readAll(m_text);
    if (length < 0 && m_procNetDev.open(m_procNetDevPath.constData()))
        length = m_procNetDev.readAll(m_text);
    if (length < 0) {
        // On failure no stale rows are reported, and m_known is left as it was.
        rows.clear();
        return false;
    }
    // Cleared so that fillRow marks only the interfaces present in this pass.
    for (Known& entry : m_known)
        entry.seen = false;

    // used counts filled rows; rows already in the vector are overwritten rather than rebuilt each
    // tick.
    std::size_t used = 0;
    char* line = m_text.data();
    char* const end = m_text.data() + length;
    while (line < end) {
        // memchr is bounded by length, and each newline found is overwritten with a NUL to end
        // that line.
        char* lineEnd = static_cast<char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
        if (lineEnd == nullptr)
            lineEnd = end;
        *lineEnd = '\0';
        // "  eth0: rx_bytes rx_packets ... (8 receive fields) tx_bytes ...". The two
        // heading lines have no colon.
        char* colon = std::strchr(line, ':');
        if (colon != nullptr) {
            *colon = '\0';
            char* name = line;
            while (*name == ' ')
                ++name;
            // Nine numbers reach the first transmit field: "eth0: 1234 10 0 0 0 0 0 0 5678 ..."
            // gives fields[0] = 1234 received and fields[8] = 5678 sent.
            std::array<quint64, 9> fields{};
            const char* p = colon + 1;
            bool complete = true;
            for (quint64& field : fields) {
                char* next = nullptr;
                field = std::strtoull(p, &next, 10);
                // A line with fewer than nine numbers is skipped.
                if (next == p) {
                    complete = false;
                    break;
                }
                p = next;
            }
            const std::size_t nameLength = std::strlen(name);
            // The name becomes part of sysfs paths and is copied into Known::name, so it must be
            // non-empty, shorter than nameCapacity (room for its NUL), free of '/', and not "." or
            // "..".
            const bool saneName = nameLength > 0 && nameLength < nameCapacity && std::strchr(name, '/') == nullptr &&
                                  std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
            if (complete && saneName) {
                // A new row is added only when all existing ones are used; a failed fillRow leaves
                // its row for the next name to overwrite.
                if (used == rows.size())
                    rows.emplace_back();
                if (fillRow(name, fields[0], fields[8], rows[used]))
                    ++used;
            }
        }
        line = lineEnd + 1;
    }
    // Drops rows left over from a pass that had more interfaces.
    rows.resize(used);
    // Forget interfaces that have gone, so a new one under a reused name or index is
    // described afresh.
    m_known.erase(std::remove_if(m_known.begin(), m_known.end(), [](const Known& entry) { return !entry.seen; }),
                  m_known.end());
    return true;
}

} // namespace kv::platform
