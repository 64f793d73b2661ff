#pragma once

#include "platform/Result.h"

#include <QString>

namespace kv::updateserver {

// One way the server is told to misbehave, so tests can see how a client copes:
//
//   TARGET ACTION [ARGUMENT] [xN]
//
// TARGET  "*" (every request), a path ("/wsdl/Ikvupdater"; one ending in "/" matches every
//         path below it) or a SOAP operation name ("GetUpdateInfo").
// ACTION  "status CODE"  answer with that HTTP status and a short text body
//         "fault TEXT"   answer with a SOAP fault (HTTP 500) whose faultstring is TEXT
//         "delay MS"     wait that long, then go on as if the rule were not there
//         "drop"         close the connection without an answer
// xN      applies to the next N matching requests only; without it, to all of them.
struct FailureRule {
    enum class Action { Status, Fault, Delay, Drop };

    QString target;
    Action action = Action::Status;
    int status = 500;
    QString faultText;
    int delayMs = 0;
    int times = -1; // -1: every matching request

    static Result<FailureRule> parse(const QString& line);

    // Whether the rule concerns a request for `path`; `operation` is empty unless the
    // request is a SOAP call.
    bool matches(const QString& path, const QString& operation) const;
};

} // namespace kv::updateserver
