/*
 * Checks behaviour shared by the LCD widgets. It covers where and in which colour the text control
 * draws, and that every property setter of the three widget types schedules a repaint even when
 * the value is unchanged. It also covers how Align docks a control in its parent and follows
 * parent resizes, and the values each widget starts with. Widgets are built through Factory
 * lambdas stored in the test data, so one test body runs against any TKVLCD subclass. PaintCounter
 * watches paint events through an event filter without consuming them.
 */
#include "components/lcd/TKVLCD_7x5DotMatrix.h"
#include "components/lcd/TKVLCD_DoubleBarGauge.h"
#include "components/lcd/TKVLCD_Text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QTest>

#include <functional>
#include <memory>

using kv::TKVLCD;
using kv::TKVLCD_7x5DotMatrix;
using kv::TKVLCD_DoubleBarGauge;
using kv::TKVLCD_Text;

namespace {

// Distinct on, off and background colours let each rendered pixel be told apart.
const QColor kOn(0, 0, 0);
const QColor kOff(255, 0, 0);
const QColor kBackground(255, 255, 255);

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++count;
        }
        // The base filter returns false, so the paint event still reaches the widget and counting
        // does not change what is drawn.
        return QObject::eventFilter(watched, event);
    }
};

using Factory = std::function<TKVLCD*(QWidget*)>;

} // namespace

// Registers the std::function type so that it can be a QTest data column and travel inside a
// QVariant.
Q_DECLARE_METATYPE(Factory)

class TestLcdText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textIsWrittenFromTheTopLeftInTheLitColour_data();
    void textIsWrittenFromTheTopLeftInTheLitColour();
    void everySetterRepaintsEvenWithTheSameValue_data();
    void everySetterRepaintsEvenWithTheSameValue();
    void alignDocksInTheParent_data();
    void alignDocksInTheParent();
    void creationValues();
};

void TestLcdText::textIsWrittenFromTheTopLeftInTheLitColour_data() {
    QTest::addColumn<bool>("active");
    QTest::addColumn<QColor>("ink");
    QTest::newRow("on") << true << kOn;
    // When inactive, the text is still drawn, but in the off colour.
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
    // A fixed pixel size keeps the metrics independent of screen resolution.
    font.setPixelSize(16);
    lcd.setFont(font);
    lcd.setText(QStringLiteral("12.34 MB"));
    lcd.setActive(active);
    // RGB32 makes pixel() comparable with QColor::rgb().
    const QImage image = lcd.grab().toImage().convertToFormat(QImage::Format_RGB32);

    QRect inked;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            QVERIFY2(pixel == ink.rgb() || pixel == kBackground.rgb(),
                     qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(pixel, 8, 16)));
            if (pixel == ink.rgb()) {
                // Grows the bounding box of every ink pixel.
                inked |= QRect(x, y, 1, 1);
            }
        }
    }
    // The line's cell starts at the top left corner: the digits stand on the baseline, one ascent
    // down, and reach up nearly to the top of the cell.
    const QFontMetrics metrics(font, &lcd);
    // Allows up to 3 pixels of left side bearing before the first digit.
    QVERIFY2(inked.left() <= 3, qPrintable(QString::number(inked.left())));
    // With the baseline at y = ascent, the lowest ink row is ascent - 1. The sample text has no
    // descenders, and the full stop sits on the baseline too.
    QCOMPARE(inked.bottom(), metrics.ascent() - 1);
    // The ink must reach at least to the cap height below the cell top, with one pixel of slack.
    QVERIFY2(inked.top() <= metrics.ascent() - metrics.capHeight() + 1, qPrintable(QString::number(inked.top())));
    // Eight characters at 16 pixels cover well over 40 pixels, so clipped or missing text fails
    // here.
    QVERIFY(inked.width() > 40);
}

void TestLcdText::everySetterRepaintsEvenWithTheSameValue_data() {
    QTest::addColumn<Factory>("create");
    QTest::addColumn<QByteArray>("property");

    // Each factory creates the widget as a child of the given parent, so the window owns and
    // deletes it.
    const Factory text = [](QWidget* parent) {
        return new TKVLCD_Text(parent);
    };
    const Factory gauge = [](QWidget* parent) {
        return new TKVLCD_DoubleBarGauge(parent);
    };
    const Factory matrix = [](QWidget* parent) {
        return new TKVLCD_7x5DotMatrix(parent);
    };
    // These five properties belong to the base control. Text is added for the text widget and for
    // the dot matrix.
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
    TKVLCD* lcd = create(&window);
    lcd->setGeometry(10, 10, 200, 50);
    PaintCounter paints;
    lcd->installEventFilter(&paints);
    window.show();
    // The test waits until the window is exposed and then until a first paint has arrived, so the
    // baseline count is taken after the initial painting.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(paints.count > 0);

    const int before = paints.count;
    // Writing back the value just read makes the setter see an unchanged value, yet a repaint must
    // still follow.
    const QVariant value = lcd->property(property.constData());
    // An invalid QVariant would mean the meta-object does not know the property name.
    QVERIFY(value.isValid());
    QVERIFY(lcd->setProperty(property.constData(), value));
    // QTRY_VERIFY spins the event loop until the queued paint arrives or the timeout runs out.
    QTRY_VERIFY(paints.count > before);
}

void TestLcdText::alignDocksInTheParent_data() {
    QTest::addColumn<int>("align");
    QTest::addColumn<QRect>("atFirst");
    QTest::addColumn<QRect>("afterParentResize");

    // The control starts at 5,5 with 40 × 20; the parent grows from 200 × 100 to 300 × 150.
    QTest::newRow("none") << int(TKVLCD::alNone) << QRect(5, 5, 40, 20) << QRect(5, 5, 40, 20);
    QTest::newRow("top") << int(TKVLCD::alTop) << QRect(0, 0, 200, 20) << QRect(0, 0, 300, 20);
    // Bottom docking puts y at 100 - 20 = 80, and after the resize at 150 - 20 = 130. The control
    // keeps its own height of 20 and takes the full width.
    QTest::newRow("bottom") << int(TKVLCD::alBottom) << QRect(0, 80, 200, 20) << QRect(0, 130, 300, 20);
    QTest::newRow("left") << int(TKVLCD::alLeft) << QRect(0, 0, 40, 100) << QRect(0, 0, 40, 150);
    // Right docking puts x at 200 - 40 = 160, later 300 - 40 = 260. The width stays 40 and the
    // height fills the parent.
    QTest::newRow("right") << int(TKVLCD::alRight) << QRect(160, 0, 40, 100) << QRect(260, 0, 40, 150);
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
    lcd.setAlign(static_cast<TKVLCD::TAlign>(align));
    // Docking takes effect as soon as the align is set, before the parent is ever shown.
    QCOMPARE(lcd.geometry(), atFirst);

    parent.resize(300, 150);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // The parent's resize reaches the child through the event loop, so the check polls.
    QTRY_COMPARE(lcd.geometry(), afterParentResize);

    // Back to no alignment, the control stays where it was put and no longer follows.
    lcd.setAlign(TKVLCD::alNone);
    parent.resize(250, 120);
    // Waits until the new size has taken effect, so a control that still followed its parent would
    // have moved by now.
    QTRY_COMPARE(parent.size(), QSize(250, 120));
    QCOMPARE(lcd.geometry(), afterParentResize);
}

void TestLcdText::creationValues() {
    TKVLCD_Text text;
    QCOMPARE(text.property("Active").toBool(), true);
    QCOMPARE(text.property("OnColor").value<QColor>(), QColor(0, 0, 0));
    QCOMPARE(text.property("OffColor").value<QColor>(), QColor(0xDD, 0xDD, 0xDD));
    QCOMPARE(text.property("Color").value<QColor>(), QColor(0xEE, 0xEE, 0xEE));
    QCOMPARE(text.property("Text").toString(), QString());
    // The text control's default font is checked by family and point size.
    QCOMPARE(text.font().family(), QStringLiteral("Arial"));
    QCOMPARE(text.font().pointSize(), 12);

    TKVLCD_DoubleBarGauge gauge;
    QCOMPARE(gauge.property("LeftPercentage").toInt(), 0);
    QCOMPARE(gauge.property("RightPercentage").toInt(), 0);
    QCOMPARE(gauge.property("ScaleWidth").toInt(), 20);
    QCOMPARE(gauge.property("BarCellHeight").toInt(), 2);
    QCOMPARE(gauge.property("BarCellSpaceHeight").toInt(), 1);

    TKVLCD_7x5DotMatrix matrix;
    // A default height of 14 gives 2-pixel dots.
    QCOMPARE(matrix.property("Height").toInt(), 14);
    QCOMPARE(matrix.property("SegmentCount").toInt(), 4);
    QCOMPARE(matrix.property("CellSpace").toInt(), 1);
}

QTEST_MAIN(TestLcdText)
#include "tst_lcd_text.moc"
