// Runs the counter's engine on the real interface table of the network namespace it is
// started in, driven line by line over stdin by tst_netns_counter, and sends or receives
// UDP traffic on request. Not a test by itself.

#include "components/osversion/VersionClasses.h"
#include "platform/InterfaceTable.h"
#include "platform/Platform.h"
#include "tests/counter/doubles/MonitorDoubles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <cstdio>
#include <iostream>
#include <string>

namespace {
// std::endl flushes, so the driving test sees each reply at once through the pipe.
void reply(const QString& line) {
    std::cout << line.toStdString() << std::endl;
}

// Empty pieces are dropped, so repeated spaces do not shift the arguments.
QStringList words(const std::string& line) {
    return QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto platform = kv::platform::Platform::createLinux();
    kv::test::Journal journal;
    kv::test::RecordingStore store(journal);
    kv::test::RecordingHost host(journal);
    kv::test::RecordingAlerts alerts(journal);
    // Only the platform and its interface table are real here; store, host and alerts are the
    // recording doubles.
    kv::MonitorEngine engine(*platform, store, host, alerts);
    engine.osVersionClass = kv::VersionClasses::of(platform->system()).osVersionClass;
    QUdpSocket socket;
    qint64 receivedBytes = 0;
    int received = 0;

    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList w = words(line);
        if (w.isEmpty())
            continue;
        const QString& command = w.first();
        if (command == QLatin1String("quit"))
            break;
        if (command == QLatin1String("monitor") && w.size() == 2) {
            // The adapter is chosen by its description, as the user would choose it.
            QFile index(QStringLiteral("/sys/class/net/") + w.at(1) + QStringLiteral("/ifindex"));
            // The index comes from the real /sys of this namespace; an unreadable ifindex gives 0.
            const quint32 wanted = index.open(QIODevice::ReadOnly) ? index.readAll().trimmed().toUInt() : 0;
            std::vector<kv::platform::InterfaceRow> rows;
            QString description;
            if (platform->interfaces().read(rows)) {
                for (const auto& row : rows) {
                    // If several rows share the index, the description of the last one is kept.
                    if (row.index == wanted)
                        description = row.description;
                }
            }
            // When no row matches, the empty description is passed on as it is; the reply echoes
            // the index and the description.
            engine.SetMonitorConnection(description);
            reply(QStringLiteral("monitor %1 %2").arg(wanted).arg(description));
        } else if (command == QLatin1String("tick")) {
            engine.timerMainTimer();
            const kv::TConnection* c = engine.currentConnection();
            qint64 stored = 0;
            // Adds the totals of every block the store double kept, which are only the blocks with
            // traffic.
            for (const qint64 block : store.storedBlocks)
                stored += block;
            // Fields: whether a connection is current, its in and out totals, the deltas of this
            // tick, and the stored bytes; without a connection, all but the last are 0.
            reply(QStringLiteral("tick %1 %2 %3 %4 %5 %6")
                      .arg(c != nullptr ? 1 : 0)
                      .arg(c != nullptr ? c->InTotal : 0)
                      .arg(c != nullptr ? c->OutTotal : 0)
                      .arg(c != nullptr ? c->InDelta : 0u)
                      .arg(c != nullptr ? c->OutDelta : 0u)
                      .arg(stored));
        } else if (command == QLatin1String("send") && w.size() == 5) {
            const QHostAddress to(w.at(1));
            // "send <address> <port> <size> <count>" sends count datagrams of size bytes, each
            // filled with 'x'.
            const QByteArray datagram(w.at(3).toInt(), 'x');
            qint64 sent = 0;
            for (int i = 0; i < w.at(4).toInt(); ++i) {
                const qint64 written = socket.writeDatagram(datagram, to, w.at(2).toUShort());
                // A failed write returns -1 and is left out, so the reply counts only bytes the
                // socket accepted.
                if (written > 0)
                    sent += written;
            }
            reply(QStringLiteral("sent %1").arg(sent));
        } else if (command == QLatin1String("listen") && w.size() == 3) {
            // "listen <address> <port>" binds the same socket that sends; the reply is 1 on
            // success.
            const bool bound = socket.bind(QHostAddress(w.at(1)), w.at(2).toUShort());
            reply(QStringLiteral("listen %1").arg(bound ? 1 : 0));
        } else if (command == QLatin1String("wait") && w.size() == 2) {
            const int wanted = w.at(1).toInt();
            QElapsedTimer clock;
            clock.start();
            // received and receivedBytes accumulate across wait commands, so "wait N" waits for N
            // datagrams in total since the start and gives up after 10 seconds.
            while (received < wanted && clock.elapsed() < 10000) {
                // Each round waits at most 500 ms, so the 10-second limit is checked regularly.
                if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(500))
                    continue;
                while (socket.hasPendingDatagrams()) {
                    receivedBytes += socket.receiveDatagram().data().size();
                    ++received;
                }
            }
            reply(QStringLiteral("received %1 %2").arg(received).arg(receivedBytes));
        } else {
            // Unknown commands and commands with the wrong number of words both get this reply.
            reply(QStringLiteral("error ") + command);
        }
    }
    // The end of stdin also ends the loop, just as quit does.
    return 0;
}
