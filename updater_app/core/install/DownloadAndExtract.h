#pragma once

#include "platform/Result.h"
#include "updater_app/core/install/DownloadLimits.h"
#include "updater_app/core/install/ModuleFileSource.h"
#include "updater_app/core/install/ZipArchive.h"

#include <QString>

#include <memory>

namespace kv::platform {
class Clock;
class HttpClient;
class HttpClientFactory;
} // namespace kv::platform

namespace kv::updater {

// What one call brought to the target.
struct DownloadOutcome {
    qint64 bytesReceived = 0; // body bytes of this transfer (64-bit: files past 2 GiB)
    ZipArchive::Content content = ZipArchive::Content::PlainFile; // unpacked archive or the file as it came
    QString listedFileName; // the archive's one file entry, as stored; empty for a plain file
};

// Brings one module file from the download server to a target path: GET of the download
// base address (defHTTP) followed by the file name, streamed to "<target>._download_temp"
// beside the target, then either unpacked (a zip archive holding exactly one file, into a
// fresh "_temp_<stamp>" folder beside the target) or taken as it is.
//
// The server is not trusted with sizes or pace: a transfer stops once it brings more than
// the announced size, a file is refused before it is written when its file system has no
// room for it (the download, then an archive's unpacked file), and a transfer that stays
// below the low-speed limit for its time ends (DownloadLimits).
//
// The old target stays whole until the new file is complete: the finished file replaces it
// with one rename, so a failed, refused or cancelled call leaves the target as it was and
// removes the partial download; the extraction folder is always removed. A file that
// replaces another keeps that one's mode; a new one gets its archive entry's mode, or
// newFileMode.
class DownloadAndExtract final {
    Q_DISABLE_COPY_MOVE(DownloadAndExtract)

public:
    // Sent with every download, as the maker's server has always seen it.
    static constexpr const char* userAgent = "Mozilla/3.0 (compatible; Indy Library)";
    static constexpr const char* acceptedTypes = "text/html, */*";

    // downloadBase: the configuration's defHTTP, http or https only. The file name is
    // appended with each of its segments escaped; the base is not changed (a base without a
    // trailing slash glues the name to its last segment, as the server expects).
    DownloadAndExtract(platform::HttpClientFactory& http, platform::Clock& clock, QString downloadBase,
                       DownloadLimits limits = {});
    ~DownloadAndExtract();

    // The address that run() fetches for fileName, or an error for a base that is not
    // http/https or a name that could leave the download base or hide what it is: empty,
    // absolute, a drive letter, an empty, "." or ".." step (between "/" or "\"), control
    // or bidirectional characters, bytes that were no UTF-8. Each segment between "/" goes
    // into the address percent-encoded; the "/" stay.
    Result<QString> addressFor(const QString& fileName) const;

    // Downloads request.fileName and puts the module file at request.path (whose folder
    // must exist). The progress gets the running byte count (from 0 for every file): once
    // before the transfer starts, while bytes arrive, and once more after the transfer,
    // before anything is put in place; answering false cancels, and the call ends with an
    // error of code Cancelled and the target as it was. Without a room check of its own,
    // the request is checked against FreeSpace. Errors: a refused address, the transfer
    // (Network/TimedOut), more bytes than announced, an HTTP status outside 2xx, a damaged
    // archive or one holding anything but one file, an archive that unpacks past maxBytes,
    // a refused room or acceptance, the file system (Io), and Cancelled.
    Result<DownloadOutcome> run(const ModuleFileRequest& request);

    // The bound on what one archive may unpack to.
    void setMaxExtractedBytes(qint64 bytes) { m_maxExtractedBytes = bytes; }

private:
    platform::HttpClientFactory& m_http;
    // One client for all files of a run, so the cookies a server sets reach its later
    // downloads; made at the first download.
    std::unique_ptr<platform::HttpClient> m_client;
    platform::Clock& m_clock;
    QString m_downloadBase;
    DownloadLimits m_limits;
    qint64 m_maxExtractedBytes = ZipArchive::defaultMaxBytes;
};

} // namespace kv::updater
