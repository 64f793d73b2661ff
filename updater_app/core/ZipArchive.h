#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <memory>

struct zip;

namespace kv::updater {

class ExtractionFolder;

// A downloaded module archive, read with libzip. The updater's archives hold exactly one
// file: that one is unpacked, and an archive with more is refused rather than leaving it
// to chance which of them lands at the target. Everything in it is outside input: entry
// names are checked before anything is written, and no more than a bound of bytes is ever
// unpacked, counted as they come out of the decompressor, whatever the headers claim.
class ZipArchive final {
    Q_DISABLE_COPY_MOVE(ZipArchive)

public:
    enum class Content {
        Archive,   // a zip archive: unpack it
        PlainFile, // no zip archive at all: the module file itself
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

    // The archive test: every entry is read to its end, so each one's CRC is checked,
    // and the whole stops with an error once more than maxBytes came out.
    Result<void> test(qint64 maxBytes = defaultMaxBytes) const;
    // The entries' names as stored, folders included.
    QStringList entryNames() const;
    // Unpacks the one file entry below the folder at its relative path and gives that
    // file's path. Refused, with nothing written: no file or more than one, a name that
    // is absolute, has a drive letter or climbs out with "..". Past maxBytes it stops with
    // an error (the folder's owner removes what was written).
    Result<QString> extractSingleFile(const ExtractionFolder& folder, qint64 maxBytes = defaultMaxBytes) const;

private:
    ZipArchive(zip* archive, QString path);

    zip* m_archive;
    QString m_path;
};

} // namespace kv::updater
