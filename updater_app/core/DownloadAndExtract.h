#pragma once

#include "platform/Result.h"
#include "updater_app/core/ZipArchive.h"

#include <QString>

#include <functional>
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
// beside the target, then either unpacked (a zip archive holding exactly one file, tested
// first, into a fresh "_temp_<stamp>" folder beside the target) or taken as it is.
//
// The old target stays whole until the new file is complete: the finished file replaces it
// with one rename, so a failed, refused or cancelled call leaves the target as it was and
// removes the partial download; the extraction folder is always removed.
class DownloadAndExtract final {
    Q_DISABLE_COPY_MOVE(DownloadAndExtract)

public:
    // Called with the running byte count of this transfer (from 0 for every file) and the
    // expected size (-1 while unknown): once before the transfer starts, while bytes
    // arrive, and once more after the transfer, before anything is put in place. Answering
    // false cancels: the call then ends with an error of code Cancelled and the target as
    // it was. The install page pumps its events and tests its stop flag here.
    using Progress = std::function<bool(qint64 received, qint64 total)>;

    // Called on the complete new file (still at its temporary name) just before it
    // replaces the target; an error refuses it and leaves the target as it was. Mode 5
    // checks the code signature here.
    using Acceptance = std::function<Result<void>(const QString& completedFile)>;

    // Sent with every download, as the maker's server has always seen it.
    static constexpr const char* userAgent = "Mozilla/3.0 (compatible; Indy Library)";
    static constexpr const char* acceptedTypes = "text/html, */*";

    // downloadBase: the configuration's defHTTP, http or https only. The file name is
    // appended as one escaped path segment; the base is not changed (a base without a
    // trailing slash glues the name to its last segment, as the server expects).
    DownloadAndExtract(platform::HttpClientFactory& http, platform::Clock& clock, QString downloadBase);
    ~DownloadAndExtract();

    // The address that run() fetches for fileName, or an error for a base that is not
    // http/https or a name that could leave the download base: empty, absolute, a drive
    // letter, an empty, "." or ".." step (between "/" or "\"), control characters. The name
    // goes into the address percent-encoded as one segment, "/" included.
    Result<QString> addressFor(const QString& fileName) const;

    // Downloads fileName and puts the module file at targetPath (whose folder must exist).
    // Errors: a refused address, the transfer (Network/TimedOut), an HTTP status outside
    // 2xx, a damaged archive or one holding more or less than one file, an archive that
    // unpacks past maxBytes, a refused acceptance, the file system (Io), and Cancelled.
    Result<DownloadOutcome> run(const QString& fileName, const QString& targetPath, const Progress& progress = {},
                                const Acceptance& acceptance = {});

    // The bound on what one archive may unpack to.
    void setMaxExtractedBytes(qint64 bytes) { m_maxExtractedBytes = bytes; }

private:
    platform::HttpClientFactory& m_http;
    // One client for all files of a run, so the cookies a server sets reach its later
    // downloads; made at the first download.
    std::unique_ptr<platform::HttpClient> m_client;
    platform::Clock& m_clock;
    QString m_downloadBase;
    qint64 m_maxExtractedBytes = ZipArchive::defaultMaxBytes;
};

} // namespace kv::updater
