/*
 * Parses a SOAP answer once, then reads its return value on request. parse checks the limits,
 * builds a DOM, finds the Body, and records either a fault or the response element. It also keeps
 * two indexes: the blank leaf texts by start-tag position, found by a streaming pass, and the
 * elements by id, so later reads can follow href references and recover whitespace-only values.
 * stringResult and stringArrayResult both start from the response's first child and dereference
 * it; shapes they cannot read become BadFormat errors.
 */
#include "updater_app/core/service/SoapAnswer.h"

#include "updater_app/core/config/BoundedXml.h"
#include "updater_app/core/service/XmlNames.h"

#include <QXmlStreamReader>

namespace kv::updater {

namespace {

bool isNil(const QDomElement& element) {
    const QString nil = XmlNames::attribute(element, QStringLiteral("nil"));
    // Both spellings of a true boolean count: "true" and "1".
    return nil == QLatin1String("true") || nil == QLatin1String("1");
}

bool isArrayElement(const QDomElement& element) {
    // An arrayType attribute marks an array even when its value is empty.
    return XmlNames::xsiType(element) == QLatin1String("Array") ||
           !XmlNames::attribute(element, QStringLiteral("arrayType")).isNull();
}

bool hasText(const QDomElement& element) {
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        // Only direct text and CDATA children count, and blank ones are ignored, so "<a> </a>" has
        // no text.
        if ((node.isText() || node.isCDATASection()) && !node.nodeValue().trimmed().isEmpty())
            return true;
    }
    return false;
}

// A multi-reference value that a server places after the response element.
bool isDetached(const QDomElement& element) {
    // Either marker suffices: root="0", or any id attribute at all.
    return XmlNames::attribute(element, QStringLiteral("root")) == QLatin1String("0") ||
           !XmlNames::attribute(element, QStringLiteral("id")).isNull();
}

// Every element that carries an id, walked without recursion, so a deeply nested answer
// cannot exhaust the stack.
QHash<QString, QDomElement> elementsById(const QDomElement& root) {
    QHash<QString, QDomElement> found;
    QDomElement element = root;
    while (!element.isNull()) {
        const QString id = XmlNames::attribute(element, QStringLiteral("id"));
        // For a duplicate id the first element in document order is kept.
        if (!id.isNull() && !found.contains(id))
            found.insert(id, element);
        // Preorder walk: descend to the first child; without one, move to the next sibling,
        // climbing to the parent whenever a level runs out; climbing back to root ends the walk.
        QDomElement next = element.firstChildElement();
        while (next.isNull() && !element.isNull() && element != root) {
            next = element.nextSiblingElement();
            if (next.isNull())
                element = element.parentNode().toElement();
        }
        if (next.isNull())
            return found;
        element = next;
    }
    return found;
}

quint64 positionKey(qint64 line, qint64 column) {
    return (static_cast<quint64>(line) << 32) | static_cast<quint32>(column);
}

// The DOM leaves out a text made of blanks only, yet " " is a value a server may send (the
// system description of a machine without a name is one). A second, streaming pass keeps
// such texts of elements without children, by where their start tags stand.
QHash<quint64, QString> blankLeafTexts(const QByteArray& xml) {
    QHash<quint64, QString> texts;
    QXmlStreamReader reader(xml);
    quint64 key = 0;
    QString text;
    bool leaf = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // A new start tag clears the collected text; after a child's end tag leaf is false, so
            // text around children is never collected and only elements without children are
            // stored.
            key = positionKey(reader.lineNumber(), reader.columnNumber());
            text.clear();
            leaf = true;
            break;
        case QXmlStreamReader::Characters:
            if (leaf)
                text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            // Only non-empty, all-blank texts are kept; the DOM keeps every other text itself.
            if (leaf && !text.isEmpty() && text.trimmed().isEmpty())
                texts.insert(key, text);
            leaf = false;
            break;
        default:
            break;
        }
    }
    return texts;
}

} // namespace

Result<SoapAnswer> SoapAnswer::parse(const QByteArray& body, const DocumentLimits& limits) {
    if (const Result<void> bounded = BoundedXml::check(body, limits); !bounded)
        return bounded.error();
    SoapAnswer answer;
    // The body's byte count caps the characters that stringArrayResult may produce.
    answer.m_maxTextLength = body.size();
    QString message;
    int line = 0;
    int column = 0;
    if (!answer.m_document.setContent(body, false, &message, &line, &column))
        return Error::badFormat(
            QStringLiteral("it is not XML (line %1, column %2: %3)").arg(line).arg(column).arg(message));
    const QDomElement envelope = answer.m_document.documentElement();
    if (XmlNames::localName(envelope.tagName()) != QLatin1String("Envelope"))
        return Error::badFormat(QStringLiteral("it is no SOAP envelope but a <%1> document").arg(envelope.tagName()));
    answer.m_body = XmlNames::child(envelope, QStringLiteral("Body"));
    if (answer.m_body.isNull())
        return Error::badFormat(QStringLiteral("the SOAP envelope has no Body"));
    // The indexes are built before the fault check, over the whole envelope, so references may
    // point outside the Body.
    answer.m_blankTexts = blankLeafTexts(body);
    answer.m_elementsById = elementsById(envelope);

    const QDomElement fault = XmlNames::child(answer.m_body, QStringLiteral("Fault"));
    if (!fault.isNull()) {
        // A fault leaves m_response null, so returnPart yields nothing for a fault answer.
        answer.m_isFault = true;
        answer.m_fault.code = XmlNames::child(fault, QStringLiteral("faultcode")).text().trimmed();
        answer.m_fault.string = XmlNames::child(fault, QStringLiteral("faultstring")).text().trimmed();
        if (answer.m_fault.code.isEmpty()) // SOAP 1.2 spells them Code/Value and Reason/Text
            answer.m_fault.code = XmlNames::child(fault, QStringLiteral("Code")).text().trimmed();
        if (answer.m_fault.string.isEmpty())
            answer.m_fault.string = XmlNames::child(fault, QStringLiteral("Reason")).text().trimmed();
        return answer;
    }

    // The first Body child that is not a detached multi-reference value is the response; if every
    // child looks detached, the first child is taken.
    for (QDomElement element = answer.m_body.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        if (!isDetached(element)) {
            answer.m_response = element;
            break;
        }
    }
    if (answer.m_response.isNull())
        answer.m_response = answer.m_body.firstChildElement();
    return answer;
}

QDomElement SoapAnswer::dereference(const QDomElement& element) const {
    QDomElement current = element;
    // A bounded walk: a server that points an href at itself must not hang the client.
    for (int hops = 0; hops < 8 && !current.isNull(); ++hops) {
        const QString href = XmlNames::attribute(current, QStringLiteral("href")).trimmed();
        if (!href.startsWith(QLatin1Char('#')))
            return current;
        current = m_elementsById.value(href.mid(1));
    }
    return {};
}

QString SoapAnswer::textOf(const QDomElement& element) const {
    const QString text = element.text();
    // Non-empty DOM text, or any child element, stands as it is; only an empty leaf consults the
    // blank texts, so "<name> </name>" gives " " rather than "".
    if (!text.isEmpty() || !element.firstChildElement().isNull())
        return text;
    return m_blankTexts.value(positionKey(element.lineNumber(), element.columnNumber()));
}

QDomElement SoapAnswer::returnPart() const {
    // The response element's first child is the return part; its name is not checked.
    return m_response.isNull() ? QDomElement() : m_response.firstChildElement();
}

Result<QString> SoapAnswer::stringResult() const {
    const QDomElement part = returnPart();
    // A missing return value is an error here, while stringArrayResult reads it as an empty list.
    if (part.isNull())
        return Error::badFormat(QStringLiteral("it holds no return value"));
    const QDomElement value = dereference(part);
    if (value.isNull())
        return Error::badFormat(QStringLiteral("its return value refers to %1, which it does not hold")
                                    .arg(XmlNames::attribute(part, QStringLiteral("href"))));
    // nil reads as an empty string, the same as an empty text.
    if (isNil(value))
        return QString();
    if (isArrayElement(value))
        return Error::badFormat(QStringLiteral("it returns an array where a text was expected"));
    if (!value.firstChildElement().isNull())
        return Error::badFormat(QStringLiteral("it returns a structure where a text was expected"));
    return textOf(value);
}

Result<QStringList> SoapAnswer::stringArrayResult() const {
    const QDomElement part = returnPart();
    if (part.isNull())
        return QStringList();
    const QDomElement array = dereference(part);
    if (array.isNull())
        return Error::badFormat(QStringLiteral("its return value refers to %1, which it does not hold")
                                    .arg(XmlNames::attribute(part, QStringLiteral("href"))));
    if (isNil(array))
        return QStringList();
    // A leaf with non-blank text is a scalar, not an array; an empty leaf is an empty array.
    if (array.firstChildElement().isNull() && hasText(array))
        return Error::badFormat(QStringLiteral("it returns a text where an array of texts was expected"));
    QStringList values;
    qsizetype length = 0;
    for (QDomElement item = array.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
        const QDomElement value = dereference(item);
        if (value.isNull())
            return Error::badFormat(
                QStringLiteral("item %1 of its array refers to an element it does not hold").arg(values.size()));
        // The index in the message counts from zero, since values holds the items taken so far.
        if (!value.firstChildElement().isNull())
            return Error::badFormat(QStringLiteral("item %1 of its array is no text").arg(values.size()));
        // Each item that refers to a shared text gets a copy of its own. Texts of their own
        // cannot come to more characters than the answer has bytes; only shared ones can, and
        // the copies are counted as they are made, so the array never outgrows the answer.
        values << (isNil(value) ? QString() : textOf(value));
        length += values.last().size();
        // Example: a 1000-byte answer whose items all refer to one 10-character text fails at the
        // 101st item, when the total reaches 1010.
        if (length > m_maxTextLength)
            return Error::badFormat(QStringLiteral("the texts its array refers to come to more characters than its "
                                                   "%1 bytes (a text used again and again)")
                                        .arg(m_maxTextLength));
    }
    return values;
}

} // namespace kv::updater
