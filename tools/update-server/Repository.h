#pragma once

#include "Manifest.h"
#include "platform/Result.h"

#include <QHash>
#include <QString>

#include <vector>

namespace kv::updateserver {

// The applications the server offers, read from a folder that holds one folder per
// application:
//
//   <root>/service.json            optional: {"version": "the text GetVersionInfo answers"}
//   <root>/<app>/app.json          the manifest (see README.md)
//   <root>/<app>/files/<name>      the files its module actions download
//
// Only files that a manifest names are served, so no request can reach anything else.
class Repository final {
public:
    static const QString defaultVersionText;

    static Result<Repository> load(const QString& root);

    const QString& versionText() const { return m_versionText; }
    const std::vector<Application>& applications() const { return m_applications; }
    // By its clsid, compared without regard to case; nullptr when the repository has none.
    const Application* application(const QString& clsid) const;
    // The name under which the file of a file id is served; empty for an unknown id.
    QString fileName(qint32 fid) const;
    // The file on disk behind a served name; empty for a name no manifest gives.
    QString filePath(const QString& name) const;

private:
    QString m_versionText = defaultVersionText;
    std::vector<Application> m_applications;
    QHash<qint32, QString> m_fileNames;
    QHash<QString, QString> m_filePaths;
};

} // namespace kv::updateserver
