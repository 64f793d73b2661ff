/*
 * Holds one application's update information as a QDomDocument, together with the edits the
 * selection makes to it. load parses the joined lines and replaces the document, and readers go
 * through root and the group handles. validate and loadAnswer check that all module sizes add up
 * within 64 bits. The write-back runs through storeChoice: requireGroup for each chosen gid, then
 * markForUpdate, then lines to serialise the result. requireGroup demands a plain decimal, unique
 * gid before it edits anything.
 */
#include "updater_app/core/updateinfo/UpdateInfoDocument.h"

#include "updater_app/core/updateinfo/UpdateInfoRoutines.h"
#include "updater_app/core/updateinfo/UpdateInfoText.h"

#include <limits>

namespace kv::updater {

namespace {
const QString versionsName = QStringLiteral("versions");
const QString versionName = QStringLiteral("version");
const QString groupsName = QStringLiteral("groups");
const QString clsidName = QStringLiteral("clsid");
const QString requiredName = QStringLiteral("required");
const QString updateName = QStringLiteral("update");
const QString chosen = QStringLiteral("1");

// The lines are serialised with this indentation; it only makes them readable in a log.
constexpr int indentation = 2;

// How many groups at any depth carry exactly this gid text.
int countGroupsWithGid(const GroupList& groups, const QString& gid) {
    int count = 0;
    for (const UpdateGroup group : groups)
        count += (group.gid() == gid ? 1 : 0) + countGroupsWithGid(group.subgroups(), gid);
    return count;
}

kv::Result<qint64> sumGroupSizes(const GroupList& groups) {
    qint64 sum = 0;
    for (const UpdateGroup group : groups) {
        const auto own = SumModuleSizes(group.modules());
        if (!own)
            return own.error();
        const auto nested = sumGroupSizes(group.subgroups());
        if (!nested)
            return nested.error();
        // The test is written as a subtraction so the overflowing sum is never formed. For
        // example, with sum = max − 10 and nested = 4 the room is 6, so an own of 7 is refused.
        if (*own > std::numeric_limits<qint64>::max() - sum - *nested)
            return Error::badFormat(QStringLiteral("The update information is bad: its file sizes add up to more "
                                                   "than 64 bits can hold."));
        sum += *own + *nested;
    }
    return sum;
}

void setText(QDomDocument& document, QDomElement& element, const QString& text) {
    // Every old child is removed, so the element ends with exactly one text node.
    while (element.hasChildNodes())
        element.removeChild(element.firstChild());
    element.appendChild(document.createTextNode(text));
}
} // namespace

kv::Result<void> UpdateInfoDocument::load(const QStringList& lines) {
    // The document is cleared first, so a failed parse or empty text leaves it without a root.
    m_document = QDomDocument();
    const QString text = lines.join(u'\n');
    if (text.isEmpty())
        return {};
    QDomDocument parsed;
    QString message;
    int line = 0;
    int column = 0;
    // The false turns namespace processing off, so prefixes stay in tag names and xmlns
    // declarations stay as attributes.
    if (!parsed.setContent(text, false, &message, &line, &column))
        return Error::badFormat(QStringLiteral("The update information is not well-formed XML (line %1, column %2): %3")
                                    .arg(line)
                                    .arg(column)
                                    .arg(message));
    // The document is assigned only after a successful parse.
    m_document = parsed;
    return {};
}

QStringList UpdateInfoDocument::lines() const {
    if (!hasRoot())
        return {};
    QString text = m_document.toString(indentation);
    // Dropping the final newline keeps split from adding an empty last line.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

QDomElement UpdateInfoDocument::root() const {
    return m_document.documentElement();
}

bool UpdateInfoDocument::hasRoot() const {
    return !root().isNull();
}

bool UpdateInfoDocument::hasUpdates() const {
    const QDomElement application = root();
    if (application.isNull())
        return false;
    // When <versions> is missing, the chained lookup yields a null element, which reads as no
    // updates.
    if (application.firstChildElement(versionsName).firstChildElement(versionName).isNull())
        return false;
    return !groups().isEmpty();
}

kv::Result<void> UpdateInfoDocument::validate() const {
    // Only whether the sum succeeds matters; its value is discarded.
    const auto total = sumGroupSizes(groups());
    if (!total)
        return total.error();
    return {};
}

kv::Result<bool> UpdateInfoDocument::loadAnswer(const QStringList& lines) {
    if (auto loaded = load(lines); !loaded)
        return loaded.error();
    // This check comes before validate, so a document without updates is never rejected for bad
    // sizes.
    if (!hasUpdates())
        return false;
    if (auto valid = validate(); !valid)
        return valid.error();
    return true;
}

QString UpdateInfoDocument::aid() const {
    return root().attribute(QStringLiteral("aid"));
}

QString UpdateInfoDocument::title() const {
    return updateinfo::childText(root(), QStringLiteral("title"));
}

QString UpdateInfoDocument::clsid() const {
    return updateinfo::childText(root(), clsidName);
}

bool UpdateInfoDocument::isMarkedForUpdate() const {
    return updateinfo::childText(root(), updateName) == chosen;
}

QStringList UpdateInfoDocument::versionIds() const {
    QStringList ids;
    const QDomElement versions = root().firstChildElement(versionsName);
    for (QDomElement version = versions.firstChildElement(versionName); !version.isNull();
         version = version.nextSiblingElement(versionName))
        ids.append(updateinfo::childText(version, clsidName));
    return ids;
}

GroupList UpdateInfoDocument::groups() const {
    return GroupList(root().firstChildElement(groupsName));
}

kv::Result<void> UpdateInfoDocument::requireGroup(const QString& gid) {
    bool ok = false;
    const qint64 number = gid.toLongLong(&ok, 10);
    // Only the plain decimal text finds its group again; " 7" or "07" would find "7".
    if (!ok || number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max() ||
        QString::number(number) != gid)
        return Error::badFormat(QStringLiteral("The chosen group's gid \"%1\" is not a decimal number.").arg(gid));
    // The lookup is by number; the text count below then refuses a gid shared by two groups before
    // any element is edited.
    const std::optional<UpdateGroup> group = FindGroupByGid(groups(), static_cast<qint32>(number));
    if (!group)
        return Error::notFound(
            QStringLiteral("The chosen group with gid %1 is no longer in the update information.").arg(gid));
    if (countGroupsWithGid(groups(), gid) > 1)
        return Error::badFormat(
            QStringLiteral("The update information is bad: more than one group has the gid %1.").arg(gid));
    QDomElement element = group->element();
    QDomElement required = element.firstChildElement(requiredName);
    if (required.isNull())
        required = element.appendChild(m_document.createElement(requiredName)).toElement();
    setText(m_document, required, chosen);
    return {};
}

kv::Result<void> UpdateInfoDocument::markForUpdate() {
    QDomElement application = root();
    if (application.isNull())
        return Error::failed(QStringLiteral("The update information is empty, so it cannot be marked for update."));
    // An <update> the server may have sent would be read before ours and could hide the choice.
    for (QDomElement old = application.firstChildElement(updateName); !old.isNull();
         old = application.firstChildElement(updateName))
        application.removeChild(old);
    QDomElement update = application.appendChild(m_document.createElement(updateName)).toElement();
    setText(m_document, update, chosen);
    return {};
}

kv::Result<QStringList> UpdateInfoDocument::storeSelection(const QStringList& lines, const QStringList& chosenGids) {
    UpdateInfoDocument document;
    // A fresh document is parsed, so on an error the caller's lines are left as they were.
    if (auto loaded = document.load(lines); !loaded)
        return loaded.error();
    return document.storeChoice(chosenGids);
}

kv::Result<QStringList> UpdateInfoDocument::storeChoice(const QStringList& chosenGids) {
    for (const QString& gid : chosenGids) {
        // Groups are required one at a time. After a failure, the edits already made stay in this
        // document, but no lines are returned.
        if (auto required = requireGroup(gid); !required) {
            Error error = required.error();
            error.message = QStringLiteral("The choice for \"%1\" cannot be stored: %2").arg(title(), error.message);
            return error;
        }
    }
    // The application is marked only after every chosen group was required.
    if (auto marked = markForUpdate(); !marked)
        return marked.error();
    return lines();
}

} // namespace kv::updater
