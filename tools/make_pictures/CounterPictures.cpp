#include "CounterPictures.h"

#include "tools/picture_painting/PicturePainting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace pictures {

namespace {

constexpr int BackgroundWidth = 410;
constexpr int BackgroundHeight = 111;

// The read-out panel; every LCD control of the window lies inside its white interior.
constexpr QRectF PanelRect(8.5, 5.5, 364.0, 101.0);

const QColor GlyphUp(0xCF, 0xD8, 0xE3);
const QColor GlyphDown(0x8F, 0xD3, 0xFF);
const QColor Separator(0xDD, 0xE2, 0xE8);

QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

void drawPanel(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath panel;
    panel.addRoundedRect(PanelRect, 5.0, 5.0);
    p.fillPath(panel, Qt::white);
    p.setPen(QPen(QColor(0x10, 0x15, 0x1B), 1.0));
    p.drawPath(panel);
    QPainterPath inner;
    inner.addRoundedRect(PanelRect.adjusted(1.0, 1.0, -1.0, -1.0), 4.0, 4.0);
    p.setPen(QPen(QColor(0xB4, 0xBD, 0xC8), 1.0));
    p.drawPath(inner);
    p.setRenderHint(QPainter::Antialiasing, false);

    // A soft inner shadow along the top and left edges makes the panel sit below the bezel.
    for (int i = 0; i < 3; ++i) {
        QColor shade(0x4A, 0x55, 0x62, 38 - i * 12);
        p.setPen(shade);
        p.drawLine(QPointF(14, 7.0 + i), QPointF(366, 7.0 + i));
        p.drawLine(QPointF(10.0 + i, 11), QPointF(10.0 + i, 100));
    }

    // Thin rules between the gauge, the session read-out, the in/out details and the summary.
    p.setPen(Separator);
    p.drawLine(60, 13, 60, 100);
    p.drawLine(258, 12, 258, 58);
    p.drawLine(64, 62, 368, 62);
}

void drawBezel(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const QRgb colour = bezelColour(y).rgb();
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = colour;
    }
    QPainter p(&image);
    // A one-pixel bevel: light on the top and left, dark on the bottom and right.
    p.setPen(QColor(0x6B, 0x77, 0x86));
    p.drawLine(0, 0, BackgroundWidth - 1, 0);
    p.drawLine(0, 0, 0, BackgroundHeight - 1);
    p.setPen(QColor(0x12, 0x17, 0x1D));
    p.drawLine(0, BackgroundHeight - 1, BackgroundWidth - 1, BackgroundHeight - 1);
    p.drawLine(BackgroundWidth - 1, 0, BackgroundWidth - 1, BackgroundHeight - 1);
    // The button strip on the right: a groove that sets it off from the panel.
    p.setPen(QColor(0x1A, 0x20, 0x27));
    p.drawLine(377, 16, 377, 104);
    p.setPen(QColor(0x55, 0x60, 0x6E));
    p.drawLine(378, 16, 378, 104);
}

void drawBrandMark(QImage& image) {
    const QImage mark = mainIcon(22);
    QPainter p(&image);
    p.drawImage(QPoint(382, 27), mark);
}

QPainterPath bellPath() {
    QPainterPath bell;
    bell.moveTo(10.0, 1.0);
    bell.cubicTo(13.2, 1.0, 13.6, 4.0, 13.8, 6.0);
    bell.lineTo(15.2, 8.2);
    bell.lineTo(4.8, 8.2);
    bell.lineTo(6.2, 6.0);
    bell.cubicTo(6.4, 4.0, 6.8, 1.0, 10.0, 1.0);
    bell.closeSubpath();
    return bell;
}

} // namespace

QColor bezelColour(int y) {
    const double t = double(y) / double(BackgroundHeight - 1);
    return mix(QColor(0x4A, 0x55, 0x63), QColor(0x22, 0x29, 0x32), t);
}

QImage counterBackground() {
    QImage image(BackgroundWidth, BackgroundHeight, QImage::Format_RGB32);
    drawBezel(image);
    {
        QPainter p(&image);
        drawPanel(p);
    }
    drawBrandMark(image);
    return image;
}

QImage alarm(bool armed) {
    QImage image(20, 11, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPainterPath bell = bellPath();
    if (armed) {
        const QColor fill(0xE8, 0x59, 0x0C);
        const QColor edge(0xA8, 0x36, 0x04);
        p.fillPath(bell, fill);
        p.setPen(QPen(edge, 0.8));
        p.drawPath(bell);
        p.setBrush(edge);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(10.0, 9.4), 1.3, 1.1);
        // Sound waves on both sides: the bell rings.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(fill, 1.0));
        p.drawArc(QRectF(0.8, 1.5, 4.0, 6.5), 110 * 16, 140 * 16);
        p.drawArc(QRectF(15.2, 1.5, 4.0, 6.5), -70 * 16, 140 * 16);
    } else {
        p.fillPath(bell, QColor(0xEC, 0xEF, 0xF2));
        p.setPen(QPen(QColor(0xA3, 0xAB, 0xB5), 0.8));
        p.drawPath(bell);
        p.setBrush(QColor(0xA3, 0xAB, 0xB5));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(10.0, 9.4), 1.2, 1.0);
    }
    return image;
}

QImage button(ButtonGlyph glyph, bool down) {
    QImage image = kv::pictures::canvas(32, 32);
    QPainter p(&image);
    // The visible part of the image is its centre, 16 x 12 from (8, 10); pressed, the glyph
    // moves one pixel down and to the right and lights up.
    const int dx = down ? 9 : 8;
    const int dy = down ? 11 : 10;
    const QColor colour = down ? GlyphDown : GlyphUp;
    switch (glyph) {
    case ButtonGlyph::Options: {
        // Three sliders with their knobs.
        const int rows[3] = {2, 5, 8};
        const int knobs[3] = {10, 4, 8};
        for (int i = 0; i < 3; ++i) {
            p.fillRect(dx + 1, dy + rows[i], 13, 1, colour);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawEllipse(QPointF(dx + knobs[i] + 0.5, dy + rows[i] + 0.5), 1.7, 1.7);
            p.setRenderHint(QPainter::Antialiasing, false);
        }
        break;
    }
    case ButtonGlyph::Statistics: {
        // A bar chart on its base line.
        const int heights[4] = {4, 7, 5, 9};
        for (int i = 0; i < 4; ++i)
            p.fillRect(dx + 2 + i * 3, dy + 10 - heights[i], 2, heights[i], colour);
        p.fillRect(dx + 1, dy + 10, 13, 1, colour);
        break;
    }
    case ButtonGlyph::Change: {
        // Two arrows in opposite directions: the next kind of summary.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(colour, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(dx + 2.0, dy + 3.5), QPointF(dx + 13.0, dy + 3.5));
        p.drawLine(QPointF(dx + 10.5, dy + 1.2), QPointF(dx + 13.0, dy + 3.5));
        p.drawLine(QPointF(dx + 10.5, dy + 5.8), QPointF(dx + 13.0, dy + 3.5));
        p.drawLine(QPointF(dx + 3.0, dy + 8.5), QPointF(dx + 14.0, dy + 8.5));
        p.drawLine(QPointF(dx + 5.5, dy + 6.2), QPointF(dx + 3.0, dy + 8.5));
        p.drawLine(QPointF(dx + 5.5, dy + 10.8), QPointF(dx + 3.0, dy + 8.5));
        break;
    }
    }
    return image;
}

QImage windowButton(WindowGlyph glyph, bool down) {
    QImage image(7, 7, QImage::Format_RGB32);
    // The buttons lie at rows 4 to 10 of the background; their ground continues the bezel.
    for (int y = 0; y < 7; ++y) {
        QColor ground = bezelColour(4 + y);
        if (down)
            ground = glyph == WindowGlyph::Close ? QColor(0xC0, 0x39, 0x2B) : QColor(0x6A, 0x78, 0x8A);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < 7; ++x)
            line[x] = ground.rgb();
    }
    QPainter p(&image);
    const QColor ink = down ? QColor(Qt::white) : GlyphUp;
    if (glyph == WindowGlyph::Minimize) {
        p.fillRect(1, 4, 5, 2, ink);
    } else {
        p.setPen(ink);
        p.drawLine(1, 1, 5, 5);
        p.drawLine(1, 5, 5, 1);
    }
    return image;
}

QImage mainIcon(int size) {
    QImage image = kv::pictures::canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double s = size;

    kv::pictures::drawIconTile(p, size);

    // The LCD screen.
    const QRectF screen(s * 0.17, s * 0.2, s * 0.66, s * 0.6);
    QLinearGradient lcd(screen.topLeft(), screen.bottomLeft());
    lcd.setColorAt(0.0, QColor(0xEE, 0xF6, 0xEA));
    lcd.setColorAt(1.0, QColor(0xC8, 0xDC, 0xC1));
    QPainterPath screenPath;
    screenPath.addRoundedRect(screen, s * 0.06, s * 0.06);
    p.fillPath(screenPath, lcd);

    // A rising bar graph on the screen: traffic.
    const int bars = size < 20 ? 3 : 4;
    const double heights[4] = {0.35, 0.55, 0.75, 0.95};
    const double gap = screen.width() * 0.1;
    const double barWidth = (screen.width() - gap * (bars + 1)) / bars;
    const double bottom = screen.bottom() - screen.height() * 0.14;
    const double room = screen.height() * 0.72;
    for (int i = 0; i < bars; ++i) {
        const double h = room * heights[i + (4 - bars)];
        const QRectF bar(screen.left() + gap + i * (barWidth + gap), bottom - h, barWidth, h);
        p.fillRect(bar, QColor(0x1C, 0x2E, 0x1A));
    }
    return image;
}

} // namespace pictures
