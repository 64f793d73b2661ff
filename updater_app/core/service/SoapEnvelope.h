#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace kv::updater {

// One parameter of a call, with the type it is sent as: xsd:int, xsd:boolean, xsd:string
// or a SOAP-encoded array of xsd:string.
struct SoapArgument {
    QString name;
    std::variant<qint32, bool, QString, QStringList> value;
};

// The request envelope of one SOAP 1.1 rpc/encoded call of the update service, in UTF-8:
// the operation element in the service's namespace, its parameters unqualified and typed.
// A text holding a character XML cannot carry (a control character other than tab, line
// feed and carriage return) is refused rather than sent altered.
class SoapEnvelope final {
public:
    static Result<QByteArray> request(const QString& operation, const std::vector<SoapArgument>& arguments);
};

} // namespace kv::updater
