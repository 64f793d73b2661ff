#pragma once

#include <QByteArray>

// Small but well-formed executables carrying a file version, built byte by byte so the tests can
// cover word sizes, byte orders and formats that this machine's toolchain does not produce, and
// can damage them at known places.
namespace kv::test {

struct ElfOptions {
    bool wide = true; // ELFCLASS64
    bool bigEndian = false;
    bool sectionHeaders = true;
    bool programHeaders = true;
    quint32 noteAlignment = 4;
    bool versionNote = true; // else only a foreign note
    quint32 versionMs = 0;
    quint32 versionLs = 0;
};

struct ElfImage {
    QByteArray bytes;
    qsizetype notesAt = 0;             // header of the foreign note that opens the note block
    qsizetype versionNoteAt = 0;       // header of the version note
    qsizetype noteSectionHeaderAt = 0; // the section header of the note section
};

// A note block with a foreign "GNU" note of type 1 ahead of the version note, whose padding differs
// between 4- and 8-byte alignment, reachable through an SHT_NOTE section and/or a PT_NOTE segment.
ElfImage buildElf(const ElfOptions& options);

struct PeImage {
    QByteArray bytes;
    qsizetype lfanewAt = 0;           // the DOS header's pointer to the PE header
    qsizetype sectionCountAt = 0;     // COFF NumberOfSections
    qsizetype resourcesAt = 0;        // the resource tree's root directory
    qsizetype versionTypeEntryAt = 0; // the root directory's entry for resource type 16
    qsizetype nameEntryAt = 0;        // the version name directory's entry
    qsizetype languageEntryAt = 0;    // the language directory's entry
    qsizetype dataEntryAt = 0;        // the data entry of the version resource
    qsizetype versionInfoAt = 0;      // VS_VERSIONINFO
};

// A PE32 or PE32+ image with one ".rsrc" section: an empty icon type ahead of the version type,
// one name, one language, and a VS_VERSIONINFO whose product version differs from the file version.
PeImage buildPe(bool plus, quint32 fileVersionMs, quint32 fileVersionLs);

} // namespace kv::test
