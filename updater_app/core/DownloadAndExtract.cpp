#include "updater_app/core/DownloadAndExtract.h"

#include "platform/Clock.h"
#include "platform/FileSync.h"
#include "platform/HttpClient.h"
#include "updater_app/core/ExtractionFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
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
// folders ("app/file.zip"), sent escaped inside the one segment, but never climbs out, starts
// at a root or carries control characters.
bool isSafeFileName(const QString& name) {
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    const QStringList parts = QString(name).replace(u'\\', u'/').split(u'/');
    for (const QString& part : parts) {
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    }
    return !(name.size() >= 2 && name.at(1) == u':'); // a drive letter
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

DownloadAndExtract::DownloadAndExtract(platform::HttpClientFactory& http, platform::Clock& clock, QString downloadBase)
    : m_http(http)
    , m_clock(clock)
    , m_downloadBase(std::move(downloadBase)) {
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
        return Error::badFormat(
            QStringLiteral("the download file name \"%1\" is not a relative file name below the download address")
                .arg(fileName));
    return QString(m_downloadBase + QString::fromLatin1(QUrl::toPercentEncoding(fileName)));
}

Result<DownloadOutcome> DownloadAndExtract::run(const QString& fileName, const QString& targetPath,
                                                const Progress& progress, const Acceptance& acceptance) {
    const auto goOn = [&progress](qint64 received, qint64 total) {
        return !progress || progress(received, total);
    };
    if (!goOn(0, -1))
        return Error::cancelled(QStringLiteral("the download of %1 was cancelled").arg(fileName));

    Result<QString> address = addressFor(fileName);
    if (!address)
        return address.error();
    const QFileInfo target(targetPath);
    if (target.fileName().isEmpty() || target.isDir())
        return Error::failed(QStringLiteral("%1 is no file path").arg(targetPath));
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        return Error::notFound(QStringLiteral("the folder %1 does not exist").arg(folder));
    const QString targetFile = target.absoluteFilePath();
    const QString downloadFile = targetFile + QStringLiteral("._download_temp");
    const QString stamp = m_clock.now().toString(QStringLiteral("yyyyMMddHHmmss"));

    // A left-over download file (or a link someone placed under its name) is removed, so
    // the transfer creates a new plain file.
    QFile::remove(downloadFile);
    RemoveOnExit partial(downloadFile);

    platform::HttpRequest request;
    request.url = *address;
    request.userAgent = userAgent;
    request.headers.append({QByteArrayLiteral("Accept"), QByteArray(acceptedTypes)});
    request.noProxy = true;
    request.useCookies = true;
    if (!m_client)
        m_client = m_http.create();
    qint64 expected = -1;
    Result<platform::HttpResponse> response = m_client->download(request, downloadFile, [&](qint64 done, qint64 total) {
        expected = total;
        return goOn(done, total);
    });
    if (!response)
        return response.error();
    if (response->status < 200 || response->status > 299)
        return Error::network(QStringLiteral("%1 answered HTTP status %2").arg(*address).arg(response->status));
    if (!goOn(response->bodyBytes, expected))
        return Error::cancelled(QStringLiteral("the download of %1 was cancelled").arg(fileName));

    DownloadOutcome outcome;
    outcome.bytesReceived = response->bodyBytes;
    Result<ZipArchive::Content> content = ZipArchive::probe(downloadFile);
    if (!content)
        return Error::badFormat(QStringLiteral("%1 is a damaged archive: %2").arg(fileName, content.error().message));
    outcome.content = *content;

    if (*content == ZipArchive::Content::PlainFile) {
        if (acceptance) {
            if (Result<void> accepted = acceptance(downloadFile); !accepted)
                return accepted.error();
        }
        if (Result<void> moved = moveIntoPlace(downloadFile, targetFile); !moved)
            return moved.error();
        partial.keep();
        return outcome;
    }

    // The folder goes with the object on every path out of this block.
    Result<std::unique_ptr<ExtractionFolder>> extraction =
        ExtractionFolder::create(folder + QStringLiteral("/_temp_") + stamp);
    if (!extraction)
        return extraction.error();
    Result<std::unique_ptr<ZipArchive>> archive = ZipArchive::open(downloadFile);
    if (!archive)
        return archive.error();
    if (Result<void> tested = (*archive)->test(m_maxExtractedBytes); !tested)
        return tested.error();
    Result<QString> extracted = (*archive)->extractSingleFile(**extraction, m_maxExtractedBytes);
    if (!extracted)
        return extracted.error();
    outcome.listedFileName = QDir((*extraction)->path()).relativeFilePath(*extracted);
    if (acceptance) {
        if (Result<void> accepted = acceptance(*extracted); !accepted)
            return accepted.error();
    }
    if (Result<void> moved = moveIntoPlace(*extracted, targetFile); !moved)
        return moved.error();
    return outcome;
}

} // namespace kv::updater
