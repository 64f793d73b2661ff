// Shows each LCD-look control with typical values, lit and switched off, for a look at them on a
// real display.

#include "components/lcd/TKVLCD_7x5DotMatrix.h"
#include "components/lcd/TKVLCD_DoubleBarGauge.h"
#include "components/lcd/TKVLCD_Text.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace {

// The label takes the parent as its Qt parent, so the window deletes it and no pointer needs to be
// kept.
void caption(QWidget* parent, int x, int y, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
}

// The status window's scheme: black dots, pale unlit dots, on white.
void statusColours(kv::TKVLCD* lcd) {
    lcd->setOnColor(QColor(0, 0, 0));
    lcd->setOffColor(QColor(0xEE, 0xEE, 0xEE));
    lcd->setColor(QColor(0xFF, 0xFF, 0xFF));
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("LCD controls"));
    window.resize(560, 330);

    caption(&window, 16, 10, QStringLiteral("TKVLCD_Text"));
    // Every control is parented to the window, which lives on main's stack and deletes them all
    // when main returns.
    auto* text = new kv::TKVLCD_Text(&window);
    text->setGeometry(16, 30, 190, 22);
    text->setText(QStringLiteral("12.34 MB"));

    auto* smallText = new kv::TKVLCD_Text(&window);
    statusColours(smallText);
    // The font is copied from the control and only its pixel size changes, to 11, for a control 15
    // pixels high.
    QFont small = smallText->font();
    small.setPixelSize(11);
    smallText->setFont(small);
    smallText->setGeometry(220, 33, 160, 15);
    smallText->setText(QStringLiteral("Bytes in this session:"));

    caption(&window, 16, 62, QStringLiteral("TKVLCD_7x5DotMatrix"));
    auto* line = new kv::TKVLCD_7x5DotMatrix(&window);
    statusColours(line);
    // The 16 cells at 12 pixels each give the width 16 * 12 = 192. "Übertragung 100%" has exactly
    // 16 characters, so it fills every cell.
    line->setSegmentCount(16);
    line->setGeometry(16, 82, 16 * 12, 14);
    line->setText(QStringLiteral("Übertragung 100%"));

    auto* volume = new kv::TKVLCD_7x5DotMatrix(&window);
    statusColours(volume);
    volume->setSegmentCount(7);
    volume->setGeometry(16, 104, 164, 28);
    volume->setText(QStringLiteral("12.34MB"));

    // Neither the colours nor the segment count are set, so this control shows the control's own
    // defaults for four characters.
    auto* defaults = new kv::TKVLCD_7x5DotMatrix(&window);
    defaults->setGeometry(220, 82, 4 * 12, 14);
    defaults->setText(QStringLiteral("äöü="));

    auto* touching = new kv::TKVLCD_7x5DotMatrix(&window);
    // A cell space of 0 lets the cells touch. Six cells of 24 pixels hold the five characters of
    // "Grüße".
    touching->setCellSpace(0);
    touching->setSegmentCount(6);
    touching->setGeometry(220, 104, 6 * 24, 28);
    touching->setText(QStringLiteral("Grüße"));

    caption(&window, 400, 10, QStringLiteral("TKVLCD_DoubleBarGauge"));
    auto* gauge = new kv::TKVLCD_DoubleBarGauge(&window);
    statusColours(gauge);
    gauge->setGeometry(400, 30, 38, 88);
    gauge->setScaleWidth(5);
    gauge->setBarCellHeight(2);
    gauge->setBarCellSpaceHeight(2);
    gauge->setLeftPercentage(30);
    gauge->setRightPercentage(70);

    auto* defaultGauge = new kv::TKVLCD_DoubleBarGauge(&window);
    defaultGauge->setGeometry(460, 30, 80, 120);
    // A left bar at half and a right bar at 100 show one bar partly lit and one fully lit.
    defaultGauge->setLeftPercentage(50);
    defaultGauge->setRightPercentage(100);

    caption(&window, 16, 170, QStringLiteral("Switched off (Active false)"));
    auto* offText = new kv::TKVLCD_Text(&window);
    offText->setGeometry(16, 190, 190, 22);
    offText->setText(QStringLiteral("12.34 MB"));
    // The text is set before the control is switched off, so the switched-off look is shown with
    // content in place.
    offText->setActive(false);

    auto* offLine = new kv::TKVLCD_7x5DotMatrix(&window);
    statusColours(offLine);
    offLine->setSegmentCount(16);
    offLine->setGeometry(16, 222, 16 * 12, 14);
    offLine->setText(QStringLiteral("Übertragung 100%"));
    offLine->setActive(false);

    auto* offGauge = new kv::TKVLCD_DoubleBarGauge(&window);
    // This gauge takes the same geometry as the lit gauge but keeps the default colours and bar
    // cell height.
    offGauge->setGeometry(400, 190, 38, 88);
    offGauge->setScaleWidth(5);
    offGauge->setBarCellSpaceHeight(2);
    offGauge->setLeftPercentage(30);
    offGauge->setRightPercentage(70);
    offGauge->setActive(false);

    window.show();
    return QApplication::exec();
}
