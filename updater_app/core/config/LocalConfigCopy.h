#pragma once

#include "platform/Result.h"
#include "updater_app/core/config/DocumentLimits.h"

#include <QDomDocument>
#include <QString>

namespace kv::updater {

// The local copy kvupdate.xml of the configuration document, in the executable's folder.
// The loaders read and delete it; only a MachineStateWriter puts a new one in place.
class LocalConfigCopy final {
public:
    LocalConfigCopy(const QString& appDir, const DocumentLimits& limits);

    const QString& path() const { return m_path; }
    bool exists() const;
    // The copy as an XML document: Io when it cannot be read, BadFormat when it is not XML or
    // larger or deeper than the limits allow (a larger one is not read further).
    Result<QDomDocument> load() const;
    // Deleting a damaged copy may fail (a folder the user may not change); the copy is then
    // found again and refused again, which is all a failed delete costs.
    void remove() const;

private:
    QString m_path;
    DocumentLimits m_limits;
};

} // namespace kv::updater
