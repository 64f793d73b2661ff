#include "updater_app/core/config/ConfigDocument.h"

#include "updater_app/core/config/BoundedXml.h"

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
    return addresses;
}

Result<ServiceAddresses> ConfigDocument::parse(const QByteArray& text, const DocumentLimits& limits) {
    const Result<QDomDocument> document = load(text, limits);
    if (!document)
        return document.error();
    return parse(*document);
}

} // namespace kv::updater
