/*
 * Builds small ELF and PE images in memory for tests, writing each field at a fixed offset.
 * Offsets of chosen fields are recorded in the returned image. ByteWriter grows one QByteArray
 * with zeros and stores integers in the byte order it was given. buildElf lays out the header,
 * optional program headers, notes and optional section headers. buildPe lays out PE headers with
 * one resource section that holds a version resource.
 */
#include "VersionedImages.h"

#include <QtEndian>

namespace kv::test {

namespace {

// Puts integers at absolute offsets, growing the array with zeros as needed.
class ByteWriter {
public:
    // Little-endian by default, which buildPe relies on; buildElf passes its own choice.
    explicit ByteWriter(bool bigEndian = false)
        : m_bigEndian(bigEndian) {}

    void u16(qsizetype at, quint16 v) { put(at, v); }
    void u32(qsizetype at, quint32 v) { put(at, v); }
    void u64(qsizetype at, quint64 v) { put(at, v); }
    // When not wide, only the low 32 bits of v are stored.
    void word(qsizetype at, quint64 v, bool wide) { wide ? u64(at, v) : u32(at, static_cast<quint32>(v)); }
    void raw(qsizetype at, QByteArrayView data) {
        reserve(at + data.size());
        // After reserve the range exists, so replace overwrites in place without changing the
        // size.
        bytes.replace(at, data.size(), data);
    }
    void reserve(qsizetype size) {
        // Only ever grows; writes below the current end never shrink the array.
        if (bytes.size() < size)
            bytes.append(QByteArray(size - bytes.size(), '\0'));
    }

    QByteArray bytes;

private:
    template <typename T> void put(qsizetype at, T v) {
        reserve(at + qsizetype(sizeof(T)));
        char* p = bytes.data() + at;
        m_bigEndian ? qToBigEndian(v, p) : qToLittleEndian(v, p);
    }

    bool m_bigEndian;
};

qsizetype alignUp(qsizetype v, qsizetype a) {
    // Rounds up to a multiple of a: alignUp(13, 4) = 16 and alignUp(16, 4) = 16; a must be
    // positive.
    return (v + a - 1) / a * a;
}

// One note at `at`, padded as a block of `alignment` pads it; returns where the next note starts.
qsizetype writeNote(ByteWriter& w, qsizetype at, QByteArrayView name, quint32 type, QByteArrayView desc,
                    qsizetype alignment) {
    // Note header: name size, descriptor size and type as three 32-bit words, then the name at
    // +12.
    w.u32(at, static_cast<quint32>(name.size()));
    w.u32(at + 4, static_cast<quint32>(desc.size()));
    w.u32(at + 8, type);
    w.raw(at + 12, name);
    // Example at 64 with "GNU\0": the name ends at 80, so the descriptor starts at 80; 12 bytes
    // end at 92, so next is 92 with alignment 4 and 96 with alignment 8.
    const qsizetype descAt = alignUp(at + 12 + name.size(), alignment);
    w.raw(descAt, desc);
    const qsizetype next = alignUp(descAt + desc.size(), alignment);
    // Pads out to the next note even when nothing follows, so notesSize includes that padding.
    w.reserve(next);
    return next;
}

} // namespace

ElfImage buildElf(const ElfOptions& o) {
    ByteWriter w(o.bigEndian);
    ElfImage image;
    const bool wide = o.wide;
    const qsizetype headerSize = wide ? 64 : 52;
    const qsizetype phEntry = wide ? 56 : 32;
    const qsizetype shEntry = wide ? 64 : 40;
    const qsizetype phCount = o.programHeaders ? 2 : 0;
    const qsizetype alignment = o.noteAlignment;

    // The notes.
    const qsizetype notesAt = alignUp(headerSize + phCount * phEntry, 8);
    image.notesAt = notesAt;
    qsizetype at = writeNote(w, notesAt, QByteArrayView("GNU\0", 4), 1, QByteArray(12, '\x5a'), alignment);
    if (o.versionNote) {
        // Offset of this note's header, not of its descriptor.
        image.versionNoteAt = at;
        ByteWriter desc(o.bigEndian);
        desc.u32(0, o.versionMs);
        desc.u32(4, o.versionLs);
        at = writeNote(w, at, QByteArrayView("KVVersion\0", 10), 1, desc.bytes, alignment);
    }
    const qsizetype notesSize = at - notesAt;

    // ELF header.
    w.raw(0, QByteArrayView("\x7f"
                            "ELF",
                            4));
    const char ident[] = {wide ? '\2' : '\1', o.bigEndian ? '\2' : '\1', '\1'}; // class, byte order, version
    w.raw(4, QByteArrayView(ident, 3));
    w.u16(16, 2);                      // ET_EXEC
    w.u16(18, wide ? 62 : 3);          // x86-64 / i386 (the machine is not looked at)
    w.u32(20, 1);                      // EV_CURRENT
    const qsizetype ws = wide ? 8 : 4; // word size
    // e_ehsize follows e_entry, e_phoff, e_shoff and e_flags: 24 + 3*8 + 4 = 52 when wide, 40 when
    // narrow. The phentsize field is at +2, phnum at +4, shentsize at +6 and shnum at +8.
    const qsizetype sizesAt = 24 + 3 * ws + 4;
    w.u16(sizesAt, static_cast<quint16>(headerSize));
    w.u16(sizesAt + 2, static_cast<quint16>(phEntry));
    w.u16(sizesAt + 6, static_cast<quint16>(shEntry));

    // Program headers: a PT_LOAD that is no note, then the PT_NOTE.
    if (o.programHeaders) {
        // e_phoff sits right after e_entry; without program headers, e_phoff and phnum stay 0.
        w.word(24 + ws, static_cast<quint64>(headerSize), wide);
        w.u16(sizesAt + 2 + 2, static_cast<quint16>(phCount));
        const qsizetype note = headerSize + phEntry;
        w.u32(headerSize, 1); // PT_LOAD
        w.u32(note, 4);       // PT_NOTE
        // p_offset, p_filesz and p_align sit at 8, 32 and 48 in 64-bit entries (p_flags comes
        // second there) and at 4, 16 and 28 in 32-bit entries.
        w.word(note + (wide ? 8 : 4), static_cast<quint64>(notesAt), wide);
        w.word(note + (wide ? 32 : 16), static_cast<quint64>(notesSize), wide);
        w.word(note + (wide ? 48 : 28), static_cast<quint64>(alignment), wide);
    }

    // Section headers: the null section, a PROGBITS section, then the note section.
    if (o.sectionHeaders) {
        // The table follows the last note, aligned to 8. The null entry stays all zero, and the
        // reserve at the end makes all three entries exist in the file.
        const qsizetype shAt = alignUp(at, 8);
        w.word(24 + 2 * ws, static_cast<quint64>(shAt), wide);
        w.u16(sizesAt + 6 + 2, 3);
        w.u32(shAt + shEntry + 4, 1); // SHT_PROGBITS
        const qsizetype note = shAt + 2 * shEntry;
        image.noteSectionHeaderAt = note;
        w.u32(note + 4, 7); // SHT_NOTE
        // sh_offset follows sh_name, sh_type, sh_flags and sh_addr; sh_size follows it, and
        // sh_addralign comes after sh_link and sh_info, hence the extra 8.
        const qsizetype offsetField = 8 + 2 * ws;
        w.word(note + offsetField, static_cast<quint64>(notesAt), wide);
        w.word(note + offsetField + ws, static_cast<quint64>(notesSize), wide);
        w.word(note + offsetField + 2 * ws + 8, static_cast<quint64>(alignment), wide);
        w.reserve(shAt + 3 * shEntry);
    }
    image.bytes = w.bytes;
    return image;
}

PeImage buildPe(bool plus, quint32 fileVersionMs, quint32 fileVersionLs) {
    ByteWriter w;
    PeImage image;
    // PE headers start at 0x40 and the resource section's raw data at 0x200.
    constexpr qsizetype peAt = 0x40;
    constexpr qsizetype rawAt = 0x200;
    constexpr quint32 rva = 0x1000;
    const quint16 optionalSize = plus ? 240 : 224;

    w.raw(0, "MZ");
    image.lfanewAt = 0x3c;
    // e_lfanew, at 0x3c, points to the PE signature.
    w.u32(image.lfanewAt, peAt);
    w.raw(peAt, QByteArrayView("PE\0\0", 4));
    w.u16(peAt + 4, plus ? 0x8664 : 0x14c);
    image.sectionCountAt = peAt + 6;
    w.u16(image.sectionCountAt, 1);
    w.u16(peAt + 20, optionalSize);
    w.u16(peAt + 22, plus ? 0x0022 : 0x0102);

    const qsizetype opt = peAt + 24;
    w.u16(opt, plus ? 0x20b : 0x10b);
    // The image base is 8 bytes at +24 in PE32+, but 4 bytes at +28 in PE32, where BaseOfData
    // takes +24.
    if (plus)
        w.u64(opt + 24, 0x140000000);
    else
        w.u32(opt + 28, 0x400000);
    w.u32(opt + 32, 0x1000); // section alignment
    w.u32(opt + 36, 0x200);  // file alignment
    w.u32(opt + 56, 0x2000); // size of image
    w.u32(opt + 60, 0x200);  // size of headers
    w.u16(opt + 68, 2);      // GUI subsystem
    const qsizetype countAt = opt + (plus ? 108 : 92);
    w.u32(countAt, 16);
    // NumberOfRvaAndSizes is followed by 8-byte data directories; the resource directory is index
    // 2, hence 4 + 2*8.
    const qsizetype resourceDirAt = countAt + 4 + 2 * 8;

    // The resource section, offsets relative to its start.
    constexpr qsizetype iconDir = 0x20;
    constexpr qsizetype nameDir = 0x30;
    constexpr qsizetype languageDir = 0x48;
    constexpr qsizetype dataEntry = 0x60;
    constexpr qsizetype versionInfo = 0x70;
    constexpr quint16 versionInfoSize = 92;
    constexpr qsizetype resourceSize = versionInfo + versionInfoSize;
    w.u32(resourceDirAt, rva);
    w.u32(resourceDirAt + 4, resourceSize);

    // The single section header follows the optional header, whose size depends on plus.
    const qsizetype section = opt + optionalSize;
    w.raw(section, ".rsrc");
    w.u32(section + 8, resourceSize);
    w.u32(section + 12, rva);
    w.u32(section + 16, 0x200);
    w.u32(section + 20, rawAt);
    w.u32(section + 36, 0x40000040);

    // Each resource directory has a 16-byte header whose last u16 counts ID entries; the entries
    // follow it, so the lambda returns the file offset of the first entry.
    const auto directory = [&w](qsizetype at, quint16 ids) {
        w.u16(rawAt + at + 14, ids);
        return rawAt + at + 16;
    };
    image.resourcesAt = rawAt;
    const qsizetype rootEntries = directory(0, 2);
    w.u32(rootEntries, 3); // RT_ICON, an empty directory
    // The high bit marks an entry that points to a subdirectory; the offsets are relative to the
    // section start.
    w.u32(rootEntries + 4, 0x80000000u | iconDir);
    image.versionTypeEntryAt = rootEntries + 8;
    w.u32(image.versionTypeEntryAt, 16);
    w.u32(image.versionTypeEntryAt + 4, 0x80000000u | nameDir);
    directory(iconDir, 0);
    image.nameEntryAt = directory(nameDir, 1);
    w.u32(image.nameEntryAt, 1);
    w.u32(image.nameEntryAt + 4, 0x80000000u | languageDir);
    image.languageEntryAt = directory(languageDir, 1);
    w.u32(image.languageEntryAt, 0x409);
    // Without the high bit, this entry is a leaf pointing to the data entry.
    w.u32(image.languageEntryAt + 4, dataEntry);
    image.dataEntryAt = rawAt + dataEntry;
    // The data entry holds an RVA, not a file offset: rva + 0x70 maps to file offset 0x200 + 0x70.
    w.u32(image.dataEntryAt, rva + versionInfo);
    w.u32(image.dataEntryAt + 4, versionInfoSize);

    const qsizetype vi = rawAt + versionInfo;
    image.versionInfoAt = vi;
    // The header holds the total length, the value length 52 and a type left 0. The key follows at
    // +6 as 15 UTF-16 units, with a zero terminator and padding up to +40.
    w.u16(vi, versionInfoSize);
    w.u16(vi + 2, 52);
    for (qsizetype i = 0; i < 15; ++i)
        w.u16(vi + 6 + 2 * i, static_cast<quint16>("VS_VERSION_INFO"[i]));
    const qsizetype ffi = vi + 40;
    w.u32(ffi, 0xfeef04bd);
    w.u32(ffi + 4, 0x00010000);
    w.u32(ffi + 8, fileVersionMs);
    w.u32(ffi + 12, fileVersionLs);
    w.u32(ffi + 16, 0x00090009); // product version 9.9.9.9
    w.u32(ffi + 20, 0x00090009);
    w.u32(ffi + 24, 0x3f);
    w.u32(ffi + 32, 0x40004);
    w.u32(ffi + 36, 1);
    // Fills the raw data out to the 0x200 bytes that the section header declares.
    w.reserve(rawAt + 0x200);
    image.bytes = w.bytes;
    return image;
}

} // namespace kv::test
