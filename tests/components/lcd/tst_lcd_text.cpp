/*
 * Qt Test cases for the LCD-style widgets: the text control, the double bar gauge and the 7x5 dot
 * matrix, all handled through the common TKVLCD base. They check that text is drawn from the top
 * left in the lit or unlit colour, and that each listed property setter schedules a repaint even
 * when it is given its current value. They also check that a run of changes leaves the screen
 * equal to a fresh full grab while some repaint covers less than the whole control, that Align
 * docks the control in its parent, and the default property values. Two event filters watch paint
 * events without consuming them, and factories stored in QVariant columns let one data row build
 * any widget type.
 */
#include "components/lcd/TKVLCD_7x5DotMatrix.h"
#include "components/lcd/TKVLCD_DoubleBarGauge.h"
#include "components/lcd/TKVLCD_Text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>

#include <functional>
#include <memory>

using kv::TKVLCD;
using kv::TKVLCD_7x5DotMatrix;
using kv::TKVLCD_DoubleBarGauge;
using kv::TKVLCD_Text;
using namespace Qt::StringLiterals;

namespace {

// Pure, distinct colours, so every grabbed pixel can be told apart exactly; kOff differs from kOn,
// so the inactive row shows which colour the text was drawn in.
const QColor kOn(0, 0, 0);
const QColor kOff(255, 0, 0);
const QColor kBackground(255, 255, 255);

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
public:
    // Raised once per QEvent::Paint; the test reads it after QTRY_VERIFY has processed events.
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++count;
        }
        // The base implementation returns false, so the widget still receives and handles every
        // paint event.
        return QObject::eventFilter(watched, event);
    }
};

// Notes the area of every paint event a widget receives.
class PaintAreas final : public QObject {
public:
    // Only a reference is kept, so the list must outlive the filter, as it does where both are
    // locals of the same test.
    explicit PaintAreas(QList<QRect>& areas)
        : m_areas(areas) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // rect() is the bounding box of the repainted region in widget coordinates, so a
            // partial update shows up as a rect smaller than the widget's.
            m_areas.append(static_cast<QPaintEvent*>(event)->rect());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QRect>& m_areas;
};

using Factory = std::function<TKVLCD*(QWidget*)>;

} // namespace

// Registers the factory type so QTest columns and QFETCH can carry it inside a QVariant.
Q_DECLARE_METATYPE(Factory)

class TestLcdText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textIsWrittenFromTheTopLeftInTheLitColour_data();
    void textIsWrittenFromTheTopLeftInTheLitColour();
    void everySetterRepaintsEvenWithTheSameValue_data();
    void everySetterRepaintsEvenWithTheSameValue();
    void changesLeaveNoStalePixels_data();
    void changesLeaveNoStalePixels();
    void alignDocksInTheParent_data();
    void alignDocksInTheParent();
    void creationValues();
};

void TestLcdText::textIsWrittenFromTheTopLeftInTheLitColour_data() {
    QTest::addColumn<bool>("active");
    QTest::addColumn<QColor>("ink");
    // Active text is expected in the on colour and inactive text in the off colour.
    QTest::newRow("on") << true << kOn;
    QTest::newRow("off") << false << kOff;
}

void TestLcdText::textIsWrittenFromTheTopLeftInTheLitColour() {
    QFETCH(bool, active);
    QFETCH(QColor, ink);

    TKVLCD_Text lcd;
    lcd.resize(200, 40);
    lcd.setOnColor(kOn);
    lcd.setOffColor(kOff);
    lcd.setColor(kBackground);
    // Sharp edges, so that every pixel is either ink or background.
    QFont font = lcd.font();
    font.setStyleStrategy(QFont::NoAntialias);
    font.setPixelSize(16);
    lcd.setFont(font);
    lcd.setText(QStringLiteral("12.34 MB"));
    lcd.setActive(active);
    // The widget is rendered off screen; converting to RGB32 makes pixel() values directly
    // comparable with QColor::rgb(), which both carry an opaque alpha.
    const QImage image = lcd.grab().toImage().convertToFormat(QImage::Format_RGB32);

    QRect inked;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Any third colour means blended edges or stray drawing; the message gives the
            // coordinates and the pixel in hex.
            QVERIFY2(pixel == ink.rgb() || pixel == kBackground.rgb(),
                     qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(pixel, 8, 16)));
            if (pixel == ink.rgb()) {
                // Grows the bounding box of all ink pixels; joining an empty QRect with a pixel
                // yields just that pixel.
                inked |= QRect(x, y, 1, 1);
            }
        }
    }
    // The line's cell starts at the top left corner: the digits stand on the baseline, one ascent
    // down, and reach up nearly to the top of the cell.
    const QFontMetrics metrics(font, &lcd);
    // Allows a few pixels of side bearing before the first glyph.
    QVERIFY2(inked.left() <= 3, qPrintable(QString::number(inked.left())));
    // bottom() is inclusive and the glyphs sit on a baseline at y = ascent, so with an ascent of
    // 15 the lowest inked row must be 14.
    QCOMPARE(inked.bottom(), metrics.ascent() - 1);
    // Digits reach about capHeight above the baseline, so their top row is expected no lower than
    // ascent - capHeight, with one pixel of slack.
    QVERIFY2(inked.top() <= metrics.ascent() - metrics.capHeight() + 1, qPrintable(QString::number(inked.top())));
    // Eight characters at 16 px must span more than 40 px, which rules out only one glyph being
    // drawn.
    QVERIFY(inked.width() > 40);
}

void TestLcdText::everySetterRepaintsEvenWithTheSameValue_data() {
    QTest::addColumn<Factory>("create");
    QTest::addColumn<QByteArray>("property");

    const Factory text = [](QWidget* parent) {
        return new TKVLCD_Text(parent);
    };
    const Factory gauge = [](QWidget* parent) {
        return new TKVLCD_DoubleBarGauge(parent);
    };
    const Factory matrix = [](QWidget* parent) {
        return new TKVLCD_7x5DotMatrix(parent);
    };
    // The names go through QObject::property and setProperty, so each one must be a declared Qt
    // property of the control.
    for (const char* property : {"Active", "OnColor", "OffColor", "Color", "Align"}) {
        QTest::addRow("text %s", property) << text << QByteArray(property);
    }
    QTest::newRow("text Text") << text << QByteArray("Text");
    for (const char* property :
         {"LeftPercentage", "RightPercentage", "ScaleWidth", "BarCellHeight", "BarCellSpaceHeight"}) {
        QTest::addRow("gauge %s", property) << gauge << QByteArray(property);
    }
    for (const char* property : {"Text", "SegmentCount", "CellSpace"}) {
        QTest::addRow("dot matrix %s", property) << matrix << QByteArray(property);
    }
}

void TestLcdText::everySetterRepaintsEvenWithTheSameValue() {
    QFETCH(Factory, create);
    QFETCH(QByteArray, property);

    QWidget window;
    window.resize(300, 100);
    // Parented to the window, which deletes it at the end of the test.
    TKVLCD* lcd = create(&window);
    lcd->setGeometry(10, 10, 200, 50);
    PaintCounter paints;
    lcd->installEventFilter(&paints);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Waits for the first paint after exposure, so the baseline count already includes the initial
    // paint.
    QTRY_VERIFY(paints.count > 0);

    const int before = paints.count;
    // Writing back the value just read tests the unchanged-value path; an invalid variant means
    // the property name does not exist.
    const QVariant value = lcd->property(property.constData());
    QVERIFY(value.isValid());
    QVERIFY(lcd->setProperty(property.constData(), value));
    // A repaint requested through update() arrives later as an event, hence the polling wait.
    QTRY_VERIFY(paints.count > before);
}

// A changed value repaints only the cells it changes: after each change, what the window
// shows is exactly what a full paint of the control draws, and a change of one cell does not
// repaint the whole control.
void TestLcdText::changesLeaveNoStalePixels_data() {
    QTest::addColumn<Factory>("create");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariantList>("values");

    // A narrow scale and a two-pixel gap give many small cells, so a changed percentage alters
    // only some of them.
    const Factory gauge = [](QWidget* parent) {
        auto* lcd = new TKVLCD_DoubleBarGauge(parent);
        lcd->setGeometry(10, 10, 38, 88);
        lcd->setScaleWidth(5);
        lcd->setBarCellSpaceHeight(2);
        return lcd;
    };
    const Factory matrix = [](QWidget* parent) {
        auto* lcd = new TKVLCD_7x5DotMatrix(parent);
        lcd->setGeometry(10, 10, 164, 28);
        lcd->setSegmentCount(7);
        return lcd;
    };
    // Covers a one-step rise, a fall, 100, a value above 100, a drop from there, zero and one.
    const QVariantList percentages{40, 41, 35, 100, 255, 99, 0, 1};
    QTest::newRow("gauge left") << gauge << QByteArray("LeftPercentage") << percentages;
    QTest::newRow("gauge right") << gauge << QByteArray("RightPercentage") << percentages;
    // Changes one digit, then all of them, a single character, empty text, a string longer than
    // the seven segments, and back to the start.
    QTest::newRow("dot matrix") << matrix << QByteArray("Text")
                                << QVariantList{u"120.3MB"_s, u"120.4MB"_s,          u"999.9GB"_s, u"1"_s,
                                                QString(),    u"Keine Verbindung"_s, u"120.3MB"_s};
}

void TestLcdText::changesLeaveNoStalePixels() {
    QFETCH(Factory, create);
    QFETCH(QByteArray, property);
    QFETCH(QVariantList, values);

    QWidget window;
    window.resize(200, 120);
    TKVLCD* lcd = create(&window);
    lcd->setOnColor(kOn);
    lcd->setOffColor(kOff);
    lcd->setColor(kBackground);
    QList<QRect> painted;
    PaintAreas areas(painted);
    lcd->installEventFilter(&areas);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Captures what the window really shows and crops it to the control; geometry() is in window
    // coordinates because the window is the parent.
    const auto onScreen = [&] {
        return window.screen()
            ->grabWindow(window.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32)
            .copy(lcd->geometry());
    };
    // Waits until the screen capture returns a usable image.
    QTRY_VERIFY(!onScreen().isNull());

    bool partial = false;
    for (const QVariant& value : values) {
        // Cleared so that only the paints caused by this value are inspected.
        painted.clear();
        QVERIFY(lcd->setProperty(property.constData(), value));
        // A complete render of the control's current state, the reference for what the screen must
        // end up showing.
        const QImage full = lcd->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Leftover pixels from an earlier value would keep the capture from ever matching the full
        // render.
        QTRY_COMPARE(onScreen(), full);
        for (const QRect& area : painted)
            partial = partial || area != lcd->rect();
    }
    // At least one change in the sequence must have repainted only part of the control.
    QVERIFY(partial);
}

void TestLcdText::alignDocksInTheParent_data() {
    QTest::addColumn<int>("align");
    QTest::addColumn<QRect>("atFirst");
    QTest::addColumn<QRect>("afterParentResize");

    // The control starts at 5,5 with 40 × 20; the parent grows from 200 × 100 to 300 × 150.
    QTest::newRow("none") << int(TKVLCD::alNone) << QRect(5, 5, 40, 20) << QRect(5, 5, 40, 20);
    // Top keeps the height of 20 and stretches to the parent's width, 200 and then 300.
    QTest::newRow("top") << int(TKVLCD::alTop) << QRect(0, 0, 200, 20) << QRect(0, 0, 300, 20);
    // Bottom places y at the parent height minus 20: 100 - 20 = 80, then 150 - 20 = 130.
    QTest::newRow("bottom") << int(TKVLCD::alBottom) << QRect(0, 80, 200, 20) << QRect(0, 130, 300, 20);
    QTest::newRow("left") << int(TKVLCD::alLeft) << QRect(0, 0, 40, 100) << QRect(0, 0, 40, 150);
    // Right places x at the parent width minus 40: 200 - 40 = 160, then 300 - 40 = 260.
    QTest::newRow("right") << int(TKVLCD::alRight) << QRect(160, 0, 40, 100) << QRect(260, 0, 40, 150);
    // Client fills the parent entirely.
    QTest::newRow("client") << int(TKVLCD::alClient) << QRect(0, 0, 200, 100) << QRect(0, 0, 300, 150);
}

void TestLcdText::alignDocksInTheParent() {
    QFETCH(int, align);
    QFETCH(QRect, atFirst);
    QFETCH(QRect, afterParentResize);

    QWidget parent;
    parent.resize(200, 100);
    TKVLCD_Text lcd(&parent);
    lcd.setGeometry(5, 5, 40, 20);
    // Docking must apply at once, since the geometry is compared before the parent is shown.
    lcd.setAlign(static_cast<TKVLCD::TAlign>(align));
    QCOMPARE(lcd.geometry(), atFirst);

    parent.resize(300, 150);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // A hidden widget's resize event is delivered when it is shown, so the new docking is awaited.
    QTRY_COMPARE(lcd.geometry(), afterParentResize);

    // Back to no alignment, the control stays where it was put and no longer follows.
    lcd.setAlign(TKVLCD::alNone);
    parent.resize(250, 120);
    // Waits for the resize to take effect before checking that the control stayed put.
    QTRY_COMPARE(parent.size(), QSize(250, 120));
    QCOMPARE(lcd.geometry(), afterParentResize);
}

// Defaults are read through the property system, so the names must match the declared properties.
void TestLcdText::creationValues() {
    TKVLCD_Text text;
    QCOMPARE(text.property("Active").toBool(), true);
    QCOMPARE(text.property("OnColor").value<QColor>(), QColor(0, 0, 0));
    QCOMPARE(text.property("OffColor").value<QColor>(), QColor(0xDD, 0xDD, 0xDD));
    QCOMPARE(text.property("Color").value<QColor>(), QColor(0xEE, 0xEE, 0xEE));
    QCOMPARE(text.property("Text").toString(), QString());
    QCOMPARE(text.font().family(), QStringLiteral("Arial"));
    QCOMPARE(text.font().pointSize(), 12);

    TKVLCD_DoubleBarGauge gauge;
    QCOMPARE(gauge.property("LeftPercentage").toInt(), 0);
    QCOMPARE(gauge.property("RightPercentage").toInt(), 0);
    QCOMPARE(gauge.property("ScaleWidth").toInt(), 20);
    QCOMPARE(gauge.property("BarCellHeight").toInt(), 2);
    QCOMPARE(gauge.property("BarCellSpaceHeight").toInt(), 1);

    TKVLCD_7x5DotMatrix matrix;
    QCOMPARE(matrix.property("Height").toInt(), 14);
    QCOMPARE(matrix.property("SegmentCount").toInt(), 4);
    QCOMPARE(matrix.property("CellSpace").toInt(), 1);
}

// Widgets need a QApplication, which QTEST_MAIN creates.
QTEST_MAIN(TestLcdText)
#include "tst_lcd_text.moc"
