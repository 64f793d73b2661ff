#pragma once

#include "platform/Result.h"
#include "updater_app/core/config/DocumentLimits.h"

#include <QByteArray>
#include <QString>

namespace kv::updater {

// A WSDL 1.1 service description, read for the one thing the client binds by: the address
// of a named port of a named service (its soap:address location).
class ServiceDescription final {
public:
    // `descriptionUrl` is where the description came from: messages name it, and a relative
    // location is taken relative to it. Errors are messages a person can act on.
    static Result<QString> endpoint(const QByteArray& document, const QString& descriptionUrl,
                                    const QString& serviceName, const QString& portName,
                                    const DocumentLimits& limits = {});
};

} // namespace kv::updater
