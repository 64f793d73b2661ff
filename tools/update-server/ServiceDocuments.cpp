/*
 * Produces the two XML documents a client fetches before it calls the service. The first is a
 * small configuration pointing at the description, the SOAP endpoint and the file folder. The
 * second is a WSDL 1.1 description of an rpc-style, SOAP-encoded service. Both append fixed paths
 * to a base URL given by the caller. The description comes from a single operations table, which
 * feeds the messages, the port type and the binding in turn, so an operation added to the table
 * shows up in all three.
 */
#include "ServiceDocuments.h"

#include "SoapNames.h"

#include <QXmlStreamWriter>

namespace kv::updateserver {

// Each path starts with a slash, so base URLs are passed without a trailing one. filesPath ends in
// a slash, so a served name such as editor/setup.exe can be appended directly.
const QString ServiceDocuments::configPath = QStringLiteral("/kvupdate.xml");
const QString ServiceDocuments::wsdlPath = QStringLiteral("/wsdl/Ikvupdater");
const QString ServiceDocuments::soapPath = QStringLiteral("/soap/Ikvupdater");
const QString ServiceDocuments::filesPath = QStringLiteral("/files/");

QByteArray ServiceDocuments::configuration(const QString& base) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("kvupdate"));
    xml.writeTextElement(QStringLiteral("defWSDL"), base + wsdlPath);
    xml.writeTextElement(QStringLiteral("defURL"), base + soapPath);
    xml.writeTextElement(QStringLiteral("defHTTP"), base + filesPath);
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

namespace {

// One message part: its name and its XML type, both written into the part element exactly as
// given.
struct Part {
    const char* name;
    const char* type;
};

// Input parts go into the Request message and output parts into the Response message. An empty
// list still gives a message, only without parts, as with SetClientData's response.
struct Operation {
    const char* name;
    std::vector<Part> input;
    std::vector<Part> output;
};

// The order of this list is the order in which operations appear in every section of the
// description.
const std::vector<Operation>& operations() {
    static const std::vector<Operation> list = {
        {"GetVersionInfo", {}, {{"return", "xs:string"}}},
        {"GetFileNameByID", {{"aID", "xs:int"}}, {{"return", "xs:string"}}},
        {"GetUpdateInfo",
         {{"aAppInfo", "ns1:TStringDynArray"}, {"aAll", "xs:boolean"}},
         {{"return", "ns1:TStringDynArray"}}},
        {"SetClientData", {{"aClientInfo", "ns1:TStringDynArray"}}, {}},
    };
    return list;
}

// Writes the input or output element of a binding operation, marking its body as SOAP-encoded in
// the service namespace.
void writeBody(QXmlStreamWriter& xml, const char* direction) {
    xml.writeStartElement(QLatin1String(direction));
    xml.writeEmptyElement(QStringLiteral("soap:body"));
    xml.writeAttribute(QStringLiteral("use"), QStringLiteral("encoded"));
    xml.writeAttribute(QStringLiteral("encodingStyle"), soap::encodingNamespace);
    xml.writeAttribute(QStringLiteral("namespace"), soap::serviceNamespace);
    xml.writeEndElement();
}

} // namespace

// Writes the sections in WSDL order: types, messages, port type, binding, service. The port name
// is taken from the caller; the endpoint address is base + soapPath.
QByteArray ServiceDocuments::description(const QString& base, const QString& portName) {
    const QString typesNamespace = QStringLiteral("urn:kvupdaterIntf");
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("definitions"));
    xml.writeAttribute(QStringLiteral("xmlns"), QStringLiteral("http://schemas.xmlsoap.org/wsdl/"));
    xml.writeAttribute(QStringLiteral("xmlns:xs"), soap::schemaNamespace);
    xml.writeAttribute(QStringLiteral("xmlns:soap"), QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/"));
    xml.writeAttribute(QStringLiteral("xmlns:soapenc"), soap::encodingNamespace);
    xml.writeAttribute(QStringLiteral("xmlns:wsdl"), QStringLiteral("http://schemas.xmlsoap.org/wsdl/"));
    xml.writeAttribute(QStringLiteral("xmlns:tns"), QStringLiteral("http://tempuri.org/"));
    xml.writeAttribute(QStringLiteral("xmlns:ns1"), typesNamespace);
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Ikvupdaterservice"));
    xml.writeAttribute(QStringLiteral("targetNamespace"), QStringLiteral("http://tempuri.org/"));

    // The array of strings the operations pass, as SOAP encoding defines arrays.
    xml.writeStartElement(QStringLiteral("types"));
    // TStringDynArray restricts soapenc:Array to strings; each array part in the operations table
    // refers to it as ns1:TStringDynArray, with ns1 bound to typesNamespace above.
    xml.writeStartElement(QStringLiteral("xs:schema"));
    xml.writeAttribute(QStringLiteral("targetNamespace"), typesNamespace);
    xml.writeStartElement(QStringLiteral("xs:import"));
    xml.writeAttribute(QStringLiteral("namespace"), soap::encodingNamespace);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("xs:complexType"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("TStringDynArray"));
    xml.writeStartElement(QStringLiteral("xs:complexContent"));
    xml.writeStartElement(QStringLiteral("xs:restriction"));
    xml.writeAttribute(QStringLiteral("base"), QStringLiteral("soapenc:Array"));
    xml.writeEmptyElement(QStringLiteral("xs:attribute"));
    xml.writeAttribute(QStringLiteral("ref"), QStringLiteral("soapenc:arrayType"));
    xml.writeAttribute(QStringLiteral("wsdl:arrayType"), QStringLiteral("xs:string[]"));
    xml.writeEndElement(); // restriction
    xml.writeEndElement(); // complexContent
    xml.writeEndElement(); // complexType
    xml.writeEndElement(); // schema
    xml.writeEndElement(); // types

    // Each operation gives two messages. GetFileNameByID, for example, yields
    // GetFileNameByIDRequest with part aID of type xs:int, and GetFileNameByIDResponse with part
    // return of type xs:string.
    for (const Operation& operation : operations()) {
        const QString name = QLatin1String(operation.name);
        for (const bool input : {true, false}) {
            xml.writeStartElement(QStringLiteral("message"));
            xml.writeAttribute(QStringLiteral("name"),
                               name + (input ? QStringLiteral("Request") : QStringLiteral("Response")));
            for (const Part& part : input ? operation.input : operation.output) {
                xml.writeEmptyElement(QStringLiteral("part"));
                xml.writeAttribute(QStringLiteral("name"), QLatin1String(part.name));
                xml.writeAttribute(QStringLiteral("type"), QLatin1String(part.type));
            }
            xml.writeEndElement();
        }
    }

    // The tns: prefix is bound to the same namespace as targetNamespace, so the names written as
    // tns:<Operation>Request match the messages defined above.
    xml.writeStartElement(QStringLiteral("portType"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Ikvupdater"));
    for (const Operation& operation : operations()) {
        const QString name = QLatin1String(operation.name);
        xml.writeStartElement(QStringLiteral("operation"));
        xml.writeAttribute(QStringLiteral("name"), name);
        xml.writeEmptyElement(QStringLiteral("input"));
        xml.writeAttribute(QStringLiteral("message"), QStringLiteral("tns:") + name + QStringLiteral("Request"));
        xml.writeEmptyElement(QStringLiteral("output"));
        xml.writeAttribute(QStringLiteral("message"), QStringLiteral("tns:") + name + QStringLiteral("Response"));
        xml.writeEndElement();
    }
    xml.writeEndElement();

    // Binds the port type as rpc style over HTTP; each operation's soapAction comes from
    // soap::soapAction with the operation's name.
    xml.writeStartElement(QStringLiteral("binding"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Ikvupdaterbinding"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("tns:Ikvupdater"));
    xml.writeEmptyElement(QStringLiteral("soap:binding"));
    xml.writeAttribute(QStringLiteral("style"), QStringLiteral("rpc"));
    xml.writeAttribute(QStringLiteral("transport"), QStringLiteral("http://schemas.xmlsoap.org/soap/http"));
    for (const Operation& operation : operations()) {
        const QString name = QLatin1String(operation.name);
        xml.writeStartElement(QStringLiteral("operation"));
        xml.writeAttribute(QStringLiteral("name"), name);
        xml.writeEmptyElement(QStringLiteral("soap:operation"));
        xml.writeAttribute(QStringLiteral("soapAction"), soap::soapAction(name));
        xml.writeAttribute(QStringLiteral("style"), QStringLiteral("rpc"));
        writeBody(xml, "input");
        writeBody(xml, "output");
        xml.writeEndElement();
    }
    xml.writeEndElement();

    // The service publishes one port, under the caller's port name, whose address is the SOAP path
    // on the given base.
    xml.writeStartElement(QStringLiteral("service"));
    xml.writeAttribute(QStringLiteral("name"), soap::serviceName);
    xml.writeStartElement(QStringLiteral("port"));
    xml.writeAttribute(QStringLiteral("name"), portName);
    xml.writeAttribute(QStringLiteral("binding"), QStringLiteral("tns:Ikvupdaterbinding"));
    xml.writeEmptyElement(QStringLiteral("soap:address"));
    xml.writeAttribute(QStringLiteral("location"), base + soapPath);
    xml.writeEndElement();
    xml.writeEndElement();

    xml.writeEndElement(); // definitions
    xml.writeEndDocument();
    return bytes;
}

} // namespace kv::updateserver
