/*
 * Builds the GetUpdateInfo document for one application with QDomDocument and returns it as
 * indented lines. build works out which versions are offered. DocumentWriter then walks the
 * manifest's group tree depth first, keeping a module only when one of its actions belongs to an
 * offered version, and a group only when it keeps a module or a nested group. Pruning therefore
 * runs bottom-up, and an application with no surviving group yields an empty list instead of a
 * document.
 */
#include "UpdateInfoBuilder.h"

#include <QDomDocument>
#include <QSet>

namespace kv::updateserver {

namespace {

// Kept lower-case so the check against the lower-cased title finds it in any letter case.
const QString workaroundMarker = QStringLiteral("*** workaround ***");

class DocumentWriter final {
    Q_DISABLE_COPY_MOVE(DocumentWriter)

public:
    // The installed group clsids must already be upper-case; build upper-cases them so they match
    // the upper-cased group clsid.
    DocumentWriter(QSet<QString> versions, QSet<QString> installedGroups)
        : m_versions(std::move(versions))
        , m_installedGroups(std::move(installedGroups)) {}

    QDomDocument& document() { return m_document; }

    QDomElement text(const QString& name, const QString& value) {
        QDomElement element = m_document.createElement(name);
        element.appendChild(m_document.createTextNode(value));
        return element;
    }

    // The group's element, or a null element when neither it nor a nested group has
    // anything to do in the offered versions.
    QDomElement group(const ModuleGroup& group) {
        // Children are built before the group element itself, so an empty subtree can be dropped
        // before it is attached.
        QDomElement modules = m_document.createElement(QStringLiteral("modules"));
        for (const Module& module : group.modules) {
            QDomElement moduleElement = this->module(module);
            if (!moduleElement.isNull())
                modules.appendChild(moduleElement);
        }
        QDomElement nested = m_document.createElement(QStringLiteral("groups"));
        for (const ModuleGroup& child : group.groups) {
            QDomElement childElement = this->group(child);
            if (!childElement.isNull())
                nested.appendChild(childElement);
        }
        if (!modules.hasChildNodes() && !nested.hasChildNodes())
            return {};

        QDomElement element = m_document.createElement(QStringLiteral("group"));
        element.setAttribute(QStringLiteral("gid"), QString::number(group.gid));
        QString title = group.title;
        // A workaround group's title gets the marker appended once; a title that already contains
        // it, in any case, is left as it is.
        if (group.workaround && !title.toLower().contains(workaroundMarker))
            title += QLatin1Char(' ') + workaroundMarker;
        // A group the client reports as installed becomes required. The clsids compare
        // case-insensitively because both sides are upper-cased.
        const bool required = group.required || m_installedGroups.contains(group.clsid.toUpper());
        element.appendChild(text(QStringLiteral("title"), title));
        element.appendChild(text(QStringLiteral("description"), group.description));
        element.appendChild(text(QStringLiteral("required"), required ? QStringLiteral("1") : QStringLiteral("0")));
        element.appendChild(text(QStringLiteral("clsid"), group.clsid));
        element.appendChild(modules);
        // An empty groups element is left out, while modules is always written, even empty when
        // only nested groups survive.
        if (nested.hasChildNodes())
            element.appendChild(nested);
        return element;
    }

private:
    QDomElement module(const Module& module) {
        QDomElement element = m_document.createElement(QStringLiteral("module"));
        element.appendChild(text(QStringLiteral("dest_folder"), module.destFolder));
        element.appendChild(text(QStringLiteral("filename"), module.filename));
        bool any = false;
        for (const ModuleAction& action : module.actions) {
            // Actions for versions outside the offered set are skipped; a module with none left
            // returns null and is dropped by group.
            if (!m_versions.contains(action.version))
                continue;
            QDomElement actionElement = m_document.createElement(QStringLiteral("moduleaction"));
            actionElement.setAttribute(QStringLiteral("version"), action.version);
            actionElement.appendChild(text(QStringLiteral("updatemode"), QString::number(action.updatemode)));
            actionElement.appendChild(text(QStringLiteral("fid"), QString::number(action.fid)));
            actionElement.appendChild(text(QStringLiteral("filesize"), QString::number(action.filesize)));
            element.appendChild(actionElement);
            any = true;
        }
        return any ? element : QDomElement();
    }

    QDomDocument m_document;
    QSet<QString> m_versions;
    QSet<QString> m_installedGroups;
};

} // namespace

QString UpdateInfoBuilder::applicationOf(const QStringList& aAppInfo) {
    // Takes the text before the first '@': "{A}@client1" gives "{A}". With no '@' the whole first
    // element is returned, and an empty list gives a null string.
    return aAppInfo.isEmpty() ? QString() : aAppInfo.first().section(QLatin1Char('@'), 0, 0);
}

QStringList UpdateInfoBuilder::build(const Application& app, const QStringList& aAppInfo, bool aAll) {
    const QString installed = aAppInfo.value(1);
    const auto installedIndex = app.versions.indexOf(installed);
    // With versions v1, v2, v3 and v2 installed, only v3 is offered; with v3 installed nothing is,
    // and the result is empty. Setting aAll, or an installed id not in the list (including a
    // missing second element), offers all three.
    const QStringList offered = (aAll || installedIndex < 0) ? app.versions : app.versions.mid(installedIndex + 1);
    if (offered.isEmpty())
        return {};
    QSet<QString> installedGroups;
    for (const QString& group : aAppInfo.mid(2))
        installedGroups.insert(group.toUpper());

    // The writer filters actions by this set, while the versions element below keeps the
    // manifest's order.
    DocumentWriter writer(QSet<QString>(offered.cbegin(), offered.cend()), installedGroups);
    QDomDocument& document = writer.document();
    QDomElement groups = document.createElement(QStringLiteral("groups"));
    for (const ModuleGroup& group : app.groups) {
        QDomElement element = writer.group(group);
        if (!element.isNull())
            groups.appendChild(element);
    }
    if (!groups.hasChildNodes())
        return {};

    QDomElement root = document.createElement(QStringLiteral("application"));
    root.setAttribute(QStringLiteral("aid"), app.aid);
    // The root is attached only after the groups turned out non-empty, so the no-update case never
    // builds a partial document.
    document.appendChild(root);
    root.appendChild(writer.text(QStringLiteral("title"), app.title));
    root.appendChild(writer.text(QStringLiteral("clsid"), app.clsid));
    QDomElement versions = document.createElement(QStringLiteral("versions"));
    for (const QString& id : offered) {
        QDomElement version = document.createElement(QStringLiteral("version"));
        version.appendChild(writer.text(QStringLiteral("clsid"), id));
        versions.appendChild(version);
    }
    root.appendChild(versions);
    root.appendChild(groups);

    // toString(2) indents by two spaces and ends with a newline. The empty pieces that splitting
    // leaves at the end are removed, so each returned string is one line of XML.
    QStringList lines = document.toString(2).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace kv::updateserver
