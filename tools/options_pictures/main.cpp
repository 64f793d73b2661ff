// Paints the options window's pictures: the brand banner of the left pane, the four tool-button
// glyphs and the info button. Each is drawn from shapes at its final size, so every edge lands
// on the pixel grid it is shown on. Usage: options_pictures <output folder>

#include "tools/picture_painting/PicturePainting.h"

#include <QConicalGradient>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace {

using namespace kv::pictures;

QImage banner() {
    constexpr int width = 131;
    constexpr int height = 388;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The blue field ends in a soft wave above the white foot that carries the version line.
    QPainterPath field;
    field.moveTo(0, 0);
    field.lineTo(width, 0);
    field.lineTo(width, 318);
    field.cubicTo(96, 346, 44, 300, 0, 334);
    field.closeSubpath();
    QLinearGradient sky(0, 0, 0, 340);
    sky.setColorAt(0, brandNavy);
    sky.setColorAt(0.55, brandBlue);
    sky.setColorAt(1, QColor(0x6F, 0xA6, 0xDB));
    p.fillPath(field, sky);

    // A second, paler wave under the first gives the edge some depth.
    QPainterPath wave;
    wave.moveTo(0, 334);
    wave.cubicTo(44, 300, 96, 346, width, 318);
    wave.lineTo(width, 326);
    wave.cubicTo(96, 356, 44, 312, 0, 344);
    wave.closeSubpath();
    p.fillPath(wave, QColor(0xCF, 0xE2, 0xF5));

    // Rings spreading from the sun, like a signal, fading out downwards.
    drawRings(p, field, {QPointF(100, 52), 7, 26.0, 24.0, 0.30f, 0.035f, 1.2});

    drawSun(p, QPointF(100, 52), 11);

    // The brand word.
    p.setPen(Qt::white);
    p.setFont(boldFont(24));
    p.drawText(QRectF(10, 84, width - 14, 34), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Solwen"));
    p.setPen(QPen(sunAmber, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 122), QPointF(58, 122));

    // Traffic bars rising from the wave: the product's subject, without words.
    const double bars[] = {0.35, 0.55, 0.42, 0.70, 0.58, 0.86, 0.64, 0.95};
    const double barWidth = 10;
    const double gap = 4.5;
    const double baseline = 300;
    for (int i = 0; i < 8; ++i) {
        const double x = 9 + i * (barWidth + gap);
        const double h = bars[i] * 120;
        QLinearGradient fill(0, baseline - h, 0, baseline);
        QColor top = Qt::white;
        top.setAlphaF(0.85f);
        QColor bottom = Qt::white;
        bottom.setAlphaF(0.15f);
        fill.setColorAt(0, top);
        fill.setColorAt(1, bottom);
        QPainterPath bar;
        bar.addRoundedRect(QRectF(x, baseline - h, barWidth, h + 20), 2.5, 2.5);
        p.save();
        p.setClipPath(field);
        p.fillPath(bar, fill);
        p.restore();
    }
    return image;
}

// The glyphs share one look: a soft shadow, a filled body with a light top edge, dark outline.
void shadow(QPainter& p, const QPainterPath& shape) {
    p.save();
    p.translate(0.8, 1.2);
    p.fillPath(shape, QColor(0, 0, 0, 45));
    p.restore();
}

QImage volumeGlyph() {
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(16, 18.5);
    QPainterPath dial;
    dial.addEllipse(centre, 14, 14);
    shadow(p, dial);
    QRadialGradient face(centre - QPointF(4, 5), 18);
    face.setColorAt(0, Qt::white);
    face.setColorAt(1, QColor(0xDD, 0xE7, 0xF2));
    p.setPen(QPen(brandNavy, 1.2));
    p.setBrush(face);
    p.drawPath(dial);

    // The scale: green, then amber, then red towards the top of the range.
    const QColor zones[] = {QColor(0x3C, 0xB0, 0x4A), QColor(0x3C, 0xB0, 0x4A), sunAmber, QColor(0xD6, 0x3B, 0x2F)};
    const QRectF arc(centre.x() - 10.5, centre.y() - 10.5, 21, 21);
    for (int zone = 0; zone < 4; ++zone) {
        p.setPen(QPen(zones[zone], 3.2, Qt::SolidLine, Qt::FlatCap));
        p.drawArc(arc, (210 - zone * 60) * 16, -58 * 16);
    }
    // The needle, well into the range, and its hub.
    const double angle = 50.0 * std::numbers::pi / 180.0;
    p.setPen(QPen(brandNavy, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, centre + QPointF(std::cos(angle) * 10, -std::sin(angle) * 10));
    p.setPen(Qt::NoPen);
    p.setBrush(brandNavy);
    p.drawEllipse(centre, 2.4, 2.4);
    // A small read-out window at the bottom of the dial.
    p.setBrush(brandBlue);
    p.drawRoundedRect(QRectF(11, 23.5, 10, 4.5), 1, 1);
    return image;
}

QImage reportsGlyph() {
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    sheet.moveTo(5.5, 2.5);
    sheet.lineTo(20.5, 2.5);
    sheet.lineTo(26.5, 8.5);
    sheet.lineTo(26.5, 29.5);
    sheet.lineTo(5.5, 29.5);
    sheet.closeSubpath();
    shadow(p, sheet);
    QLinearGradient paper(0, 2, 0, 30);
    paper.setColorAt(0, Qt::white);
    paper.setColorAt(1, QColor(0xE8, 0xEE, 0xF5));
    p.setPen(QPen(brandNavy, 1.0));
    p.setBrush(paper);
    p.drawPath(sheet);
    // The folded corner.
    QPainterPath fold;
    fold.moveTo(20.5, 2.5);
    fold.lineTo(20.5, 8.5);
    fold.lineTo(26.5, 8.5);
    fold.closeSubpath();
    p.setBrush(brandLight);
    p.drawPath(fold);
    // Lines of text, then a bar chart of the periods.
    p.setPen(QPen(QColor(0x9A, 0xAF, 0xC6), 1.0));
    p.drawLine(QPointF(8.5, 7.5), QPointF(17.5, 7.5));
    p.drawLine(QPointF(8.5, 10.5), QPointF(15.5, 10.5));
    p.setPen(Qt::NoPen);
    const double heights[] = {6, 10, 8, 13};
    const QColor colours[] = {brandBlue, brandBlue, brandBlue, sunAmber};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colours[i]);
        p.drawRect(QRectF(8.5 + i * 4.5, 26.5 - heights[i], 3.2, heights[i]));
    }
    p.setPen(QPen(brandNavy, 1.0));
    p.drawLine(QPointF(7.5, 26.5), QPointF(24.5, 26.5));
    return image;
}

QImage settingsGlyph() {
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(16, 16);
    constexpr int teeth = 8;
    QPainterPath gear;
    for (int i = 0; i < teeth * 4; ++i) {
        // Each tooth: rise, top, fall, root, on radii 13.5 (tips) and 10.5 (roots).
        const double angle = (i * 2.0 * std::numbers::pi) / (teeth * 4) - std::numbers::pi / 2;
        const double radius = (i % 4 == 1 || i % 4 == 2) ? 14.0 : 10.8;
        const QPointF point = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
        if (i == 0)
            gear.moveTo(point);
        else
            gear.lineTo(point);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(centre, 4.5, 4.5);
    gear = gear.subtracted(hole);
    shadow(p, gear);
    QLinearGradient metal(0, 2, 0, 30);
    metal.setColorAt(0, QColor(0x8C, 0xB6, 0xE2));
    metal.setColorAt(1, QColor(0x2F, 0x64, 0xA0));
    p.setPen(QPen(brandNavy, 1.1));
    p.setBrush(metal);
    p.drawPath(gear);
    // A ring on the face of the wheel.
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 7.6, 7.6);
    return image;
}

// A round badge with one white sign on it: the help glyph's "?" and the info button's "i".
QImage badge(const QString& sign, double size, double fontPixels, double yOffset) {
    const int side = int(size);
    QImage image = canvas(side, side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double r = size / 2.0 - 2.0;
    const QPointF centre(size / 2.0, size / 2.0);
    QPainterPath disc;
    disc.addEllipse(centre, r, r);
    shadow(p, disc);
    QRadialGradient fill(centre - QPointF(r * 0.35, r * 0.45), r * 1.5);
    fill.setColorAt(0, QColor(0x7F, 0xB2, 0xE5));
    fill.setColorAt(0.6, brandBlue);
    fill.setColorAt(1, brandNavy);
    p.setPen(QPen(brandNavy, 1.0));
    p.setBrush(fill);
    p.drawPath(disc);
    // A gloss on the upper half.
    QPainterPath gloss;
    gloss.addEllipse(QRectF(centre.x() - r * 0.7, centre.y() - r * 0.92, r * 1.4, r * 0.9));
    QLinearGradient shine(0, centre.y() - r, 0, centre.y());
    shine.setColorAt(0, QColor(255, 255, 255, 120));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(gloss, shine);
    p.setPen(Qt::white);
    p.setFont(boldFont(fontPixels));
    p.drawText(QRectF(0, yOffset, size, size), Qt::AlignCenter, sign);
    return image;
}

} // namespace

int main(int argc, char* argv[]) {
    return writePictures(argc, argv, QString(), [] {
        return QList<NamedPicture>{{banner(), QStringLiteral("options_banner.png")},
                                   {volumeGlyph(), QStringLiteral("options_volume.png")},
                                   {reportsGlyph(), QStringLiteral("options_reports.png")},
                                   {settingsGlyph(), QStringLiteral("options_settings.png")},
                                   {badge(QStringLiteral("?"), 32, 19, 0.5), QStringLiteral("options_help.png")},
                                   {badge(QStringLiteral("i"), 32, 19, 0.5), QStringLiteral("options_infobutton.png")}};
    });
}
