// update-server: the update service and its downloads on 127.0.0.1, for tests and demos.
//
//   update-server REPOSITORY [--port N] [--port-name NAME] [--multiref]
//                 [--client-log FILE] [--control FILE] [--fail RULE]...
//
// The first line on standard output is the port it listens on; one line per request
// follows on standard error. See README.md for the repository's layout and the rules.

#include "Repository.h"
#include "UpdateServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace kv::updateserver;

// Exits with 2 for a wrong command line and 1 when the repository cannot be loaded or the server
// cannot listen; otherwise it runs the event loop.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The update service and its downloads on 127.0.0.1."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("repository"), QStringLiteral("folder of application folders"));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("port (0: any free one)"),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption portNameOption(QStringLiteral("port-name"),
                                            QStringLiteral("port name the description publishes"),
                                            QStringLiteral("NAME"), QStringLiteral("IkvupdatePort"));
    const QCommandLineOption multiRefOption(QStringLiteral("multiref"),
                                            QStringLiteral("answer arrays as multi-references (href/id)"));
    const QCommandLineOption clientLogOption(
        QStringLiteral("client-log"), QStringLiteral("append each SetClientData call to FILE"), QStringLiteral("FILE"));
    const QCommandLineOption controlOption(QStringLiteral("control"),
                                           QStringLiteral("failure rules, read again for every request"),
                                           QStringLiteral("FILE"));
    const QCommandLineOption failOption(
        QStringLiteral("fail"), QStringLiteral("failure rule: TARGET ACTION [ARGUMENT] [xN]"), QStringLiteral("RULE"));
    parser.addOptions({portOption, portNameOption, multiRefOption, clientLogOption, controlOption, failOption});
    // QCommandLineParser::process answers --help and unknown options itself and ends the process
    // there.
    parser.process(app);

    QTextStream err(stderr);
    // Exactly one positional argument is accepted: the repository folder.
    if (parser.positionalArguments().size() != 1) {
        err << "update-server: give the repository folder\n";
        return 2;
    }
    auto repository = Repository::load(parser.positionalArguments().first());
    if (!repository) {
        err << "update-server: " << repository.error().message << '\n';
        return 1;
    }

    ServerOptions options;
    bool portOk = false;
    // toUShort fails on non-numbers and on anything above 65535, so this one check covers the
    // range; the default "0" asks for any free port.
    options.port = parser.value(portOption).toUShort(&portOk);
    if (!portOk) {
        err << "update-server: --port takes a number from 0 to 65535\n";
        return 2;
    }
    options.portName = parser.value(portNameOption);
    options.arrayStyle =
        parser.isSet(multiRefOption) ? SoapReply::ArrayStyle::MultiReference : SoapReply::ArrayStyle::Inline;
    options.clientLogPath = parser.value(clientLogOption);
    options.controlFile = parser.value(controlOption);
    // --fail may be repeated; the rules are parsed in the given order, and the first bad one stops
    // the program before it listens.
    for (const QString& text : parser.values(failOption)) {
        auto rule = FailureRule::parse(text);
        if (!rule) {
            err << "update-server: " << rule.error().message << '\n';
            return 2;
        }
        options.failures.push_back(*rule);
    }

    UpdateServer server(std::move(*repository), options);
    auto port = server.listen();
    if (!port) {
        err << "update-server: " << port.error().message << '\n';
        return 1;
    }
    // Qt::endl flushes after each line, so a process reading standard error sees each request as
    // it is logged.
    QObject::connect(&server, &UpdateServer::requestLogged, &server,
                     [&err](const QString& line) { err << line << Qt::endl; });
    // Printed only once listening has succeeded and flushed at once, so a test that reads the
    // first line of standard output can connect straight away; with port 0 this line is the only
    // place the chosen port appears.
    std::printf("%u\n", static_cast<unsigned>(*port));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
