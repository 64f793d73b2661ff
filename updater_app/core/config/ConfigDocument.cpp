#include "updater_app/core/config/ConfigDocument.h"

#include "updater_app/core/config/BoundedXml.h"

#include <QUrl>

namespace kv::updater {

namespace {

// Blank here is every character up to the space (codes 0 to 32), not Unicode's idea of
// white space, so a defWSDL of line breaks and tabs is as empty as one of spaces.
bool isBlank(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() > 32)
            return false;
    }
    return true;
}

QString childText(const QDomElement& root, const QString& name) {
    return root.firstChildElement(name).text();
}

QString withoutBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start).unicode() <= 32)
        ++start;
    while (end > start && text.at(end - 1).unicode() <= 32)
        --end;
    return text.sliced(start, end - start);
}

// The addresses go to the service proxy and to the downloads as they are: a document that
// could name a file, another protocol or no host at all would send the updater there.
Result<void> checkAddress(const QString& name, const QString& text) {
    const QString address = withoutBlanks(text);
    // Read as leniently as the HTTP client reads an address, so that nothing it would fetch is refused here.
    const QUrl url(address, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty())
        return {};
    return Error::badFormat(
        QStringLiteral("the configuration's %1 \"%2\" is no http or https address with a host").arg(name, address));
}

} // namespace

Result<QDomDocument> ConfigDocument::load(const QByteArray& text, const DocumentLimits& limits) {
    if (const Result<void> bounded = BoundedXml::check(text, limits); !bounded)
        return Error::badFormat(QStringLiteral("the configuration is refused: %1").arg(bounded.error().message));
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(text, &message, &line, &column))
        return Error::badFormat(QStringLiteral("not XML (line %1, column %2): %3").arg(line).arg(column).arg(message));
    return document;
}

Result<ServiceAddresses> ConfigDocument::parse(const QDomDocument& document) {
    const QDomElement root = document.documentElement();
    if (root.isNull())
        return Error::notFound(QStringLiteral("the configuration has no root element"));
    ServiceAddresses addresses;
    addresses.defWSDL = childText(root, QStringLiteral("defWSDL"));
    if (isBlank(addresses.defWSDL))
        return Error::notFound(QStringLiteral("the configuration's defWSDL is empty"));
    addresses.defURL = childText(root, QStringLiteral("defURL"));
    addresses.defHTTP = childText(root, QStringLiteral("defHTTP"));
    // defURL and defHTTP may be left empty (defWSDL may not, above); what is given must be a
    // web address.
    for (const auto& [name, text] : {std::pair{QStringLiteral("defWSDL"), addresses.defWSDL},
                                     std::pair{QStringLiteral("defURL"), addresses.defURL},
                                     std::pair{QStringLiteral("defHTTP"), addresses.defHTTP}}) {
        if (isBlank(text))
            continue;
        if (const Result<void> checked = checkAddress(name, text); !checked)
            return checked.error();
    }
    return addresses;
}

Result<ServiceAddresses> ConfigDocument::parse(const QByteArray& text, const DocumentLimits& limits) {
    const Result<QDomDocument> document = load(text, limits);
    if (!document)
        return document.error();
    return parse(*document);
}

} // namespace kv::updater
