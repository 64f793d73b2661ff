#pragma once

#include "platform/Result.h"
#include "updater_app/core/config/DocumentLimits.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QString>
#include <QStringList>

namespace kv::updater {

// A SOAP 1.1 answer of the update service, read the way an rpc/encoded client must read
// answers from servers it does not know: by position and type, not by the names a server
// happens to choose. Prefixes are ignored; the response element is the first element of
// the Body that is no detached multi-reference; its return part is the response element's
// first child, whatever it is called; array items may be called anything; values given by
// href are followed to the element with that id.
class SoapAnswer final {
public:
    struct Fault {
        QString code;
        QString string;
    };

    // An answer without a response: what an empty acknowledgement of a call without a result reads as.
    SoapAnswer() = default;

    // Fails when the text is no XML or no SOAP envelope with a Body, or does not keep within
    // the limits.
    static Result<SoapAnswer> parse(const QByteArray& body, const DocumentLimits& limits = {});

    bool isFault() const { return m_isFault; }
    const Fault& fault() const { return m_fault; }

    // The return part as a text (a nil value gives an empty text).
    Result<QString> stringResult() const;
    // The return part as an array of texts; an answer without a return part is an empty array.
    // Items may share one text by reference, yet all the texts together may have no more
    // characters than the answer has bytes: a text used many times must not make a small
    // answer large.
    Result<QStringList> stringArrayResult() const;

private:
    QDomElement returnPart() const;
    QDomElement dereference(const QDomElement& element) const;
    QString textOf(const QDomElement& element) const;

    QDomDocument m_document;
    QDomElement m_body;
    QDomElement m_response;
    bool m_isFault = false;
    Fault m_fault;
    // The most characters the texts of an array may come to: the answer's length.
    qsizetype m_maxTextLength = 0;
    // The elements that carry an id, by it: the first in document order for an id given twice.
    // Made once, so an answer of many references is read in time that grows with its length.
    QHash<QString, QDomElement> m_elementsById;
    // Texts of blanks only, which the DOM drops, by the position of their element's start tag.
    QHash<quint64, QString> m_blankTexts;
};

} // namespace kv::updater
