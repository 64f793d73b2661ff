#include "updater_app/core/ZipArchive.h"

#include "updater_app/core/ExtractionFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <vector>
#include <zip.h>

namespace kv::updater {

namespace {

constexpr std::size_t readChunk = 64 * 1024;
// The smallest zip archive is its end-of-directory record alone.
constexpr qint64 smallestArchive = 22;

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

bool isFolderEntry(const QString& name) {
    return name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
}

// Reads the entry to its end (which makes libzip compare its CRC), handing each piece to
// sink. `produced` counts what came out of the whole archive so far; past maxBytes the
// read stops.
template <typename Sink>
Result<void> readEntry(zip* archive, zip_uint64_t index, const QString& what, qint64& produced, qint64 maxBytes,
                       Sink&& sink) {
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file)
        return Error::badFormat(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(zip_strerror(archive))));
    std::vector<char> buffer(readChunk);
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
        if (produced > maxBytes) {
            outcome =
                Error::failed(QStringLiteral("%1: the archive unpacks to more than %2 bytes").arg(what).arg(maxBytes));
            break;
        }
        if (!sink(buffer.data(), static_cast<qint64>(got))) {
            outcome = Error::io(QStringLiteral("%1 cannot be written").arg(what));
            break;
        }
    }
    zip_fclose(file);
    return outcome;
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

QStringList ZipArchive::entryNames() const {
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(m_archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        names.append(name ? QString::fromUtf8(name) : QString());
    }
    return names;
}

Result<void> ZipArchive::test(qint64 maxBytes) const {
    qint64 produced = 0;
    const QStringList names = entryNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString what = m_path + QLatin1Char(':') + names.at(i);
        auto read = readEntry(m_archive, static_cast<zip_uint64_t>(i), what, produced, maxBytes,
                              [](const char*, qint64) { return true; });
        if (!read)
            return read.error();
    }
    return {};
}

Result<QString> ZipArchive::extractSingleFile(const ExtractionFolder& folder, qint64 maxBytes) const {
    // Every name is judged before anything is written.
    const QStringList names = entryNames();
    qsizetype fileIndex = -1;
    QString relative;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const auto path = relativePathOf(names.at(i));
        if (!path)
            return Error::accessDenied(
                QStringLiteral("%1: the entry \"%2\" leaves its folder").arg(m_path, names.at(i)));
        if (isFolderEntry(names.at(i)))
            continue;
        if (fileIndex >= 0)
            return Error::badFormat(QStringLiteral("%1 holds more than one file").arg(m_path));
        fileIndex = i;
        relative = *path;
    }
    if (fileIndex < 0)
        return Error::badFormat(QStringLiteral("%1 holds no file").arg(m_path));

    const QDir base(folder.path());
    const QString target = base.filePath(relative);
    const QString parent = QFileInfo(target).path();
    if (!QDir().mkpath(parent))
        return Error::io(QStringLiteral("%1 cannot be created").arg(parent));
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return Error::io(QStringLiteral("%1 cannot be created").arg(target));
    qint64 produced = 0;
    auto read =
        readEntry(m_archive, static_cast<zip_uint64_t>(fileIndex), m_path + QLatin1Char(':') + relative, produced,
                  maxBytes, [&out](const char* data, qint64 size) { return out.write(data, size) == size; });
    if (!read)
        return read.error();
    // A program packed with its execute bits stays a program.
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (zip_file_get_external_attributes(m_archive, static_cast<zip_uint64_t>(fileIndex), 0, &system, &attributes) ==
            0 &&
        system == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0111) != 0)
        permissions |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    out.setPermissions(permissions);
    if (!out.flush() || out.error() != QFileDevice::NoError)
        return Error::io(QStringLiteral("%1 cannot be written").arg(target));
    out.close();
    return target;
}

} // namespace kv::updater
