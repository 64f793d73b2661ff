/*
 * Reads the four-part version of an executable. The first four bytes choose either the ELF note
 * reader or the PE resource reader. The 32-bit word pair that reader returns is split into four
 * 16-bit numbers, which GetFileVersionString formats as dot-separated decimal.
 */
#include "components/FileVersion.h"

#include "components/BinaryFile.h"
#include "components/ElfVersionNote.h"
#include "components/PeVersionResource.h"

#include <optional>

namespace kv {

namespace {

std::optional<FixedFileVersion> readFixedFileVersion(const QString& fileName) {
    BinaryFile file(fileName);
    const std::optional<QByteArray> magic = file.read(0, 4);
    if (!magic)
        return std::nullopt;
    if (magic->startsWith("\x7f"
                          "ELF"))
        return readElfVersionNote(file);
    if (magic->startsWith("MZ"))
        return readPeVersionResource(file);
    return std::nullopt;
}

} // namespace

bool GetFileVersion(const QString& fileName, quint16& major, quint16& minor, quint16& release, quint16& build) {
    // Callers put the result straight into labels and requests; no failure may escape as an exception.
    try {
        const std::optional<FixedFileVersion> version = readFixedFileVersion(fileName);
        if (!version)
            return false;
        // Example: mostSignificant 0x00020005 gives major 2 and minor 5; leastSignificant
        // 0x0001000A gives release 1 and build 10.
        major = static_cast<quint16>(version->mostSignificant >> 16);
        minor = static_cast<quint16>(version->mostSignificant & 0xffff);
        release = static_cast<quint16>(version->leastSignificant >> 16);
        build = static_cast<quint16>(version->leastSignificant & 0xffff);
        return true;
    } catch (...) {
        return false;
    }
}

QString GetFileVersionString(const QString& fileName) {
    quint16 major = 0;
    quint16 minor = 0;
    quint16 release = 0;
    quint16 build = 0;
    if (!GetFileVersion(fileName, major, minor, release, build))
        return {};
    return QString::asprintf("%d.%d.%d.%d", int{major}, int{minor}, int{release}, int{build});
}

} // namespace kv
