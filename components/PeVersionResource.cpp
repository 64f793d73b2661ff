#include "components/PeVersionResource.h"

#include "components/BinaryFile.h"
#include "components/ByteFields.h"

#include <QList>

#include <utility>

namespace kv {

namespace {

constexpr quint16 MagicPe32 = 0x10b;
constexpr quint16 MagicPe32Plus = 0x20b;
constexpr quint32 ResourceDirectoryIndex = 2;
constexpr quint32 ResourceTypeVersion = 16; // RT_VERSION
constexpr quint32 EntryIsDirectory = 0x80000000u;
constexpr quint64 SectionHeaderSize = 40;
constexpr quint64 DirectoryHeaderSize = 16;
constexpr quint64 DirectoryEntrySize = 8;
constexpr quint64 DataEntrySize = 16;

// VS_VERSIONINFO: wLength, wValueLength, wType, the key "VS_VERSION_INFO" in UTF-16 with its
// terminator, padding to 32 bits, then VS_FIXEDFILEINFO, whose file version words follow its
// signature and structure version.
constexpr quint64 VersionKeyAt = 6;
constexpr char16_t VersionKey[] = u"VS_VERSION_INFO";
constexpr quint64 FixedInfoAt = (VersionKeyAt + sizeof(VersionKey) + 3) & ~quint64{3};
constexpr quint64 FileVersionAt = FixedInfoAt + 8;
constexpr quint64 NeededVersionBytes = FileVersionAt + 8;

QByteArray versionKeyBytes() {
    QByteArray key;
    for (char16_t c : VersionKey) {
        key.append(static_cast<char>(c & 0xff));
        key.append(static_cast<char>(c >> 8));
    }
    return key;
}

// Where the image's sections lie in the file, to turn relative virtual addresses into file offsets.
class SectionTable final {
public:
    bool load(BinaryFile& file, quint64 offset, quint64 count) {
        std::optional<QByteArray> bytes = file.read(offset, count * SectionHeaderSize);
        if (!bytes)
            return false;
        ByteFields table(std::move(*bytes));
        for (quint64 i = 0; i < count; ++i) {
            const quint64 base = i * SectionHeaderSize;
            Section s{table.u32(base + 8), table.u32(base + 12), table.u32(base + 16), table.u32(base + 20)};
            m_sections.append(s);
        }
        return table.ok();
    }

    // The file offset of [rva, rva + length), which must lie inside the stored data of one section:
    // the zero-filled tail of a section exists only in memory.
    std::optional<quint64> fileOffset(quint64 rva, quint64 length) const {
        for (const Section& s : m_sections) {
            const quint64 extent = s.virtualSize != 0 ? s.virtualSize : s.rawSize;
            if (rva < s.virtualAddress || rva - s.virtualAddress >= extent)
                continue;
            const quint64 within = rva - s.virtualAddress;
            const quint64 stored = qMin<quint64>(extent, s.rawSize);
            if (within > stored || length > stored - within)
                return std::nullopt;
            return quint64{s.rawPointer} + within;
        }
        return std::nullopt;
    }

private:
    struct Section {
        quint32 virtualSize;
        quint32 virtualAddress;
        quint32 rawSize;
        quint32 rawPointer;
    };
    QList<Section> m_sections;
};

// The resource tree: directories whose entries point, relative to the tree's root, either to
// further directories or to data entries. Offsets come from the file, so every directory is read
// at most once: a tree whose entries point back to an earlier directory is refused, not walked.
class ResourceTree final {
    Q_DISABLE_COPY_MOVE(ResourceTree)

public:
    ResourceTree(BinaryFile& file, const SectionTable& sections, quint32 rootRva)
        : m_file(file)
        , m_sections(sections)
        , m_rootRva(rootRva) {}

    std::optional<QByteArray> readAt(quint32 offset, quint64 length) {
        const std::optional<quint64> at = m_sections.fileOffset(quint64{m_rootRva} + offset, length);
        return at ? m_file.read(*at, length) : std::nullopt;
    }

    // The target of the first entry of the directory at `offset` that `wanted` accepts, with the
    // entry's directory flag; nothing when there is none or the directory was already visited.
    template <typename Predicate> std::optional<quint32> findEntry(quint32 offset, Predicate wanted) {
        if (m_visited.contains(offset))
            return std::nullopt;
        m_visited.append(offset);
        std::optional<QByteArray> header = readAt(offset, DirectoryHeaderSize);
        if (!header)
            return std::nullopt;
        ByteFields h(std::move(*header));
        const quint64 count = quint64{h.u16(12)} + h.u16(14);
        if (count == 0)
            return std::nullopt;
        std::optional<QByteArray> bytes = readAt(offset, DirectoryHeaderSize + count * DirectoryEntrySize);
        if (!bytes)
            return std::nullopt;
        ByteFields entries(std::move(*bytes));
        for (quint64 i = 0; i < count; ++i) {
            const quint64 base = DirectoryHeaderSize + i * DirectoryEntrySize;
            if (wanted(entries.u32(base)))
                return entries.u32(base + 4);
        }
        return std::nullopt;
    }

private:
    BinaryFile& m_file;
    const SectionTable& m_sections;
    quint32 m_rootRva;
    QList<quint32> m_visited;
};

std::optional<FixedFileVersion> readVersionInfo(BinaryFile& file, const SectionTable& sections, quint32 rva,
                                                quint32 size) {
    if (size < NeededVersionBytes)
        return std::nullopt;
    const std::optional<quint64> at = sections.fileOffset(rva, NeededVersionBytes);
    if (!at)
        return std::nullopt;
    std::optional<QByteArray> bytes = file.read(*at, NeededVersionBytes);
    if (!bytes)
        return std::nullopt;
    ByteFields block(std::move(*bytes));
    const quint16 length = block.u16(0);
    const quint16 valueLength = block.u16(2);
    if (!block.ok() || length < NeededVersionBytes || valueLength == 0 ||
        !block.matches(VersionKeyAt, versionKeyBytes()))
        return std::nullopt;
    return FixedFileVersion{block.u32(FileVersionAt), block.u32(FileVersionAt + 4)};
}

} // namespace

std::optional<FixedFileVersion> readPeVersionResource(BinaryFile& file) {
    const std::optional<QByteArray> dos = file.read(0, 64);
    if (!dos || !dos->startsWith("MZ"))
        return std::nullopt;
    const quint32 peAt = ByteFields(*dos).u32(0x3c);

    const std::optional<QByteArray> coffBytes = file.read(peAt, 24);
    if (!coffBytes || !coffBytes->startsWith(QByteArrayView("PE\0\0", 4)))
        return std::nullopt;
    ByteFields coff(*coffBytes);
    const quint16 sectionCount = coff.u16(6);
    const quint16 optionalSize = coff.u16(20);

    const quint64 optionalAt = quint64{peAt} + 24;
    std::optional<QByteArray> optionalBytes = file.read(optionalAt, optionalSize);
    if (!optionalBytes)
        return std::nullopt;
    ByteFields optional(std::move(*optionalBytes));
    const quint16 magic = optional.u16(0);
    if (magic != MagicPe32 && magic != MagicPe32Plus)
        return std::nullopt;
    // PE32+ drops BaseOfData but widens the image base and the four stack and heap sizes: 16 bytes more.
    const quint64 countAt = magic == MagicPe32 ? 92 : 108;
    const quint64 resourceAt = countAt + 4 + ResourceDirectoryIndex * 8;
    if (optional.u32(countAt) <= ResourceDirectoryIndex)
        return std::nullopt;
    const quint32 resourceRva = optional.u32(resourceAt);
    if (!optional.ok() || resourceRva == 0)
        return std::nullopt;

    SectionTable sections;
    if (!sections.load(file, optionalAt + optionalSize, sectionCount))
        return std::nullopt;

    ResourceTree tree(file, sections, resourceRva);
    const std::optional<quint32> type = tree.findEntry(0, [](quint32 name) { return name == ResourceTypeVersion; });
    if (!type || (*type & EntryIsDirectory) == 0)
        return std::nullopt;
    const auto first = [](quint32) {
        return true;
    };
    const std::optional<quint32> name = tree.findEntry(*type & ~EntryIsDirectory, first);
    if (!name || (*name & EntryIsDirectory) == 0)
        return std::nullopt;
    const std::optional<quint32> language = tree.findEntry(*name & ~EntryIsDirectory, first);
    if (!language || (*language & EntryIsDirectory) != 0)
        return std::nullopt;

    std::optional<QByteArray> dataEntry = tree.readAt(*language, DataEntrySize);
    if (!dataEntry)
        return std::nullopt;
    ByteFields data(std::move(*dataEntry));
    return readVersionInfo(file, sections, data.u32(0), data.u32(4));
}

} // namespace kv
