#pragma once

#include "platform/Result.h"

#include <QFileDevice>
#include <QString>

#include <memory>
#include <optional>

struct zip;

namespace kv::updater {

class ExtractionFolder;

// A downloaded module archive, read with libzip. The updater's archives hold exactly one
// file: that one is unpacked, and an archive with anything else (a second file, a folder, a
// link, a device) is refused rather than leaving it to chance what lands at the target.
// Everything in it is outside input: entry names and kinds are judged before anything is
// written, and no more is ever unpacked than the entry declares and a bound allows, counted
// as the bytes come out of the decompressor.
//
// The archive is read once: the entry's data are checked against its CRC while they are
// written into the private extraction folder, and the file counts as unpacked only when the
// last byte has come out and matched. Whatever was written before a failure goes with the
// folder.
class ZipArchive final {
    Q_DISABLE_COPY_MOVE(ZipArchive)

public:
    enum class Content {
        Archive,   // a zip archive: unpack it
        PlainFile, // no zip archive at all: the module file itself
    };

    // The archive's one file, as its directory describes it.
    struct FileEntry {
        quint64 index = 0;
        QString name;         // as stored
        QString relativePath; // where it goes below the extraction folder
        qint64 size = 0;      // the unpacked size the archive declares
        // The mode the packer stored, without setuid, setgid, sticky and write for others
        // than the owner; none when the packer stored no Unix mode.
        std::optional<QFileDevice::Permissions> permissions;
    };

    // More than any module file the maker ships; a bound against archives that inflate
    // without end ("zip bombs").
    static constexpr qint64 defaultMaxBytes = qint64{8} << 30;

    // Whether the file is a zip archive, with libzip's consistency check of its
    // directory. An error is a damaged archive: it must be neither unpacked nor installed
    // as it is.
    static Result<Content> probe(const QString& path);
    static Result<std::unique_ptr<ZipArchive>> open(const QString& path);
    ~ZipArchive();

    // The one file entry. Refused (AccessDenied): a name that is absolute, has a drive
    // letter, climbs out with "..", is no UTF-8 or holds control or bidirectional
    // characters; an entry that is a folder, a link or a device. Refused (BadFormat): no
    // file or more than one.
    Result<FileEntry> fileEntry() const;
    // Unpacks the entry below the folder at its relative path and gives that file's path,
    // with the entry's mode, or the mode of a new file (newFileMode) when it has none. An
    // error when the data do not match the CRC or the declared size, or come past maxBytes
    // (the folder's owner removes what was written).
    Result<QString> extract(const FileEntry& entry, const ExtractionFolder& folder,
                            qint64 maxBytes = defaultMaxBytes) const;
    // fileEntry, then extract.
    Result<QString> extractSingleFile(const ExtractionFolder& folder, qint64 maxBytes = defaultMaxBytes) const;

private:
    ZipArchive(zip* archive, QString path);

    zip* m_archive;
    QString m_path;
};

} // namespace kv::updater
