#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace kv::updateserver {

// One HTTP request as it arrived.
struct HttpRequestData {
    QByteArray method;
    QString path;                          // percent-decoded, without the query
    QHash<QByteArray, QByteArray> headers; // names lower-cased
    QByteArray body;

    QByteArray header(const char* lowerName) const { return headers.value(QByteArray(lowerName)); }
    bool hasHeader(const char* lowerName) const { return headers.contains(QByteArray(lowerName)); }
};

} // namespace kv::updateserver
