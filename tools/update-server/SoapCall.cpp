/*
 * Turns an HTTP request into a SoapCall by checking things in a fixed order: first the transport
 * (POST, text/xml in UTF-8, a quoted SOAPAction), then the XML (well-formed, a SOAP 1.1 Envelope
 * with an optional Header and one Body), then the operation and its rpc/encoded parameters. The
 * first failed check returns Error::badFormat with a message naming the problem, and nothing after
 * it runs. parametersOf is the operation table: it fixes which operation names are accepted and
 * the number, order, names and types of their arguments. Element names and typed attribute values
 * are resolved through XmlScope, because the document is parsed without Qt's namespace processing.
 */
#include "SoapCall.h"

#include "SoapNames.h"
#include "XmlScope.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QStringDecoder>

namespace kv::updateserver {

namespace {

// Selects which branch of read parses an argument and which xsi:type that argument must carry.
enum class ParameterType { Int, Boolean, StringArray };

// One expected argument: its unqualified element name and how its value is read.
struct Parameter {
    const char* name;
    ParameterType type;
};

// The four operations and their parameters, in the order the client must send them.
const std::vector<Parameter>* parametersOf(const QString& operation) {
    // The tables are function-local statics, so the returned pointers stay valid for the whole
    // program. An empty table means the operation takes no arguments.
    static const std::vector<Parameter> none;
    static const std::vector<Parameter> fileName = {{"aID", ParameterType::Int}};
    static const std::vector<Parameter> updateInfo = {{"aAppInfo", ParameterType::StringArray},
                                                      {"aAll", ParameterType::Boolean}};
    static const std::vector<Parameter> clientData = {{"aClientInfo", ParameterType::StringArray}};
    if (operation == QLatin1String("GetVersionInfo"))
        return &none;
    if (operation == QLatin1String("GetFileNameByID"))
        return &fileName;
    if (operation == QLatin1String("GetUpdateInfo"))
        return &updateInfo;
    if (operation == QLatin1String("SetClientData"))
        return &clientData;
    // Any other name is unknown, including a case variant such as getversioninfo, since the
    // comparisons are case-sensitive. read turns this null into a refusal.
    return nullptr;
}

// Every refusal in this file is a format error. UpdateServer::soap sends its message as the
// faultstring of a SOAP-ENV:Client fault.
Error refuse(const QString& why) {
    return Error::badFormat(why);
}

// Collects the element children of parent in document order, skipping comments and whitespace-only
// text. When strayText is given, it receives the trimmed value of the last non-blank text or CDATA
// node, so callers refuse mixed content by testing it for emptiness. Passing nullptr ignores such
// text.
QList<QDomElement> childElements(const QDomElement& parent, QString* strayText) {
    QList<QDomElement> children;
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement())
            children << node.toElement();
        else if ((node.isText() || node.isCDATASection()) && !node.nodeValue().trimmed().isEmpty() && strayText)
            *strayText = node.nodeValue().trimmed();
    }
    return children;
}

// Requires an xsi:type attribute on element and checks that its prefixed value, resolved against
// the namespace declarations in scope, names local in ns. For example, xsi:type="xsd:int" passes
// for (schemaNamespace, int) only when xsd is bound to that namespace there.
Result<void> expectType(const QDomElement& element, const QString& ns, const QString& local, const QString& what) {
    const QString type = XmlScope::attribute(element, soap::instanceNamespace, QStringLiteral("type"));
    if (type.isNull())
        return refuse(QStringLiteral("%1 has no xsi:type; rpc/encoded parameters carry their type").arg(what));
    const XmlName name = XmlScope::resolve(element, type, true);
    if (!name.is(ns, local))
        return refuse(QStringLiteral("%1 has xsi:type \"%2\"; expected %3 in %4").arg(what, type, local, ns));
    return {};
}

Result<QStringList> readStringArray(const QDomElement& element, const QString& what,
                                    const QHash<quint64, QString>& blankTexts) {
    // The array itself must be typed SOAP-ENC:Array before its arrayType is looked at.
    if (auto type = expectType(element, soap::encodingNamespace, QStringLiteral("Array"), what); !type)
        return type.error();
    const QString arrayType = XmlScope::attribute(element, soap::encodingNamespace, QStringLiteral("arrayType"));
    // Splits arrayType into an element type and a count: "xsd:string[3]" gives "xsd:string" and
    // "3". Unsized or multi-dimensional forms such as "xsd:string[]" do not match and are refused.
    static const QRegularExpression pattern(QStringLiteral("^([^\\[\\]]+)\\[([0-9]+)\\]$"));
    const auto match = pattern.match(arrayType);
    if (!match.hasMatch())
        return refuse(
            QStringLiteral("%1 has no SOAP-ENC:arrayType of the form xsd:string[n] (got \"%2\")").arg(what, arrayType));
    if (!XmlScope::resolve(element, match.captured(1), true).is(soap::schemaNamespace, QStringLiteral("string")))
        return refuse(QStringLiteral("%1: arrayType \"%2\" is no array of xsd:string").arg(what, arrayType));
    QString stray;
    const QList<QDomElement> items = childElements(element, &stray);
    if (!stray.isEmpty())
        return refuse(QStringLiteral("%1 holds text outside its items").arg(what));
    // The declared count must equal the number of child elements, so "xsd:string[2]" with three
    // items is refused.
    if (items.size() != match.captured(2).toLongLong())
        return refuse(
            QStringLiteral("%1 declares %2 items but holds %3").arg(what, match.captured(2)).arg(items.size()));
    QStringList values;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString itemWhat = QStringLiteral("%1 item %2").arg(what).arg(i);
        if (auto type = expectType(items.at(i), soap::schemaNamespace, QStringLiteral("string"), itemWhat); !type)
            return type.error();
        // An item with element children is refused, which keeps each value a single text.
        if (!childElements(items.at(i), nullptr).isEmpty())
            return refuse(itemWhat + QStringLiteral(" is no plain string"));
        // Item text is read through XmlScope::textOf together with the table built from the raw
        // message in read.
        values << XmlScope::textOf(items.at(i), blankTexts);
    }
    return values;
}

} // namespace

// Reads only the SOAPAction header, without parsing the body, so handle can match failure rules
// per operation before the call is read. Surrounding quotes are removed when present, and whatever
// follows urn:kvupdaterIntf-Ikvupdater# is returned, so urn:kvupdaterIntf-Ikvupdater#GetUpdateInfo
// gives GetUpdateInfo. A header with another prefix gives a null string.
QString SoapCall::requestedOperation(const HttpRequestData& request) {
    QByteArray action = request.header("soapaction").trimmed();
    if (action.size() >= 2 && action.startsWith('"') && action.endsWith('"'))
        action = action.mid(1, action.size() - 2);
    const QString prefix = soap::serviceNamespace + QLatin1Char('#');
    const QString text = QString::fromUtf8(action);
    return text.startsWith(prefix) ? text.mid(prefix.size()) : QString();
}

Result<SoapCall> SoapCall::read(const HttpRequestData& request) {
    // Each check below returns at its first failure, so the message reports only the first problem
    // found.
    if (request.method != "POST")
        return refuse(QStringLiteral("SOAP calls are sent with POST, not %1").arg(QString::fromLatin1(request.method)));

    const QByteArray contentType = request.header("content-type");
    const QList<QByteArray> typeParts = contentType.split(';');
    // Compares only the media type before the first ';', case-insensitively.
    if (typeParts.first().trimmed().toLower() != "text/xml")
        return refuse(
            QStringLiteral("SOAP 1.1 messages are text/xml, not \"%1\"").arg(QString::fromLatin1(contentType)));
    for (const QByteArray& part : typeParts.mid(1)) {
        const QByteArray parameter = part.trimmed().toLower();
        // A charset parameter is accepted only when it reads utf-8 after lower-casing and removing
        // quotes, so charset="UTF-8" passes. Parameters other than charset are ignored.
        if (parameter.startsWith("charset=") && parameter.mid(8).replace('"', "") != "utf-8")
            return refuse(
                QStringLiteral("this service reads UTF-8 only, not \"%1\"").arg(QString::fromLatin1(parameter)));
    }

    if (!request.hasHeader("soapaction"))
        return refuse(QStringLiteral("the SOAPAction header is missing"));
    const QByteArray action = request.header("soapaction").trimmed();
    // Unlike requestedOperation, read insists on the quotes. The inner text is compared with the
    // operation later, once the body is known.
    if (action.size() < 2 || !action.startsWith('"') || !action.endsWith('"'))
        return refuse(
            QStringLiteral("the SOAPAction header must be a quoted URI, got %1").arg(QString::fromLatin1(action)));

    // The body is decoded strictly first, so an invalid byte sequence is refused here instead of
    // being replaced during parsing.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(request.body);
    if (utf8.hasError())
        return refuse(QStringLiteral("the message is not valid UTF-8"));
    // An XML declaration naming any encoding other than utf-8, in any letter case, is refused,
    // because the text was already decoded as UTF-8. A missing declaration, or one without an
    // encoding, passes.
    static const QRegularExpression declaredEncoding(
        QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const auto declared = declaredEncoding.match(text);
    if (declared.hasMatch() && declared.captured(1).compare(QLatin1String("utf-8"), Qt::CaseInsensitive) != 0)
        return refuse(
            QStringLiteral("this service reads UTF-8 only, the message declares %1").arg(declared.captured(1)));
    QDomDocument document;
    QString parseError;
    int line = 0;
    int column = 0;
    // Parsed without namespace processing: prefixes stay in tagName, and XmlScope resolves them
    // against the xmlns attributes itself.
    if (!document.setContent(text, false, &parseError, &line, &column))
        return refuse(QStringLiteral("the message is not well-formed XML (line %1, column %2: %3)")
                          .arg(line)
                          .arg(column)
                          .arg(parseError));

    // Built from the decoded message text rather than the DOM, and handed down to readStringArray
    // for reading item text.
    const QHash<quint64, QString> blankTexts = XmlScope::blankTexts(text);
    const QDomElement envelope = document.documentElement();
    const XmlName envelopeName = XmlScope::nameOf(envelope);
    // A SOAP 1.2 envelope gets its own message before the general check, so the client learns
    // which version is expected.
    if (envelopeName.is(soap::soap12EnvelopeNamespace, QStringLiteral("Envelope")))
        return refuse(QStringLiteral("this service speaks SOAP 1.1, the message is a SOAP 1.2 envelope"));
    if (!envelopeName.is(soap::envelopeNamespace, QStringLiteral("Envelope")))
        return refuse(QStringLiteral("the root element is no SOAP 1.1 Envelope"));

    QString stray;
    QList<QDomElement> parts = childElements(envelope, &stray);
    if (!stray.isEmpty())
        return refuse(QStringLiteral("the Envelope holds text"));
    // Only a Header that comes first counts as a header; a Header after the Body makes the count
    // check below fail.
    if (!parts.isEmpty() && XmlScope::nameOf(parts.first()).is(soap::envelopeNamespace, QStringLiteral("Header"))) {
        for (const QDomElement& entry : childElements(parts.first(), nullptr)) {
            const QString mustUnderstand =
                XmlScope::attribute(entry, soap::envelopeNamespace, QStringLiteral("mustUnderstand"));
            // Entries without mustUnderstand, or with any value other than "1", are ignored.
            if (mustUnderstand == QLatin1String("1"))
                return refuse(QStringLiteral("header entry %1 must be understood, and this service does not")
                                  .arg(entry.tagName()));
        }
        // Once the Header is dropped, exactly one Body must remain.
        parts.removeFirst();
    }
    if (parts.size() != 1 || !XmlScope::nameOf(parts.first()).is(soap::envelopeNamespace, QStringLiteral("Body")))
        return refuse(QStringLiteral("the Envelope must hold an optional Header and then one Body"));
    const QDomElement body = parts.first();

    const QList<QDomElement> calls = childElements(body, &stray);
    if (!stray.isEmpty())
        return refuse(QStringLiteral("the Body holds text"));
    if (calls.size() != 1)
        return refuse(
            QStringLiteral("the Body must hold exactly one operation element, it holds %1").arg(calls.size()));
    const QDomElement call = calls.first();
    const XmlName callName = XmlScope::nameOf(call);
    // The operation element must be qualified with the service namespace; one whose prefix cannot
    // be resolved is refused.
    if (!callName.resolved || callName.namespaceUri != soap::serviceNamespace)
        return refuse(QStringLiteral("the operation element %1 is not in the namespace %2")
                          .arg(call.tagName(), soap::serviceNamespace));
    const std::vector<Parameter>* expected = parametersOf(callName.localName);
    if (!expected)
        return refuse(QStringLiteral("this service has no operation %1").arg(callName.localName));
    // The quoted SOAPAction must name the same operation as the body element. For example,
    // GetFileNameByID in the body needs SOAPAction "urn:kvupdaterIntf-Ikvupdater#GetFileNameByID".
    if (QString::fromUtf8(action.mid(1, action.size() - 2)) != soap::soapAction(callName.localName))
        return refuse(QStringLiteral("SOAPAction %1 does not belong to the operation %2; expected \"%3\"")
                          .arg(QString::fromUtf8(action), callName.localName, soap::soapAction(callName.localName)));

    // rpc/encoded: the SOAP encoding must be declared on the call or around it.
    QString encodingStyle;
    // Walks from the call up through Body and Envelope, and the nearest encodingStyle wins. The
    // loop ends when parentNode reaches the document node, which converts to a null element.
    for (QDomElement scope = call; !scope.isNull(); scope = scope.parentNode().toElement()) {
        encodingStyle = XmlScope::attribute(scope, soap::envelopeNamespace, QStringLiteral("encodingStyle"));
        if (!encodingStyle.isNull())
            break;
    }
    // The nearest declaration must be exactly the SOAP encoding namespace after trimming, so a
    // list of several styles is refused.
    if (encodingStyle.trimmed() != soap::encodingNamespace)
        return refuse(QStringLiteral("the call must declare encodingStyle=\"%1\" (got \"%2\")")
                          .arg(soap::encodingNamespace, encodingStyle));

    const QList<QDomElement> arguments = childElements(call, &stray);
    if (!stray.isEmpty())
        return refuse(QStringLiteral("the operation element holds text"));
    // Arguments are matched by position, so an extra, missing or reordered argument is refused
    // here or by the name check below.
    if (arguments.size() != static_cast<qsizetype>(expected->size()))
        return refuse(QStringLiteral("%1 takes %2 parameters, the call has %3")
                          .arg(callName.localName)
                          .arg(expected->size())
                          .arg(arguments.size()));

    SoapCall result;
    result.operation = callName.localName;
    for (std::size_t i = 0; i < expected->size(); ++i) {
        const Parameter& parameter = expected->at(i);
        const QDomElement& argument = arguments.at(static_cast<qsizetype>(i));
        const QString name = QString::fromLatin1(parameter.name);
        const XmlName argumentName = XmlScope::nameOf(argument);
        // The argument must carry no namespace: a prefixed element is refused even when its local
        // name matches.
        if (!argumentName.is(QString(QLatin1String("")), name))
            return refuse(QStringLiteral("parameter %1 of %2 must be the unqualified element <%3>, got <%4>")
                              .arg(i + 1)
                              .arg(callName.localName, name, argument.tagName()));
        switch (parameter.type) {
        case ParameterType::Int: {
            if (auto type = expectType(argument, soap::schemaNamespace, QStringLiteral("int"), name); !type)
                return type.error();
            bool ok = false;
            // toInt fails on values outside the 32-bit range as well as on non-numbers, so
            // 2147483648 is refused.
            result.aID = argument.text().trimmed().toInt(&ok);
            if (!ok)
                return refuse(QStringLiteral("%1 \"%2\" is no xsd:int").arg(name, argument.text()));
            break;
        }
        case ParameterType::Boolean: {
            if (auto type = expectType(argument, soap::schemaNamespace, QStringLiteral("boolean"), name); !type)
                return type.error();
            const QString value = argument.text().trimmed();
            // Accepts the four xsd:boolean lexical forms, case-sensitively, so True is refused.
            if (value != QLatin1String("true") && value != QLatin1String("false") && value != QLatin1String("1") &&
                value != QLatin1String("0"))
                return refuse(QStringLiteral("%1 \"%2\" is no xsd:boolean").arg(name, argument.text()));
            result.aAll = value == QLatin1String("true") || value == QLatin1String("1");
            break;
        }
        case ParameterType::StringArray: {
            auto values = readStringArray(argument, name, blankTexts);
            if (!values)
                return values.error();
            (name == QLatin1String("aAppInfo") ? result.aAppInfo : result.aClientInfo) = *values;
            break;
        }
        }
    }
    return result;
}

} // namespace kv::updateserver
