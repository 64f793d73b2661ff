// The updater's module download and archive extraction on large files, for
// bench/download_extract.sh, which runs curl and unzip on the same files beside it.
//
//   download_extract_bench download BASE NAME TARGET   DownloadAndExtract of BASE + NAME to TARGET
//   download_extract_bench extract ARCHIVE FOLDER      probe and extraction of ARCHIVE below FOLDER
//
// Prints one line of "key=value" figures: bytes, seconds and the process's peak resident
// memory in KiB, which must not grow with the file's size.
#include "platform/linux/CurlHttpClientFactory.h"
#include "platform/linux/SystemClock.h"
#include "updater_app/core/install/DownloadAndExtract.h"
#include "updater_app/core/install/ExtractionFolder.h"
#include "updater_app/core/install/ZipArchive.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <sys/resource.h>

using namespace kv;
using namespace kv::updater;

namespace {

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int fail(const QString& message) {
    QTextStream(stderr) << "download_extract_bench: " << message << '\n';
    return 1;
}

int download(const QString& base, const QString& name, const QString& target) {
    platform::CurlHttpClientFactory http;
    platform::SystemClock clock;
    DownloadAndExtract run(http, clock, base);
    int progressCalls = 0;
    QElapsedTimer timer;
    timer.start();
    ModuleFileRequest request;
    request.fileName = name;
    request.path = target;
    request.progress = [&](qint64) {
        ++progressCalls;
        return true;
    };
    const Result<DownloadOutcome> outcome = run.run(request);
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    if (!outcome)
        return fail(outcome.error().message);
    QTextStream(stdout) << "bytes=" << outcome->bytesReceived << " seconds=" << seconds
                        << " progress_calls=" << progressCalls << " peak_rss_kib=" << peakResidentKiB() << '\n';
    return 0;
}

int extract(const QString& archivePath, const QString& folder) {
    QElapsedTimer timer;
    timer.start();
    const Result<ZipArchive::Content> content = ZipArchive::probe(archivePath);
    if (!content || *content != ZipArchive::Content::Archive)
        return fail(archivePath + QStringLiteral(" is no zip archive"));
    Result<std::unique_ptr<ZipArchive>> archive = ZipArchive::open(archivePath);
    if (!archive)
        return fail(archive.error().message);
    Result<std::unique_ptr<ExtractionFolder>> into = ExtractionFolder::create(folder);
    if (!into)
        return fail(into.error().message);
    const Result<QString> file = (*archive)->extractSingleFile(**into);
    if (!file)
        return fail(file.error().message);
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    QTextStream(stdout) << "bytes=" << QFileInfo(*file).size() << " seconds=" << seconds
                        << " peak_rss_kib=" << peakResidentKiB() << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == u"download")
        return download(args.at(2), args.at(3), args.at(4));
    if (args.size() == 4 && args.at(1) == u"extract")
        return extract(args.at(2), args.at(3));
    return fail(QStringLiteral("usage: download BASE NAME TARGET | extract ARCHIVE FOLDER"));
}
