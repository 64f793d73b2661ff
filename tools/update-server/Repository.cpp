/*
 * Builds the server's catalogue from a repository folder. load reads the optional service.json for
 * the version text, then gives each subfolder's app.json to a fresh ManifestReader. The reader
 * turns the JSON into the Application tree of groups, modules and actions, checking each value as
 * it goes. While reading it also collects two maps: fid to served name, and served name to file on
 * disk. load merges those maps across applications and rejects a clsid or fid that two manifests
 * claim differently; the first problem found stops the whole load, and the lookups afterwards only
 * read what load built.
 */
#include "Repository.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <optional>

namespace kv::updateserver {

// Kept when there is no service.json, or when it has no "version" key.
const QString Repository::defaultVersionText = QStringLiteral("kvupdate test service 1.0");

namespace {

// Gives an io error when the file cannot be opened. Gives a badFormat error, with the parser's
// byte offset, when the text is not JSON or its top level is not an object.
Result<QJsonObject> readJsonObject(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error::io(QStringLiteral("%1: %2").arg(path, file.errorString()));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return Error::badFormat(
            QStringLiteral("%1: %2 at offset %3").arg(path, parseError.errorString()).arg(parseError.offset));
    if (!document.isObject())
        return Error::badFormat(QStringLiteral("%1: the manifest must be a JSON object").arg(path));
    return document.object();
}

// Reads one application's manifest; every problem names the file and the place in it.
class ManifestReader final {
    Q_DISABLE_COPY_MOVE(ManifestReader)

public:
    // Its sets and maps fill up while read runs, so load makes a new reader for every application
    // folder rather than reusing one.
    ManifestReader(QString manifestPath, QString filesFolder, QString appFolder)
        : m_manifestPath(std::move(manifestPath))
        , m_filesFolder(std::move(filesFolder))
        , m_appFolder(std::move(appFolder)) {}

    // The order of steps matters: m_versions must be filled before readGroups, because every
    // action's version is checked against it. "aid" goes through QVariant, so a number in the
    // manifest is accepted as well as a string.
    Result<Application> read(const QJsonObject& object) {
        Application app;
        app.folder = m_appFolder;
        app.aid = object.value(QLatin1String("aid")).toVariant().toString();
        app.clsid = object.value(QLatin1String("clsid")).toString();
        app.title = object.value(QLatin1String("title")).toString();
        if (app.clsid.isEmpty())
            return problem(QStringLiteral("the application has no \"clsid\""));
        // A missing or non-array "versions" gives an empty list; then any action at all fails its
        // version check.
        for (const QJsonValue& version : object.value(QLatin1String("versions")).toArray()) {
            if (!version.isString() || version.toString().isEmpty())
                return problem(QStringLiteral("every entry of \"versions\" must be a version id"));
            app.versions << version.toString();
        }
        m_versions = QSet<QString>(app.versions.cbegin(), app.versions.cend());
        auto groups = readGroups(object.value(QLatin1String("groups")).toArray(), QStringLiteral("groups"));
        if (!groups)
            return groups.error();
        app.groups = std::move(*groups);
        return app;
    }

    // The files this manifest names: served name -> path on disk.
    const QHash<QString, QString>& files() const { return m_files; }
    // File id to served name, for the actions that carry a file; load merges these across
    // applications and checks them for clashes.
    const QHash<qint32, QString>& fileIds() const { return m_fileIds; }

private:
    // Every message starts with the manifest path and then the place, e.g.
    // "<root>/editor/app.json: groups[0].modules[1]: "filename" is missing".
    Error problem(const QString& what) const {
        return Error::badFormat(QStringLiteral("%1: %2").arg(m_manifestPath, what));
    }

    // Walks the groups depth first and builds place strings such as groups[2].groups[0] for
    // messages. Nested groups recurse on the same reader, so m_gids catches a gid repeated
    // anywhere in this application's tree, though not across applications. An entry that is not an
    // object reads as an empty object and fails the gid check.
    Result<std::vector<ModuleGroup>> readGroups(const QJsonArray& array, const QString& where) {
        std::vector<ModuleGroup> groups;
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QString place = QStringLiteral("%1[%2]").arg(where).arg(i);
            const QJsonObject object = array.at(i).toObject();
            ModuleGroup group;
            const QJsonValue gid = object.value(QLatin1String("gid"));
            // The last test rejects fractions: for 3.5, toInt does not give 3.5 back, so the
            // comparison fails.
            if (!gid.isDouble() || gid.toDouble() < 0 || gid.toDouble() > 2147483647.0 || gid.toDouble() != gid.toInt())
                return problem(place + QStringLiteral(": \"gid\" must be a number from 0 to 2147483647"));
            group.gid = gid.toInt();
            if (m_gids.contains(group.gid))
                return problem(place + QStringLiteral(": gid %1 is used twice").arg(group.gid));
            m_gids.insert(group.gid);
            group.clsid = object.value(QLatin1String("clsid")).toString();
            group.title = object.value(QLatin1String("title")).toString();
            group.description = object.value(QLatin1String("description")).toString();
            group.required = object.value(QLatin1String("required")).toBool(false);
            group.workaround = object.value(QLatin1String("workaround")).toBool(false);
            const QJsonArray modules = object.value(QLatin1String("modules")).toArray();
            for (qsizetype m = 0; m < modules.size(); ++m) {
                auto module = readModule(modules.at(m).toObject(), place + QStringLiteral(".modules[%1]").arg(m));
                if (!module)
                    return module.error();
                group.modules.push_back(std::move(*module));
            }
            auto nested =
                readGroups(object.value(QLatin1String("groups")).toArray(), place + QStringLiteral(".groups"));
            if (!nested)
                return nested.error();
            group.groups = std::move(*nested);
            groups.push_back(std::move(group));
        }
        return groups;
    }

    // A module must have a filename; dest_folder may be empty. Actions are read in order, and the
    // first bad one ends the read.
    Result<Module> readModule(const QJsonObject& object, const QString& place) {
        Module module;
        module.destFolder = object.value(QLatin1String("dest_folder")).toString();
        module.filename = object.value(QLatin1String("filename")).toString();
        if (module.filename.isEmpty())
            return problem(place + QStringLiteral(": \"filename\" is missing"));
        const QJsonArray actions = object.value(QLatin1String("actions")).toArray();
        for (qsizetype a = 0; a < actions.size(); ++a) {
            auto action = readAction(actions.at(a).toObject(), place + QStringLiteral(".actions[%1]").arg(a));
            if (!action)
                return action.error();
            module.actions.push_back(std::move(*action));
        }
        return module;
    }

    // An action without "file" is returned with fid as given (0 when absent) and adds nothing to
    // the maps. With a file, the name must be a plain entry of files/, so no separator, "." or
    // ".." can point outside that folder.
    Result<ModuleAction> readAction(const QJsonObject& object, const QString& place) {
        ModuleAction action;
        action.version = object.value(QLatin1String("version")).toString();
        if (!m_versions.contains(action.version))
            return problem(place + QStringLiteral(": \"version\" must be one of the application's versions"));
        auto mode = updateMode(object.value(QLatin1String("updatemode")));
        if (!mode)
            return problem(place + QStringLiteral(": \"updatemode\" must be 0 to 5 or nothing, install, backup, "
                                                  "missing, delete, run"));
        action.updatemode = *mode;
        action.fid = object.value(QLatin1String("fid")).toInt(0);
        const QString file = object.value(QLatin1String("file")).toString();
        if (file.isEmpty())
            return action;
        if (action.fid <= 0)
            return problem(place + QStringLiteral(": an action with a \"file\" needs a positive \"fid\""));
        if (file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\')) || file == QLatin1String("..") ||
            file == QLatin1String("."))
            return problem(place + QStringLiteral(": \"file\" must be a plain name inside files/"));
        const QFileInfo info(QDir(m_filesFolder).filePath(file));
        if (!info.isFile())
            return problem(place + QStringLiteral(": %1 does not exist").arg(info.filePath()));
        // A "filesize" key in the manifest is taken as given; the size on disk is used only when
        // the key is absent.
        action.filesize = object.contains(QLatin1String("filesize"))
                              ? static_cast<qint64>(object.value(QLatin1String("filesize")).toDouble())
                              : info.size();
        // Served names carry the application folder: file setup.exe in folder editor is served as
        // editor/setup.exe, so two applications can each have a setup.exe.
        action.fileName = m_appFolder + QLatin1Char('/') + file;
        m_files.insert(action.fileName, info.absoluteFilePath());
        m_fileIds.insert(action.fid, action.fileName);
        return action;
    }

    // Accepts a number from 0 to 5, or one of the names, which map to their position: "backup"
    // gives 2 and "run" gives 5. For 2.5, toInt(-1) fails the numeric test; a number has no string
    // value, so no name matches and the result is nullopt.
    static std::optional<int> updateMode(const QJsonValue& value) {
        static const QStringList names = {QStringLiteral("nothing"), QStringLiteral("install"),
                                          QStringLiteral("backup"),  QStringLiteral("missing"),
                                          QStringLiteral("delete"),  QStringLiteral("run")};
        if (value.isDouble() && value.toInt(-1) >= 0 && value.toInt(-1) <= 5)
            return value.toInt();
        const auto index = names.indexOf(value.toString());
        if (index >= 0)
            return static_cast<int>(index);
        return std::nullopt;
    }

    QString m_manifestPath;
    QString m_filesFolder;
    QString m_appFolder;
    // The application's version ids, used to check each action's version.
    QSet<QString> m_versions;
    // Every gid seen so far anywhere in this manifest's group tree.
    QSet<qint32> m_gids;
    QHash<QString, QString> m_files;
    QHash<qint32, QString> m_fileIds;
};

} // namespace

// Subfolders are taken in name order, and those without app.json are skipped, so applications()
// follows folder names. A missing root gives notFound. A service.json that exists but fails to
// parse stops the load.
Result<Repository> Repository::load(const QString& root) {
    const QDir rootDir(root);
    if (!rootDir.exists())
        return Error::notFound(QStringLiteral("%1: no such folder").arg(root));
    Repository repository;
    if (rootDir.exists(QStringLiteral("service.json"))) {
        auto service = readJsonObject(rootDir.filePath(QStringLiteral("service.json")));
        if (!service)
            return service.error();
        if (service->contains(QLatin1String("version")))
            repository.m_versionText = service->value(QLatin1String("version")).toString();
    }
    const QStringList folders = rootDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& folder : folders) {
        const QString manifestPath = rootDir.filePath(folder + QStringLiteral("/app.json"));
        if (!QFileInfo::exists(manifestPath))
            continue;
        auto object = readJsonObject(manifestPath);
        if (!object)
            return object.error();
        ManifestReader reader(manifestPath, rootDir.filePath(folder + QStringLiteral("/files")), folder);
        auto app = reader.read(*object);
        if (!app)
            return app.error();
        // Goes through application, which compares without regard to case, so {ABC} and {abc}
        // count as the same clsid.
        if (repository.application(app->clsid))
            return Error::badFormat(QStringLiteral("%1: clsid %2 is offered twice").arg(manifestPath, app->clsid));
        // A fid already known must name the same served name, or load fails. For example, fid 7 as
        // editor/a.exe in one manifest and viewer/b.exe in another is an error.
        for (auto it = reader.fileIds().cbegin(); it != reader.fileIds().cend(); ++it) {
            const QString known = repository.m_fileNames.value(it.key());
            if (!known.isEmpty() && known != it.value())
                return Error::badFormat(
                    QStringLiteral("%1: fid %2 already names %3").arg(manifestPath).arg(it.key()).arg(known));
            repository.m_fileNames.insert(it.key(), it.value());
        }
        // Served names start with the folder name, so entries from different applications do not
        // share keys here.
        repository.m_filePaths.insert(reader.files());
        repository.m_applications.push_back(std::move(*app));
    }
    return repository;
}

// A linear search in load order. It returns a pointer into m_applications, which stays valid while
// the vector is not changed.
const Application* Repository::application(const QString& clsid) const {
    for (const Application& app : m_applications) {
        if (app.clsid.compare(clsid, Qt::CaseInsensitive) == 0)
            return &app;
    }
    return nullptr;
}

QString Repository::fileName(qint32 fid) const {
    return m_fileNames.value(fid);
}

QString Repository::filePath(const QString& name) const {
    return m_filePaths.value(name);
}

} // namespace kv::updateserver
