#include "updater_app/core/install/ZipArchive.h"

#include "updater_app/core/install/ExtractionFolder.h"
#include "updater_app/core/install/NameText.h"
#include "updater_app/core/install/NewFileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <vector>
#include <zip.h>

namespace kv::updater {

namespace {

constexpr std::size_t readChunk = 64 * 1024;
// The smallest zip archive is its end-of-directory record alone.
constexpr qint64 smallestArchive = 22;

// The kinds of a Unix mode (S_IFMT and its values, as zip archives store them).
constexpr unsigned unixKindMask = 0170000;
constexpr unsigned unixRegularFile = 0100000;
// MS-DOS and NTFS attributes: a folder, and a reparse point (a link or a junction).
constexpr zip_uint32_t dosFolder = 0x10;
constexpr zip_uint32_t ntfsReparsePoint = 0x400;
// Group and others may read and run what the archive gives them, never write it.
constexpr unsigned safeModeBits = 0755;

QString libzipError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// Zip archives as packers write them begin with a local file header (or, empty, with the
// end record). A file that does not is the module itself, even when some bytes near its
// end happen to look like a zip directory that libzip then finds inconsistent; one that
// does but does not open is a damaged archive (cut short, for instance), never a module.
bool looksLikeZip(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head == QByteArrayLiteral("PK\x03\x04") || head == QByteArrayLiteral("PK\x05\x06");
}

struct OpenResult {
    zip* archive = nullptr;
    int error = ZIP_ER_OK;
};

OpenResult openChecked(const QString& path) {
    OpenResult result;
    result.archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &result.error);
    return result;
}

// The entry name as a path below the extraction folder, or nothing when it would not stay
// there: absolute, with a drive letter or climbing out. Backslashes separate folders too,
// as the archives are packed for the original platform.
std::optional<QString> relativePathOf(const QString& name) {
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':'))
        return std::nullopt;
    QStringList parts;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return std::nullopt;
        if (part != QLatin1String("."))
            parts.append(part);
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QLatin1Char('/'));
}

// The name exactly as stored; none when its bytes are no UTF-8.
std::optional<QString> storedName(zip* archive, zip_uint64_t index) {
    const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    if (!raw)
        return std::nullopt;
    return nametext::fromStrictUtf8(QByteArrayView(raw));
}

enum class EntryKind { File, Folder, Link, Device };

struct EntryAttributes {
    EntryKind kind = EntryKind::File;
    std::optional<QFileDevice::Permissions> permissions;
};

// What the packer recorded of the entry: a Unix mode (kind and permissions), or MS-DOS
// attributes, and a name ending in a separator, which makes a folder whatever else says.
EntryAttributes attributesOf(zip* archive, zip_uint64_t index, const QString& name) {
    EntryAttributes attributes;
    zip_uint8_t system = 0;
    zip_uint32_t external = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &external) == 0) {
        if (system == ZIP_OPSYS_UNIX) {
            const unsigned mode = external >> 16;
            switch (mode & unixKindMask) {
            case 0: // no kind recorded: a plain file
            case unixRegularFile:
                break;
            case 0040000:
                attributes.kind = EntryKind::Folder;
                break;
            case 0120000:
                attributes.kind = EntryKind::Link;
                break;
            default: // character and block devices, pipes, sockets
                attributes.kind = EntryKind::Device;
                break;
            }
            if ((mode & 07777) != 0)
                attributes.permissions = permissionsOfMode(mode & safeModeBits);
        } else if (system == ZIP_OPSYS_DOS || system == ZIP_OPSYS_WINDOWS_NTFS) {
            if ((external & ntfsReparsePoint) != 0)
                attributes.kind = EntryKind::Link;
            else if ((external & dosFolder) != 0)
                attributes.kind = EntryKind::Folder;
        }
    }
    if (name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\')))
        attributes.kind = EntryKind::Folder;
    return attributes;
}

QString kindText(EntryKind kind) {
    switch (kind) {
    case EntryKind::Folder:
        return QStringLiteral("a folder");
    case EntryKind::Link:
        return QStringLiteral("a link");
    case EntryKind::Device:
        return QStringLiteral("a device or a pipe");
    case EntryKind::File:
        break;
    }
    return QStringLiteral("a file");
}

} // namespace

ZipArchive::ZipArchive(zip* archive, QString path)
    : m_archive(archive)
    , m_path(std::move(path)) {
}

ZipArchive::~ZipArchive() {
    zip_discard(m_archive);
}

Result<ZipArchive::Content> ZipArchive::probe(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return Error::notFound(QStringLiteral("%1 does not exist").arg(path));
    if (info.size() < smallestArchive)
        return Content::PlainFile;
    const OpenResult opened = openChecked(path);
    if (opened.archive) {
        zip_discard(opened.archive);
        return Content::Archive;
    }
    if (opened.error == ZIP_ER_OPEN || opened.error == ZIP_ER_READ || opened.error == ZIP_ER_MEMORY)
        return Error::io(QStringLiteral("%1: %2").arg(path, libzipError(opened.error)));
    if (!looksLikeZip(path))
        return Content::PlainFile;
    return Error::badFormat(QStringLiteral("%1 is a damaged zip archive: %2").arg(path, libzipError(opened.error)));
}

Result<std::unique_ptr<ZipArchive>> ZipArchive::open(const QString& path) {
    const OpenResult opened = openChecked(path);
    if (!opened.archive)
        return Error::badFormat(QStringLiteral("%1: %2").arg(path, libzipError(opened.error)));
    return std::unique_ptr<ZipArchive>(new ZipArchive(opened.archive, path));
}

Result<ZipArchive::FileEntry> ZipArchive::fileEntry() const {
    // Every entry is judged before anything is written.
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    std::optional<FileEntry> found;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const std::optional<QString> name = storedName(m_archive, index);
        if (!name)
            return Error::accessDenied(QStringLiteral("%1: the name of entry %2 is no UTF-8").arg(m_path).arg(i));
        if (nametext::hasUnsafeCharacter(*name))
            return Error::accessDenied(QStringLiteral("%1: the entry \"%2\" holds a control or bidirectional character")
                                           .arg(m_path, nametext::visible(*name)));
        const std::optional<QString> relative = relativePathOf(*name);
        if (!relative)
            return Error::accessDenied(QStringLiteral("%1: the entry \"%2\" leaves its folder").arg(m_path, *name));
        const EntryAttributes attributes = attributesOf(m_archive, index, *name);
        if (attributes.kind != EntryKind::File)
            return Error::accessDenied(
                QStringLiteral("%1: the entry \"%2\" is %3, not a file").arg(m_path, *name, kindText(attributes.kind)));
        if (found)
            return Error::badFormat(QStringLiteral("%1 holds more than one file").arg(m_path));
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0)
            return Error::badFormat(QStringLiteral("%1: %2").arg(m_path, QString::fromUtf8(zip_strerror(m_archive))));
        found = FileEntry{index, *name, *relative, static_cast<qint64>(stat.size), attributes.permissions};
    }
    if (!found)
        return Error::badFormat(QStringLiteral("%1 holds no file").arg(m_path));
    return *found;
}

Result<QString> ZipArchive::extract(const FileEntry& entry, const ExtractionFolder& folder, qint64 maxBytes) const {
    const QString what = m_path + QLatin1Char(':') + entry.name;
    if (entry.size > maxBytes || entry.size < 0)
        return Error::failed(QStringLiteral("%1: the archive unpacks to more than %2 bytes").arg(what).arg(maxBytes));
    const QString target = QDir(folder.path()).filePath(entry.relativePath);
    const QString parent = QFileInfo(target).path();
    if (!QDir().mkpath(parent))
        return Error::io(QStringLiteral("%1 cannot be created").arg(parent));
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return Error::io(QStringLiteral("%1 cannot be created").arg(target));

    // libzip checks the CRC when the read reaches the entry's end; until then nothing of it
    // counts, and the declared size bounds what may come out before that.
    zip_file_t* file = zip_fopen_index(m_archive, entry.index, 0);
    if (!file)
        return Error::badFormat(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(zip_strerror(m_archive))));
    std::vector<char> buffer(readChunk);
    qint64 produced = 0;
    Result<void> outcome;
    for (;;) {
        const zip_int64_t got = zip_fread(file, buffer.data(), buffer.size());
        if (got < 0) {
            outcome = Error::badFormat(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(zip_file_strerror(file))));
            break;
        }
        if (got == 0)
            break;
        produced += got;
        if (produced > entry.size) {
            outcome = Error::badFormat(
                QStringLiteral("%1 unpacks to more than the %2 bytes it declares").arg(what).arg(entry.size));
            break;
        }
        if (out.write(buffer.data(), got) != got) {
            outcome = Error::io(QStringLiteral("%1 cannot be written: %2").arg(target, out.errorString()));
            break;
        }
    }
    zip_fclose(file);
    if (!outcome)
        return outcome.error();
    if (produced != entry.size)
        return Error::badFormat(
            QStringLiteral("%1 unpacks to %2 bytes, not the %3 it declares").arg(what).arg(produced).arg(entry.size));
    if (!out.flush() || out.error() != QFileDevice::NoError)
        return Error::io(QStringLiteral("%1 cannot be written: %2").arg(target, out.errorString()));
    out.close();
    QFile::setPermissions(target, entry.permissions ? *entry.permissions : newFileMode(target));
    return target;
}

Result<QString> ZipArchive::extractSingleFile(const ExtractionFolder& folder, qint64 maxBytes) const {
    Result<FileEntry> entry = fileEntry();
    if (!entry)
        return entry.error();
    return extract(*entry, folder, maxBytes);
}

} // namespace kv::updater
