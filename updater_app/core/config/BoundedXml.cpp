#include "updater_app/core/config/BoundedXml.h"

#include <QByteArrayView>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringView>

namespace kv::updater {

namespace {

using namespace Qt::StringLiterals;

// The markup the scan needs, all of it ASCII, looked up alike in bytes and in characters.
char16_t unitAt(QByteArrayView text, qsizetype i) {
    return static_cast<unsigned char>(text.at(i));
}
char16_t unitAt(QStringView text, qsizetype i) {
    return text.at(i).unicode();
}
qsizetype find(QByteArrayView text, QLatin1StringView what, qsizetype from) {
    return text.indexOf(QByteArrayView(what.data(), what.size()), from);
}
qsizetype find(QStringView text, QLatin1StringView what, qsizetype from) {
    return text.indexOf(what, from);
}
bool startsAt(auto text, QLatin1StringView what, qsizetype at) {
    if (text.size() - at < what.size())
        return false;
    for (qsizetype i = 0; i < what.size(); ++i) {
        if (unitAt(text, at + i) != what.at(i).unicode())
            return false;
    }
    return true;
}

template <typename View> class ShapeScan {
public:
    ShapeScan(View text, const DocumentLimits& limits)
        : m_text(text)
        , m_limits(limits) {}

    // Follows the markup from one "<" to the next. Where the text stops being XML the scan
    // stops too and leaves the fault to the parser, which reports it before it gets expensive.
    Result<void> run() {
        qsizetype at = 0;
        int depth = 0;
        while ((at = find(m_text, "<"_L1, at)) >= 0) {
            if (startsAt(m_text, "<!--"_L1, at)) {
                at = past("-->"_L1, at + 4);
            } else if (startsAt(m_text, "<![CDATA["_L1, at)) {
                at = past("]]>"_L1, at + 9);
            } else if (startsAt(m_text, "<?"_L1, at)) {
                at = past("?>"_L1, at + 2);
            } else if (startsAt(m_text, "<!DOCTYPE"_L1, at)) {
                const qsizetype end = doctypeEnd(at + 9);
                if (end == ownDeclarations)
                    return Error::badFormat(
                        QStringLiteral("it declares a document type of its own (line %1), which no document of the "
                                       "update service does")
                            .arg(lineOf(at)));
                at = end;
            } else if (startsAt(m_text, "</"_L1, at)) {
                depth = qMax(0, depth - 1);
                at = past(">"_L1, at + 2);
            } else if (startsAt(m_text, "<!"_L1, at)) {
                at += 2;
            } else {
                int attributes = 0;
                const qsizetype end = startTagEnd(at + 1, attributes);
                if (attributes > m_limits.maxAttributes)
                    return Error::badFormat(
                        QStringLiteral("an element in its line %1 carries more than the %2 attributes allowed")
                            .arg(lineOf(at))
                            .arg(m_limits.maxAttributes));
                if (end < 0)
                    return {};
                if (unitAt(m_text, end - 2) != u'/' && ++depth > m_limits.maxDepth)
                    return Error::badFormat(
                        QStringLiteral("its elements nest deeper than the %1 levels allowed (line %2)")
                            .arg(m_limits.maxDepth)
                            .arg(lineOf(at)));
                at = end;
            }
            if (at < 0)
                return {};
        }
        return {};
    }

private:
    static constexpr qsizetype ownDeclarations = -2;

    // Just past the next `what` from `from`; -1 when there is none.
    qsizetype past(QLatin1StringView what, qsizetype from) const {
        const qsizetype found = find(m_text, what, from);
        return found < 0 ? -1 : found + what.size();
    }

    // Just past the quoted literal that starts at `at`; -1 when it does not end.
    qsizetype pastLiteral(qsizetype at) const {
        const char16_t quote = unitAt(m_text, at);
        for (qsizetype i = at + 1; i < m_text.size(); ++i) {
            if (unitAt(m_text, i) == quote)
                return i + 1;
        }
        return -1;
    }

    // Just past the ">" of a document type declaration, or ownDeclarations when it has an
    // internal subset, the only place where entities can be declared (an external one is never
    // fetched).
    qsizetype doctypeEnd(qsizetype at) const {
        while (at >= 0 && at < m_text.size()) {
            const char16_t c = unitAt(m_text, at);
            if (c == u'"' || c == u'\'')
                at = pastLiteral(at);
            else if (c == u'[')
                return ownDeclarations;
            else if (c == u'>')
                return at + 1;
            else
                ++at;
        }
        return -1;
    }

    // Just past the ">" of a start tag, counting its attributes by their "=" outside the
    // values; -1 when it does not end.
    qsizetype startTagEnd(qsizetype at, int& attributes) const {
        while (at >= 0 && at < m_text.size()) {
            const char16_t c = unitAt(m_text, at);
            if (c == u'"' || c == u'\'') {
                at = pastLiteral(at);
                continue;
            }
            if (c == u'>')
                return at + 1;
            // No further count is needed to refuse it.
            if (c == u'=' && ++attributes > m_limits.maxAttributes)
                return -1;
            ++at;
        }
        return -1;
    }

    qsizetype lineOf(qsizetype at) const {
        qsizetype line = 1;
        for (qsizetype i = 0; i < at; ++i)
            line += unitAt(m_text, i) == u'\n' ? 1 : 0;
        return line;
    }

    View m_text;
    const DocumentLimits& m_limits;
};

} // namespace

Result<void> BoundedXml::check(const QByteArray& text, const DocumentLimits& limits) {
    if (text.size() > limits.maxBytes)
        return Error::badFormat(QStringLiteral("it is %1 bytes long, more than the %2 bytes allowed")
                                    .arg(text.size())
                                    .arg(limits.maxBytes));
    // XML in UTF-16 or UTF-32 announces itself by a byte order mark or by how its "<" is written.
    const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(text, u'<');
    if (encoding && *encoding != QStringConverter::Utf8 && *encoding != QStringConverter::Latin1) {
        QStringDecoder decode(*encoding);
        const QString characters = decode(text);
        return ShapeScan<QStringView>(characters, limits).run();
    }
    return ShapeScan<QByteArrayView>(text, limits).run();
}

Result<void> BoundedXml::check(const QString& text, const DocumentLimits& limits) {
    if (text.size() > limits.maxBytes)
        return Error::badFormat(
            QStringLiteral("it is %1 characters long, more than the %2 allowed").arg(text.size()).arg(limits.maxBytes));
    return ShapeScan<QStringView>(text, limits).run();
}

} // namespace kv::updater
