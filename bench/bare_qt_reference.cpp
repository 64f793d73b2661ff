// The least a Qt Widgets program of the counter's shape costs on this machine: one window of the
// status window's size showing a number that changes every second, a tray icon and a one-second
// timer. bench/brimlet_run.sh measures it next to brimlet on the same display, so that brimlet's
// memory and CPU time read as a multiple of what Qt itself takes rather than as figures that
// depend on the machine and on what else runs on it.

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("bare_qt_reference"));
    QApplication::setQuitOnLastWindowClosed(false);

    QWidget window;
    window.setFixedSize(410, 111);
    QLabel number(QStringLiteral("0"), &window);
    number.setGeometry(window.rect());
    window.show();

    QPixmap picture(16, 16);
    picture.fill(Qt::darkBlue);
    QSystemTrayIcon tray{QIcon(picture)};
    tray.show();

    // Trivial work: what any program that shows a figure pays each second, the text set and
    // drawn once, and the event loop woken up.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &window, [&ticks, &number] { number.setNum(++ticks); });
    tick.start(1000);

    return QApplication::exec();
}
