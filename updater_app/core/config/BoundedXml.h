#pragma once

#include "platform/Result.h"
#include "updater_app/core/config/DocumentLimits.h"

#include <QByteArray>
#include <QString>

namespace kv::updater {

// Whether a document from outside keeps within its limits, found out before any XML parser
// sees it: its size, how deeply its elements nest and how many attributes each carries (Qt's
// parsers take time that grows with the square of both), and no document type declaration of
// its own (where the entities would be declared that can make a small document expand into
// gigabytes). None of the update service's documents declares a document type; a SOAP message
// must not. The scan is one pass over the text; it does not check that the text is XML, which
// the parser after it does.
//
// Errors are BadFormat with a clause the caller puts behind the document's name: "it is ...".
class BoundedXml final {
public:
    // Bytes as they came: a document in UTF-16 or UTF-32 is looked at in its characters.
    static Result<void> check(const QByteArray& text, const DocumentLimits& limits);
    static Result<void> check(const QString& text, const DocumentLimits& limits);
};

} // namespace kv::updater
