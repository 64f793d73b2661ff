// Traffic on a network interface at a set pace, and the kernel's own counters of that
// interface as they go: run inside a network namespace by the process tests of the counter,
// driven over stdin, one command a line:
//
//   pace <bytes per second>   UDP datagrams to the target from now on; 0 stops them
//   send <bytes>              one datagram of that size now ("sent <bytes>")
//
// Every 20 ms it writes "c <ms> <rx> <tx>": the monotonic clock in milliseconds (the one
// QElapsedTimer reads in every process) and the interface's received and sent bytes.
//
//   netns_traffic <interface> <target IPv4 address> <port>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTimer>
#include <QUdpSocket>

#include <cstdio>
#include <unistd.h>

namespace {
constexpr int paceMs = 5;
constexpr int sampleMs = 20;
constexpr qint64 datagramSize = 1400;

// The monotonic clock as QElapsedTimer reads it, the same in every process.
qint64 monotonicMs() {
    QElapsedTimer now;
    now.start();
    return now.msecsSinceReference();
}

qint64 counter(QFile& file) {
    file.seek(0);
    return file.readAll().trimmed().toLongLong();
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: netns_traffic interface address port\n");
        return 2;
    }
    const QString statistics =
        QStringLiteral("/sys/class/net/") + QString::fromLocal8Bit(argv[1]) + QStringLiteral("/statistics/");
    QFile rx(statistics + QStringLiteral("rx_bytes"));
    QFile tx(statistics + QStringLiteral("tx_bytes"));
    if (!rx.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
        !tx.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        std::fprintf(stderr, "netns_traffic: no counters for %s\n", argv[1]);
        return 1;
    }
    const QHostAddress target(QString::fromLatin1(argv[2]));
    const quint16 port = static_cast<quint16>(QByteArray(argv[3]).toUInt());
    QUdpSocket socket;
    const QByteArray datagram(datagramSize, 'x');

    qint64 bytesPerSecond = 0;
    qint64 owed = 0; // bytes due by the pace and not yet sent
    QElapsedTimer paced;
    QTimer pace;
    pace.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pace, &QTimer::timeout, &app, [&] {
        owed += bytesPerSecond * paced.restart() / 1000;
        for (; owed >= datagramSize; owed -= datagramSize)
            socket.writeDatagram(datagram, target, port);
    });
    QTimer sample;
    sample.setTimerType(Qt::PreciseTimer);
    QObject::connect(&sample, &QTimer::timeout, &app, [&] {
        std::printf("c %lld %lld %lld\n", static_cast<long long>(monotonicMs()), static_cast<long long>(counter(rx)),
                    static_cast<long long>(counter(tx)));
        std::fflush(stdout);
    });
    sample.start(sampleMs);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, got);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QList<QByteArray> words = pending.left(end).simplified().split(' ');
            pending.remove(0, end + 1);
            if (words.size() == 2 && words.first() == "pace") {
                bytesPerSecond = words.at(1).toLongLong();
                owed = 0;
                paced.start();
                if (bytesPerSecond > 0)
                    pace.start(paceMs);
                else
                    pace.stop();
            } else if (words.size() == 2 && words.first() == "send") {
                const qint64 sent = socket.writeDatagram(QByteArray(words.at(1).toInt(), 'm'), target, port);
                std::printf("sent %lld\n", static_cast<long long>(sent));
                std::fflush(stdout);
            }
        }
    });
    return app.exec();
}
