#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kv::updateserver {

// The service's answers, written as a SOAP 1.1 rpc/encoded server writes them: the
// response element "<operation>Response" in the service's namespace and its return part
// "return". Arrays are written inline, or as a multi-reference (the return part points by
// href to an array element after the response element), as some servers do.
class SoapReply final {
public:
    enum class ArrayStyle { Inline, MultiReference };

    static QByteArray string(const QString& operation, const QString& value);
    static QByteArray stringArray(const QString& operation, const QStringList& values, ArrayStyle style);
    static QByteArray empty(const QString& operation);
    // faultcode "SOAP-ENV:Client" for a call the server refuses, "SOAP-ENV:Server" for its own failure.
    static QByteArray fault(const QString& faultCode, const QString& faultString);
};

} // namespace kv::updateserver
