// A stand-in message centre for tests and demos: listens as the application window of a
// message centre (class "TApplication") with the title given on the command line and
// prints every alert handed to it, one property per line, each message closed by "end".
//
//   mc_receiver TITLE [--count N] [--stall]
//
// --count N  ends after N messages.
// --stall    takes the first message but does not answer until standard input closes,
//            as a hanging message centre would.

#include "AlertPrinter.h"
#include "components/BlockHandOver.h"
#include "platform/linux/SocketWindowMessaging.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty() || arguments.first().startsWith(QLatin1String("--"))) {
        std::fprintf(stderr, "usage: mc_receiver TITLE [--count N] [--stall]\n");
        return 2;
    }
    const QString title = arguments.first();
    int remaining = -1;
    bool stall = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--count") && i + 1 < arguments.size())
            remaining = arguments.at(++i).toInt();
        else if (arguments.at(i) == QLatin1String("--stall"))
            stall = true;
    }

    QTextStream out(stdout);
    kv::platform::SocketWindowMessaging messaging;
    const quint32 shareMessage = kv::RegisterShareMessage(messaging);
    int received = 0;
    auto listener = messaging.listen(QStringLiteral("TApplication"), title,
                                     [&](const kv::platform::WindowMessage& message) -> qint64 {
                                         ++received;
                                         out << "message " << received << '\n';
                                         out << "msg="
                                             << (message.message == shareMessage ? QStringLiteral("SHARE_MESSAGE")
                                                                                 : QString::number(message.message))
                                             << '\n';
                                         out << "wParam=" << message.wParam << '\n';
                                         out << "sender=" << message.senderProcessId << '\n';
                                         if (message.hasBlock) {
                                             for (const QString& line : kv::describeBlock(message.payload))
                                                 out << line << '\n';
                                         } else {
                                             out << "block=none\n";
                                         }
                                         out << "end" << Qt::endl;
                                         if (stall) {
                                             QFile in;
                                             in.open(stdin, QIODevice::ReadOnly);
                                             in.readAll();
                                         }
                                         if (remaining > 0 && received >= remaining)
                                             QCoreApplication::quit();
                                         return 0;
                                     });
    if (!listener) {
        std::fprintf(stderr, "mc_receiver: %s\n", qPrintable(listener.error().message));
        return 1;
    }
    out << "ready " << QCoreApplication::applicationPid() << Qt::endl;
    return remaining == 0 ? 0 : app.exec();
}
