#include "components/ElfVersionNote.h"

#include "components/BinaryFile.h"
#include "components/ByteFields.h"

#include <utility>

namespace kv {

namespace {

constexpr quint32 NoteOwnerSize = 10; // the terminating NUL counts in namesz
constexpr QByteArrayView NoteOwner("KVVersion\0", NoteOwnerSize);
constexpr quint32 NoteType = 1;
constexpr quint32 NoteDescSize = 8;

// The identification bytes of the file header: e_ident[EI_CLASS], [EI_DATA], [EI_VERSION].
constexpr char Class32 = 1;        // ELFCLASS32
constexpr char Class64 = 2;        // ELFCLASS64
constexpr char DataLittle = 1;     // ELFDATA2LSB
constexpr char DataBig = 2;        // ELFDATA2MSB
constexpr char VersionCurrent = 1; // EV_CURRENT

constexpr quint32 SectionTypeNote = 7; // SHT_NOTE
constexpr quint32 SegmentTypeNote = 4; // PT_NOTE
constexpr quint64 MaxTableEntries = 65536;
constexpr quint64 MaxNoteBlock = quint64{1} << 20; // note sections are a few hundred bytes

struct ElfHeader {
    bool wide = false; // ELFCLASS64
    ByteFields::Order order = ByteFields::Order::LittleEndian;
    quint64 programHeaders = 0;
    quint64 programHeaderSize = 0;
    quint64 programHeaderCount = 0;
    quint64 sectionHeaders = 0;
    quint64 sectionHeaderSize = 0;
    quint64 sectionHeaderCount = 0;
};

quint64 alignUp(quint64 value, quint64 alignment) {
    return (value + alignment - 1) & ~(alignment - 1);
}

std::optional<ElfHeader> readHeader(BinaryFile& file) {
    const std::optional<QByteArray> ident = file.read(0, 16);
    if (!ident)
        return std::nullopt;
    const char elfClass = ident->at(4);
    const char data = ident->at(5);
    if ((elfClass != Class32 && elfClass != Class64) || (data != DataLittle && data != DataBig) ||
        ident->at(6) != VersionCurrent)
        return std::nullopt;

    ElfHeader elf;
    elf.wide = elfClass == Class64;
    elf.order = data == DataLittle ? ByteFields::Order::LittleEndian : ByteFields::Order::BigEndian;
    const std::optional<QByteArray> bytes = file.read(0, elf.wide ? 64 : 52);
    if (!bytes)
        return std::nullopt;
    ByteFields h(*bytes, elf.order);
    // From e_phoff on the two layouts differ only by the width of the three address-sized fields.
    const quint64 w = elf.wide ? 8 : 4;
    elf.programHeaders = h.word(24 + w, elf.wide);
    elf.sectionHeaders = h.word(24 + 2 * w, elf.wide);
    const quint64 sizes = 24 + 3 * w + 4 + 2; // behind e_flags and e_ehsize
    elf.programHeaderSize = h.u16(sizes);
    elf.programHeaderCount = h.u16(sizes + 2);
    elf.sectionHeaderSize = h.u16(sizes + 4);
    elf.sectionHeaderCount = h.u16(sizes + 6);
    if (!h.ok())
        return std::nullopt;
    return elf;
}

// Walks the notes of one note section or segment. Name and descriptor are padded to the block's
// alignment (4, or 8 for blocks aligned so, such as the GNU property notes'), counted from the
// block's start, which the file keeps aligned.
std::optional<FixedFileVersion> findVersionNote(QByteArray block, ByteFields::Order order, quint64 alignment) {
    ByteFields notes(std::move(block), order);
    const quint64 end = notes.size();
    quint64 at = 0;
    // A note that overruns its block ends the walk: there is no trustworthy place to go on from.
    while (at <= end && end - at >= 12) {
        const quint32 nameSize = notes.u32(at);
        const quint32 descSize = notes.u32(at + 4);
        const quint32 type = notes.u32(at + 8);
        const quint64 nameAt = at + 12;
        const quint64 descAt = alignUp(nameAt + nameSize, alignment);
        if (type == NoteType && nameSize == NoteOwnerSize && notes.matches(nameAt, NoteOwner)) {
            if (descSize != NoteDescSize)
                return std::nullopt;
            FixedFileVersion version{notes.u32(descAt), notes.u32(descAt + 4)};
            return notes.ok() ? std::optional(version) : std::nullopt;
        }
        at = alignUp(descAt + descSize, alignment);
    }
    return std::nullopt;
}

std::optional<FixedFileVersion> readNoteBlock(BinaryFile& file, const ElfHeader& elf, quint64 offset, quint64 size,
                                              quint64 alignment) {
    if (size == 0 || size > MaxNoteBlock)
        return std::nullopt;
    std::optional<QByteArray> block = file.read(offset, size);
    if (!block)
        return std::nullopt;
    return findVersionNote(std::move(*block), elf.order, alignment == 8 ? 8 : 4);
}

std::optional<ByteFields> readTable(BinaryFile& file, const ElfHeader& elf, quint64 offset, quint64 entrySize,
                                    quint64 count) {
    if (offset == 0 || count == 0 || count > MaxTableEntries)
        return std::nullopt;
    std::optional<QByteArray> table = file.read(offset, entrySize * count);
    if (!table)
        return std::nullopt;
    return ByteFields(std::move(*table), elf.order);
}

std::optional<FixedFileVersion> fromSections(BinaryFile& file, const ElfHeader& elf) {
    const quint64 entrySize = elf.sectionHeaderSize;
    if (elf.sectionHeaders == 0 || entrySize < (elf.wide ? 64 : 40))
        return std::nullopt;
    const quint64 w = elf.wide ? 8 : 4;
    const quint64 offsetField = 8 + 2 * w; // behind sh_name, sh_type, sh_flags and sh_addr
    quint64 count = elf.sectionHeaderCount;
    if (count == 0) {
        // More sections than e_shnum holds: the real count is the first section header's sh_size.
        std::optional<ByteFields> first = readTable(file, elf, elf.sectionHeaders, entrySize, 1);
        if (!first)
            return std::nullopt;
        count = first->word(offsetField + w, elf.wide);
    }
    std::optional<ByteFields> table = readTable(file, elf, elf.sectionHeaders, entrySize, count);
    if (!table)
        return std::nullopt;
    for (quint64 i = 0; i < count; ++i) {
        const quint64 base = i * entrySize;
        if (table->u32(base + 4) != SectionTypeNote)
            continue;
        const quint64 offset = table->word(base + offsetField, elf.wide);
        const quint64 size = table->word(base + offsetField + w, elf.wide);
        const quint64 alignment = table->word(base + offsetField + 2 * w + 8, elf.wide);
        if (!table->ok())
            return std::nullopt;
        if (auto version = readNoteBlock(file, elf, offset, size, alignment))
            return version;
    }
    return std::nullopt;
}

std::optional<FixedFileVersion> fromSegments(BinaryFile& file, const ElfHeader& elf) {
    const quint64 entrySize = elf.programHeaderSize;
    if (entrySize < (elf.wide ? 56 : 32))
        return std::nullopt;
    std::optional<ByteFields> table = readTable(file, elf, elf.programHeaders, entrySize, elf.programHeaderCount);
    if (!table)
        return std::nullopt;
    // ELF64 moves p_flags up behind p_type, so the offset, file size and alignment fields sit apart.
    const quint64 offsetField = elf.wide ? 8 : 4;
    const quint64 sizeField = elf.wide ? 32 : 16;
    const quint64 alignField = elf.wide ? 48 : 28;
    for (quint64 i = 0; i < elf.programHeaderCount; ++i) {
        const quint64 base = i * entrySize;
        if (table->u32(base) != SegmentTypeNote)
            continue;
        const quint64 offset = table->word(base + offsetField, elf.wide);
        const quint64 size = table->word(base + sizeField, elf.wide);
        const quint64 alignment = table->word(base + alignField, elf.wide);
        if (!table->ok())
            return std::nullopt;
        if (auto version = readNoteBlock(file, elf, offset, size, alignment))
            return version;
    }
    return std::nullopt;
}

} // namespace

std::optional<FixedFileVersion> readElfVersionNote(BinaryFile& file) {
    const std::optional<ElfHeader> elf = readHeader(file);
    if (!elf)
        return std::nullopt;
    if (auto version = fromSections(file, *elf))
        return version;
    return fromSegments(file, *elf);
}

} // namespace kv
