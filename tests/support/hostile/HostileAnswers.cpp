/*
 * Builds the update service's hostile documents as byte strings. answer() wraps a return part, and
 * any multi-references, in one fixed SOAP envelope. Most of the other builders make one oddity
 * (references, a shared text, an entity, attributes or bulk) and pass it through answer().
 * nested(), nestedLines() and items() only make parts, and description() builds a service
 * description of its own.
 */
#include "tests/support/hostile/HostileAnswers.h"

namespace kv::test::hostile {

namespace {
const QByteArray head = "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/"
                        "envelope/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:enc="
                        "\"http://schemas.xmlsoap.org/soap/encoding/\"><soap:Body><m:GetUpdateInfoResponse "
                        "xmlns:m=\"urn:kvupdaterIntf-Ikvupdater\">";
const QByteArray tail = "</soap:Body></soap:Envelope>";
} // namespace

QByteArray answer(const QByteArray& returnPart, const QByteArray& references) {
    // The references come after the response element closes but still inside the Body.
    return head + returnPart + "</m:GetUpdateInfoResponse>" + references + tail;
}

QByteArray nested(const QByteArray& open, const QByteArray& close, int depth) {
    // For example, nested("<x>", "</x>", 2) gives "<x><x>x</x></x>".
    return open.repeated(depth) + "x" + close.repeated(depth);
}

QStringList nestedLines(int depth) {
    QStringList lines;
    for (int i = 0; i < depth; ++i)
        lines.append(QStringLiteral("<a>"));
    for (int i = 0; i < depth; ++i)
        lines.append(QStringLiteral("</a>"));
    return lines;
}

QByteArray items(const QStringList& lines) {
    QByteArray text;
    for (const QString& line : lines)
        text += "<item>" + line.toHtmlEscaped().toUtf8() + "</item>";
    return "<return xsi:type=\"enc:Array\">" + text + "</return>";
}

QByteArray byReference(int count) {
    QByteArray array = "<enc:Array id=\"all\" enc:root=\"0\">";
    QByteArray values;
    for (int i = 0; i < count; ++i) {
        array += "<item href=\"#i" + QByteArray::number(i) + "\"/>";
        // For i = 1, the array gets <item href="#i1"/> and the values get <v id="i1"> holding the
        // escaped text &lt;m&gt;1&lt;/m&gt;.
        values += "<v id=\"i" + QByteArray::number(i) + "\">&lt;m&gt;" + QByteArray::number(i) + "&lt;/m&gt;</v>";
    }
    return answer("<return href=\"#all\"/>", array + "</enc:Array>" + values);
}

QByteArray sharedText(int uses, int length) {
    return answer("<return xsi:type=\"enc:Array\">" + QByteArray("<i href=\"#a\"/>").repeated(uses) + "</return>",
                  "<s id=\"a\">" + QByteArray(length, 'x') + "</s>");
}

QByteArray repeatedEntity(int uses) {
    const QByteArray declaration = "<!DOCTYPE soap:Envelope [<!ENTITY big \"" + QByteArray(4000, 'x') + "\">]>";
    QByteArray text =
        answer("<return xsi:type=\"enc:Array\"><item>" + QByteArray("&big;").repeated(uses) + "</item></return>");
    // The DOCTYPE must sit between the XML declaration and the Envelope, so it goes just past the
    // first "?>". Each &big; then stands for 4,000 characters, so 1,000 uses make 4,000,000.
    return text.insert(text.indexOf("?>") + 2, declaration);
}

QByteArray attributes(int count) {
    QByteArray text = "<return xsi:type=\"enc:Array\"";
    for (int i = 0; i < count; ++i)
        text += " a" + QByteArray::number(i) + "=\"\"";
    return answer(text + "><item>x</item></return>");
}

QByteArray oneLetterItems(qsizetype bytes) {
    QByteArray text;
    while (text.size() < bytes)
        text += "<item>x</item>";
    return answer("<return xsi:type=\"enc:Array\">" + text + "</return>");
}

QByteArray description(const QString& endpoint, int depth) {
    return "<definitions name=\"kvupdater\" xmlns=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:soap=\""
           "http://schemas.xmlsoap.org/wsdl/soap/\"><service name=\"Ikvupdateservice\"><port name=\"IkvupdatePort\">"
           "<soap:address location=\"" +
           endpoint.toUtf8() + "\"/></port></service>" + nested("<x>", "</x>", depth) + "</definitions>";
}

} // namespace kv::test::hostile
