#pragma once

#include "HttpRequestData.h"
#include "platform/Result.h"

#include <QStringList>

namespace kv::updateserver {

// A SOAP call of the update service, read strictly: anything a careful SOAP 1.1
// rpc/encoded client would not send is refused with a message that says what was wrong,
// which the server returns as the faultstring.
struct SoapCall {
    QString operation;
    qint32 aID = 0;
    QStringList aAppInfo;
    bool aAll = false;
    QStringList aClientInfo;

    static Result<SoapCall> read(const HttpRequestData& request);

    // The operation the SOAPAction header asks for; empty when it names none of ours.
    static QString requestedOperation(const HttpRequestData& request);
};

} // namespace kv::updateserver
