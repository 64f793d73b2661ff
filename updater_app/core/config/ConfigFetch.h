#pragma once

#include "platform/Result.h"
#include "updater_app/core/config/DocumentLimits.h"

#include <QByteArray>
#include <QString>

namespace kv::platform {
class HttpClientFactory;
}

namespace kv::updater {

// Gets the text of the configuration document from where httpcfgfile points: an http or
// https address, fetched with bounded waits, or a file path (also as a file: URL). Any other
// scheme is refused rather than handed to something that might run it. A text longer than a
// document may be is refused without being read further.
class ConfigFetch final {
public:
    // The longest a whole fetch of the (small) document may take.
    static constexpr int totalTimeoutMs = 60000;
    static constexpr int connectTimeoutMs = 15000;

    static Result<QByteArray> fetch(const QString& address, platform::HttpClientFactory& http,
                                    const DocumentLimits& limits);
};

} // namespace kv::updater
