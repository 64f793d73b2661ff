#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace kv::updateserver {

// What one application folder of the repository offers, as its manifest describes it.

struct ModuleAction {
    QString version; // the version id this action belongs to
    int updatemode = 0;
    qint32 fid = 0;
    qint64 filesize = 0;
    QString fileName; // the name GetFileNameByID gives for fid (empty: no file)
};

struct Module {
    QString destFolder;
    QString filename;
    std::vector<ModuleAction> actions;
};

struct ModuleGroup {
    qint32 gid = 0;
    QString clsid;
    QString title;
    QString description;
    bool required = false;
    bool workaround = false; // hidden by the client's selection page
    std::vector<Module> modules;
    std::vector<ModuleGroup> groups;
};

struct Application {
    QString folder; // the folder's name in the repository
    QString aid;
    QString clsid;
    QString title;
    QStringList versions; // version ids, oldest first
    std::vector<ModuleGroup> groups;
};

} // namespace kv::updateserver
