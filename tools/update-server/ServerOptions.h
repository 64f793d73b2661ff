#pragma once

#include "FailureRule.h"
#include "SoapNames.h"
#include "SoapReply.h"

#include <QString>

#include <vector>

namespace kv::updateserver {

struct ServerOptions {
    quint16 port = 0;                  // 0: any free port
    QString portName = soap::portName; // the port name the description publishes
    SoapReply::ArrayStyle arrayStyle = SoapReply::ArrayStyle::Inline;
    QString clientLogPath;             // SetClientData appends one JSON array per call here
    QString controlFile;               // failure rules, read again for every request
    std::vector<FailureRule> failures; // failure rules from the start
};

} // namespace kv::updateserver
