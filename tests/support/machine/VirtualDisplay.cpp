/*
 * Runs an Xvfb server of its own and works its windows through short xdotool runs. The constructor
 * reads the display number the server prints and keeps it as ":N". Every helper starts xdotool
 * with that name in DISPLAY and waits for it with a timeout. A failed start leaves m_name empty,
 * so each later call runs with an empty DISPLAY. The destructor asks the server to end and waits
 * up to five seconds.
 */
#include "tests/support/machine/VirtualDisplay.h"

namespace kv::test {

VirtualDisplay::VirtualDisplay() {
    // Descriptor 1 is the server's own standard output, the channel the loop below reads.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                    QStringLiteral("-ac")});
    // A server that does not start within ten seconds leaves m_name empty, so started() and name()
    // report nothing.
    if (!m_server.waitForStarted(10000))
        return;
    // Waits, up to 15 s each time, until a whole line is in. The loop also ends when a wait times
    // out or the server quits, and the line read below is then empty.
    while (!m_server.canReadLine() && m_server.waitForReadyRead(15000)) {
    }
    // The output "5\n" gives the name ":5". An empty line leaves m_name empty.
    const QByteArray number = m_server.readLine().trimmed();
    if (!number.isEmpty())
        m_name = u':' + QString::fromLatin1(number);
}

VirtualDisplay::~VirtualDisplay() {
    m_server.terminate();
    m_server.waitForFinished(5000);
}

QProcessEnvironment VirtualDisplay::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_name);
    return env;
}

// With --sync, xdotool runs until a matching window shows, so timeoutMs bounds the whole wait. Its
// output is one window id a line.
QStringList VirtualDisplay::visibleWindows(const QString& title, int timeoutMs) const {
    QProcess search;
    search.setProcessEnvironment(environment());
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                             QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title});
    if (!search.waitForFinished(timeoutMs))
        return {};
    return QString::fromLatin1(search.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QString VirtualDisplay::windowName(const QString& window) const {
    QProcess name;
    name.setProcessEnvironment(environment());
    name.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window});
    if (!name.waitForFinished(10000))
        return {};
    return QString::fromUtf8(name.readAllStandardOutput()).trimmed();
}

bool VirtualDisplay::pressKey(const QString& window, const QString& key) const {
    QProcess press;
    press.setProcessEnvironment(environment());
    press.start(QStringLiteral("xdotool"),
                {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window, QStringLiteral("key"), key});
    return press.waitForFinished(10000);
}

bool VirtualDisplay::clickFromBottomRight(const QString& window, int left, int up) const {
    QProcess geometry;
    geometry.setProcessEnvironment(environment());
    geometry.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    if (!geometry.waitForFinished(10000))
        return false;
    int width = 0;
    int height = 0;
    for (const QByteArray& line : geometry.readAllStandardOutput().split('\n')) {
        if (line.startsWith("WIDTH="))
            width = line.mid(6).toInt();
        else if (line.startsWith("HEIGHT="))
            height = line.mid(7).toInt();
    }
    // Also refuses when the output held no WIDTH or HEIGHT, since both then stay 0. For a 400×150
    // window, left 60 and up 20 click at 340,130 inside it.
    if (width <= left || height <= up)
        return false;
    QProcess click;
    click.setProcessEnvironment(environment());
    click.start(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(width - left),
                 QString::number(height - up), QStringLiteral("click"), QStringLiteral("1")});
    return click.waitForFinished(10000) && click.exitCode() == 0;
}

} // namespace kv::test
