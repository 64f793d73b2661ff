#pragma once

#include "platform/Result.h"

#include <QString>

#include <curl/curl.h>

namespace kv::platform::curlerrors {

// What a failed transfer knew when it ended, for a message a person can act on.
struct Failure {
    CURLcode code = CURLE_OK;
    QString address; // the request's address, without any user name or password
    QString host;    // the host it went to (after redirects: the last one)
    int port = 0;
    QString detail;         // libcurl's own words (its error buffer), may be empty
    bool connected = false; // a connection to the server was made
    qint64 bodyBytes = 0;   // body bytes received before the end
    int connectTimeoutMs = 0;
    int lowSpeedSeconds = 0;
    int totalTimeoutMs = 0;
    bool totalTimeUsedUp = false;
};

// The error for a transfer that ended with a libcurl failure code: Network for everything
// on the way to and from the server (name lookup, connection, TLS, a dropped transfer, a
// refused redirect), TimedOut, BadFormat for an address libcurl cannot use.
Error toError(const Failure& failure);

} // namespace kv::platform::curlerrors
