#include "updater_app/core/install/DownloadAndExtract.h"

#include "platform/Clock.h"
#include "platform/FileSync.h"
#include "platform/HttpClient.h"
#include "updater_app/core/install/ExtractionFolder.h"
#include "updater_app/core/install/FreeSpace.h"
#include "updater_app/core/install/NameText.h"
#include "updater_app/core/install/NewFileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

namespace kv::updater {

namespace {

// Removes the file it guards when it goes, unless told to keep it: the partial download
// never outlives a failure, whichever return path the failure takes.
class RemoveOnExit final {
    Q_DISABLE_COPY_MOVE(RemoveOnExit)

public:
    explicit RemoveOnExit(QString path)
        : m_path(std::move(path)) {}
    ~RemoveOnExit() {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    void keep() { m_path.clear(); }

private:
    QString m_path;
};

// The name the web service gave: a relative name below the download base. It may hold
// folders ("app/file.zip"), but never climbs out, starts at a root or carries characters
// that hide what it is.
bool isSafeFileName(const QString& name) {
    if (name.isEmpty() || nametext::hasUnsafeCharacter(name))
        return false;
    const QStringList parts = QString(name).replace(u'\\', u'/').split(u'/');
    for (const QString& part : parts) {
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    }
    return !(name.size() >= 2 && name.at(1) == u':'); // a drive letter
}

// The name as it goes into the address: each segment escaped, the "/" between them kept,
// as the server's folders are folders ("app/file.zip" is GET .../app/file.zip).
QString escapedPath(const QString& name) {
    QStringList segments;
    for (const QString& segment : name.split(u'/'))
        segments.append(QString::fromLatin1(QUrl::toPercentEncoding(segment)));
    return segments.join(u'/');
}

// One rename, which replaces an existing target in one step: at every moment the target is
// either the old file or the complete new one. QFile::rename would refuse an existing target.
Result<void> moveIntoPlace(const QString& source, const QString& target) {
    // The new file gets the rights of the one it replaces (an executable stays executable).
    const QFileInfo old(target);
    if (old.exists() && !old.isSymLink())
        QFile::setPermissions(source, old.permissions());
    // The new file must be on the disk before it takes the target's name.
    if (Result<void> synced = platform::syncFile(source); !synced)
        return synced;
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
        return Error::io(QStringLiteral("cannot move %1 to %2: %3")
                             .arg(source, target, QString::fromLocal8Bit(std::strerror(errno))));
    return {};
}

} // namespace

DownloadAndExtract::DownloadAndExtract(platform::HttpClientFactory& http, platform::Clock& clock, QString downloadBase,
                                       DownloadLimits limits)
    : m_http(http)
    , m_clock(clock)
    , m_downloadBase(std::move(downloadBase))
    , m_limits(limits) {
}

DownloadAndExtract::~DownloadAndExtract() = default;

Result<QString> DownloadAndExtract::addressFor(const QString& fileName) const {
    const QUrl base(m_downloadBase, QUrl::StrictMode);
    const QString scheme = base.scheme().toLower();
    if (!base.isValid() || (scheme != u"http" && scheme != u"https") || base.host().isEmpty())
        return Error::badFormat(
            QStringLiteral("the download address \"%1\" is not an http or https address").arg(m_downloadBase));
    // The web service names the file; it must not reach another path or another server.
    if (!isSafeFileName(fileName))
        return Error::accessDenied(
            QStringLiteral("the download file name \"%1\" is not a plain relative file name below the download address")
                .arg(nametext::visible(fileName)));
    return QString(m_downloadBase + escapedPath(fileName));
}

Result<DownloadOutcome> DownloadAndExtract::run(const ModuleFileRequest& request) {
    const auto goOn = [&request](qint64 received) {
        return !request.progress || request.progress(received);
    };
    const QString& fileName = request.fileName;
    const auto cancelled = [&fileName] {
        return Error::cancelled(QStringLiteral("the download of %1 was cancelled").arg(fileName));
    };
    if (!goOn(0))
        return cancelled();

    Result<QString> address = addressFor(fileName);
    if (!address)
        return address.error();
    const QFileInfo target(request.path);
    if (target.fileName().isEmpty() || target.isDir())
        return Error::failed(QStringLiteral("%1 is no file path").arg(request.path));
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        return Error::notFound(QStringLiteral("the folder %1 does not exist").arg(folder));
    const QString targetFile = target.absoluteFilePath();
    const QString downloadFile = targetFile + QStringLiteral("._download_temp");
    const QString stamp = m_clock.now().toString(QStringLiteral("yyyyMMddHHmmss"));
    const auto room = [&request, &folder](qint64 bytes) {
        return request.room ? request.room(bytes) : FreeSpace::ensure(folder, bytes);
    };
    const qint64 announced = request.announcedBytes;
    if (announced >= 0) {
        if (Result<void> fits = room(announced); !fits)
            return fits.error();
    }

    // A left-over download file (or a link someone placed under its name) is removed, so
    // the transfer creates a new plain file.
    QFile::remove(downloadFile);
    RemoveOnExit partial(downloadFile);

    platform::HttpRequest get;
    get.url = *address;
    get.userAgent = userAgent;
    get.headers.append({QByteArrayLiteral("Accept"), QByteArray(acceptedTypes)});
    get.noProxy = true;
    get.useCookies = true;
    get.lowSpeedBytesPerSecond = m_limits.lowSpeedBytesPerSecond;
    get.lowSpeedSeconds = m_limits.lowSpeedSeconds;
    if (!m_client)
        m_client = m_http.create();
    // The transfer stops as soon as the server sends (or says it will send) more than was
    // announced, or, with nothing announced, more than fits.
    bool beyondAnnounced = false;
    bool sizeChecked = announced >= 0;
    std::optional<Error> noRoom;
    Result<platform::HttpResponse> response = m_client->download(get, downloadFile, [&](qint64 done, qint64 total) {
        if (announced >= 0 && (done > announced || total > announced)) {
            beyondAnnounced = true;
            return false;
        }
        if (!sizeChecked && total >= 0) {
            sizeChecked = true;
            if (Result<void> fits = room(total); !fits) {
                noRoom = fits.error();
                return false;
            }
        }
        return goOn(done);
    });
    if (beyondAnnounced)
        return Error::badFormat(
            QStringLiteral("%1 sends more than the %2 bytes announced for it").arg(*address).arg(announced));
    if (noRoom)
        return *noRoom;
    if (!response)
        return response.error();
    if (response->status < 200 || response->status > 299)
        return Error::network(
            QStringLiteral("%1 answered HTTP status %2").arg(*address, QString::number(response->status)));
    if (!goOn(response->bodyBytes))
        return cancelled();

    DownloadOutcome outcome;
    outcome.bytesReceived = response->bodyBytes;
    Result<ZipArchive::Content> content = ZipArchive::probe(downloadFile);
    if (!content)
        return Error::badFormat(QStringLiteral("%1 is a damaged archive: %2").arg(fileName, content.error().message));
    outcome.content = *content;

    if (*content == ZipArchive::Content::PlainFile) {
        if (request.acceptance) {
            if (Result<void> accepted = request.acceptance(downloadFile); !accepted)
                return accepted.error();
        }
        QFile::setPermissions(downloadFile, newFileMode(downloadFile));
        if (Result<void> moved = moveIntoPlace(downloadFile, targetFile); !moved)
            return moved.error();
        partial.keep();
        return outcome;
    }

    Result<std::unique_ptr<ZipArchive>> archive = ZipArchive::open(downloadFile);
    if (!archive)
        return archive.error();
    Result<ZipArchive::FileEntry> entry = (*archive)->fileEntry();
    if (!entry)
        return entry.error();
    if (Result<void> fits = room(entry->size); !fits)
        return fits.error();
    // The folder goes with the object on every path out of this block, and with it
    // whatever a failed extraction wrote.
    Result<std::unique_ptr<ExtractionFolder>> extraction =
        ExtractionFolder::create(folder + QStringLiteral("/_temp_") + stamp);
    if (!extraction)
        return extraction.error();
    Result<QString> extracted = (*archive)->extract(*entry, **extraction, m_maxExtractedBytes);
    if (!extracted)
        return extracted.error();
    outcome.listedFileName = entry->name;
    if (request.acceptance) {
        if (Result<void> accepted = request.acceptance(*extracted); !accepted)
            return accepted.error();
    }
    if (Result<void> moved = moveIntoPlace(*extracted, targetFile); !moved)
        return moved.error();
    return outcome;
}

} // namespace kv::updater
