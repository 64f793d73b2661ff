/*
 * Test doubles for the install engine. FakeFileNames plays the web service that turns a fid into a
 * file name. MemoryFileSource delivers those files from a hash through the steps a real download
 * takes, writing each to a temporary file beside its target and renaming it into place.
 * RecordingHost keeps the rows, statuses and progress the engine reports, so tests can compare
 * them afterwards.
 */
#pragma once

#include "updater_app/core/install/InstallHost.h"
#include "updater_app/core/install/ModuleFileSource.h"
#include "updater_app/core/service/Ikvupdater.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <optional>

namespace kv::updater::test {

// The web service's file names: fid n is `pattern` with n for "%1"; one fid can be made to
// fail.
class FakeFileNames final : public Ikvupdater {
public:
    Result<QString> GetVersionInfo() override { return QStringLiteral("1"); }
    // failingFid starts at -1, so no fid fails until a test sets one. The pattern "module%1.bin"
    // with fid 3 gives "module3.bin".
    Result<QString> GetFileNameByID(qint32 aID) override {
        if (aID == failingFid)
            return Error::network(QStringLiteral("GetFileNameByID failed"));
        return pattern.arg(aID);
    }
    Result<QStringList> GetUpdateInfo(const QStringList&, bool) override { return QStringList{}; }
    Result<void> SetClientData(const QStringList&) override { return {}; }

    QString pattern = QStringLiteral("module%1.bin");
    qint32 failingFid = -1;
};

// Module files from memory, delivered as the download does: the room asked for first,
// progress in two steps, the acceptance on the complete file, then one rename over the path.
class MemoryFileSource final : public ModuleFileSource {
public:
    struct Fetch {
        QString fileName;
        QString path;
        qint64 announcedBytes = -1;
    };

    // The fetch is recorded before anything can fail, so fetches also lists refused files. Then
    // come the hook, the lookup, the room check, progress, the write, acceptance and the rename,
    // in that order.
    Result<void> fetch(const ModuleFileRequest& request) override {
        const QString& path = request.path;
        fetches.append({request.fileName, path, request.announcedBytes});
        if (beforeFetch)
            beforeFetch(request.fileName);
        const auto found = files.constFind(request.fileName);
        if (found == files.cend())
            return Error::network(QStringLiteral("404 for %1").arg(request.fileName));
        const qint64 size = found->size();
        // A file larger than announced is refused before any room is asked for; a smaller one
        // passes.
        if (request.announcedBytes >= 0 && size > request.announcedBytes)
            return Error::badFormat(QStringLiteral("more than announced"));
        if (request.room) {
            // Room is asked for the announced size when there is one, otherwise for the file's
            // real size.
            if (Result<void> fits = request.room(request.announcedBytes >= 0 ? request.announcedBytes : size); !fits)
                return fits;
        }
        // For a 100-byte file progress reports 0, 50 and 100. A false from progress cancels before
        // anything is written.
        for (qint64 received : {qint64{0}, size / 2, size}) {
            if (request.progress && !request.progress(received))
                return Error::cancelled(QStringLiteral("cancelled"));
        }
        // The part file sits beside the target with a suffix, and it is removed whenever
        // acceptance or the rename fails, so a refused file leaves nothing behind.
        const QString part = path + QStringLiteral("._download_temp");
        QFile file(part);
        if (!file.open(QIODevice::WriteOnly))
            return Error::io(file.errorString());
        file.write(*found);
        file.close();
        if (request.acceptance) {
            if (Result<void> accepted = request.acceptance(part); !accepted) {
                QFile::remove(part);
                return accepted;
            }
        }
        std::error_code error;
        // The rename replaces a target that already exists, so one rename puts the new file in
        // place.
        std::filesystem::rename(QFile::encodeName(part).toStdString(), QFile::encodeName(path).toStdString(), error);
        if (error) {
            QFile::remove(part);
            return Error::io(QString::fromStdString(error.message()));
        }
        return {};
    }

    QHash<QString, QByteArray> files;
    QList<Fetch> fetches;
    std::function<void(const QString&)> beforeFetch;
};

// Records what the page would show.
class RecordingHost final : public InstallHost {
public:
    // Each new row's status starts empty, which gives setRowStatus an entry at that row to
    // overwrite.
    void addRow(const QString& title, const QString&, int) override {
        titles.append(title);
        statuses.append(QString());
    }
    void setRowStatus(int row, const QString& status) override { statuses[row] = status; }
    // The percent and the label are appended together, so the same index in both lists belongs to
    // one call; nullopt is kept as it is.
    void showProgress(std::optional<int> percent, const QString& label) override {
        percents.append(percent);
        labels.append(label);
    }
    // onPump lets a test run code each time the engine pumps messages.
    void pumpMessages() override {
        if (onPump)
            onPump();
    }

    QStringList titles;
    QStringList statuses;
    QList<std::optional<int>> percents;
    QStringList labels;
    std::function<void()> onPump;
};

} // namespace kv::updater::test
