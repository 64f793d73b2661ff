#pragma once

#include "platform/Result.h"
#include "updater_app/core/config/DocumentLimits.h"
#include "updater_app/core/config/ServiceAddresses.h"

#include <QByteArray>
#include <QDomDocument>

namespace kv::updater {

// The configuration document: a root element of any name whose direct children defWSDL,
// defURL and defHTTP give the updater's three addresses. defWSDL must hold more than
// blanks; the other two may be missing or blank and then read as they are. Each address that
// is given must be an http or https address with a host.
class ConfigDocument final {
public:
    // The text as an XML document; BadFormat (with the place of the fault) when it is not
    // well-formed XML or does not keep within the limits.
    static Result<QDomDocument> load(const QByteArray& text, const DocumentLimits& limits);
    // The addresses a document gives, as written (not trimmed); NotFound when it has no root
    // element or its defWSDL is blank: an XML document, but no configuration. BadFormat when
    // an address is no http or https address with a host, as for a document that is no XML.
    static Result<ServiceAddresses> parse(const QDomDocument& document);
    // Both steps, for a document that has not been loaded yet.
    static Result<ServiceAddresses> parse(const QByteArray& text, const DocumentLimits& limits);
};

} // namespace kv::updater
