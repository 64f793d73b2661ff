#pragma once

#include "platform/Result.h"
#include "updater_app/core/updateinfo/UpdateGroup.h"

#include <QDomDocument>
#include <QStringList>

namespace kv::updater {

// One application's update information: the XML document that the web service's
// GetUpdateInfo answers as lines, with the versions to install and the module groups.
// The pages load an answer's lines, read it through the handles (which stay valid until the
// next load), and the selection writes the user's choice back into the lines.
//
// Names are matched exactly, in lower case. A missing single-valued child reads as empty
// text, and a missing list (<versions>, <groups>, <modules>) as an empty one.
class UpdateInfoDocument final {
public:
    UpdateInfoDocument() = default;
    Q_DISABLE_COPY_MOVE(UpdateInfoDocument)

    // Replaces what the document held. No lines, or only empty ones joined to no text, give
    // a document without a root element (an answer with nothing to install). Text that is
    // not well-formed XML is a BadFormat error and leaves the document empty.
    kv::Result<void> load(const QStringList& lines);
    // The document's current text as lines; none for a document without a root element.
    QStringList lines() const;

    bool hasRoot() const;
    // The application has something to install: a root element, a <versions> with a
    // <version>, and a <groups> with a <group>.
    bool hasUpdates() const;
    // Every <filesize> of every module in every group, the hidden ones included, is a
    // non-negative decimal number and they add up within 64 bits, so every size and every
    // selection's total of this document can be summed without a wrap. A document that
    // fails is bad: nothing of it may be offered or installed.
    kv::Result<void> validate() const;
    // An answer as the pages take it: load the lines and, when the document has updates,
    // validate it. The result tells whether it has updates; one without is read no further,
    // so whatever else it holds cannot block the other applications.
    kv::Result<bool> loadAnswer(const QStringList& lines);

    // The server's id of the application (root attribute aid).
    QString aid() const;
    QString title() const;
    // The application's key, the subkey name under the updater's machine-wide key.
    QString clsid() const;
    // The selection chose this application: the root's <update> reads exactly "1".
    bool isMarkedForUpdate() const;

    // The ids (<clsid>) of the version steps, in document order; each step walks all groups.
    QStringList versionIds() const;
    // The top-level groups.
    GroupList groups() const;

    // Sets <required> of the group with that gid to "1", creating the element when missing.
    // The gid is the attribute's text as the selection read it; it must be in plain decimal
    // form and name exactly one group of the document, otherwise the choice cannot be
    // written for sure and the result is an error that changes nothing.
    kv::Result<void> requireGroup(const QString& gid);
    // Makes <update> with the text "1" the root's last child, the one <update> of the
    // document. An error for a document without a root element.
    kv::Result<void> markForUpdate();

    // The selection write-back for one chosen application: the answer's lines with every
    // chosen group required and the application marked for update. chosenGids are the gids
    // of the checked and partly checked groups. On an error nothing is written: the caller
    // keeps the lines it has.
    static kv::Result<QStringList> storeSelection(const QStringList& lines, const QStringList& chosenGids);
    // The same on a loaded document: every chosen group required, the application marked, and
    // the lines that result.
    kv::Result<QStringList> storeChoice(const QStringList& chosenGids);

private:
    QDomElement root() const;

    QDomDocument m_document;
};

} // namespace kv::updater
