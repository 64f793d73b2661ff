// Where the programs put their windows: centred, and wholly on the screen also where the
// desktop's scaling makes a window larger than the free area (the options window at twice the
// size on a 1280 x 800 screen). The test runs at twice the size itself, so the offscreen
// screen is small.
#include "components/widgets/ScreenPlacement.h"
#include "components/widgets/WindowCentring.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

using kv::ScreenPlacement;
using kv::WindowCentring;

class TestWindowPlacement final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void within_data() {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("placed");
        const QRect screen(0, 0, 640, 376);
        QTest::newRow("inside stays") << QRect(20, 30, 200, 100) << screen << QPoint(20, 30);
        QTest::newRow("above the top comes down") << QRect(36, -12, 568, 400) << QRect(0, 0, 640, 400) << QPoint(36, 0);
        QTest::newRow("past the right edge comes left") << QRect(600, 10, 100, 50) << screen << QPoint(540, 10);
        QTest::newRow("past the bottom comes up") << QRect(10, 350, 100, 50) << screen << QPoint(10, 326);
        QTest::newRow("taller than the area: its caption shows") << QRect(36, -15, 568, 406) << screen << QPoint(36, 0);
        QTest::newRow("larger than the area: top left inside") << QRect(-50, -50, 900, 500) << screen << QPoint(0, 0);
        QTest::newRow("second screen to the right")
            << QRect(1900, 500, 300, 200) << QRect(1920, 0, 1280, 1024) << QPoint(1920, 500);
        QTest::newRow("work area below a top panel")
            << QRect(10, 5, 100, 50) << QRect(0, 24, 640, 376) << QPoint(10, 24);
    }
    void within() {
        QFETCH(QRect, window);
        QFETCH(QRect, area);
        QTEST(ScreenPlacement::within(window, area), "placed");
    }

    // The first showing centres the window in the screen's free area and keeps it there whole;
    // where the user moves it afterwards stays.
    void centredOnFirstShow_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("smaller than the screen") << QSize(200, 120);
        QTest::newRow("taller than the screen") << QSize(200, 2000);
        QTest::newRow("larger than the screen") << QSize(3000, 2000);
    }
    void centredOnFirstShow() {
        QFETCH(QSize, size);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(area.width() < 3000 && area.height() < 2000, "the screen is larger than the test's windows");

        QWidget window;
        window.setFixedSize(size);
        WindowCentring centring;
        centring.centreOnFirstShow(window, QGuiApplication::primaryScreen());
        const QRect placed = window.frameGeometry();
        if (size.width() <= area.width())
            QCOMPARE(placed.center().x(), area.center().x());
        else
            QCOMPARE(placed.left(), area.left());
        if (size.height() <= area.height())
            QCOMPARE(placed.center().y(), area.center().y());
        else
            QCOMPARE(placed.top(), area.top());
        QVERIFY(area.contains(placed.topLeft()));

        window.move(area.topLeft() + QPoint(5, 5));
        centring.centreOnFirstShow(window, QGuiApplication::primaryScreen());
        QCOMPARE(window.pos(), area.topLeft() + QPoint(5, 5));
    }

    // A box centred over its owner near the screen's edge stays on the screen.
    void centredOverAnOwnerAtTheEdge() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget box;
        box.setFixedSize(120, 80);
        WindowCentring::centreOn(box, area.bottomRight());
        QVERIFY(area.contains(box.frameGeometry()));
        QCOMPARE(box.frameGeometry().bottomRight(), area.bottomRight());
    }
};

int main(int argc, char* argv[]) {
    // Twice the size, as on a desktop scaled for a high-density screen.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestWindowPlacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowplacement.moc"
