// Paints the pictures of the caption's info button and of the About box: the white "i" that the
// caption button shows on its blue face, the product picture and the box's icon. Each is drawn from shapes at its
// final size. Usage: info_pictures <output folder>

#include "tools/picture_painting/PicturePainting.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

using namespace kv::pictures;

// The sign on the caption button. The button paints its own blue face and black outline, so the
// picture is the sign alone: a white "i" with a dark rim, which stays readable when it is shrunk
// to the button's inner square.
QImage captionSign() {
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath sign;
    sign.addEllipse(QPointF(16, 7.5), 3.6, 3.6);
    sign.addRoundedRect(QRectF(12.6, 13, 6.8, 16), 1.6, 1.6);
    p.setPen(QPen(QColor(0x10, 0x2A, 0x4C, 160), 2.0));
    p.setBrush(Qt::white);
    p.drawPath(sign);
    return image;
}

// The product as a small upright card: the banner's blue sky with the sun, a read-out panel with
// rising traffic bars, and the brand word at the foot.
QImage productPicture() {
    constexpr int width = 80;
    constexpr int height = 99;
    QImage image = canvas(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QRectF card(2.5, 1.5, width - 6, height - 5);
    QPainterPath cardShape;
    cardShape.addRoundedRect(card, 7, 7);
    p.save();
    p.translate(1.5, 2);
    p.fillPath(cardShape, QColor(0, 0, 0, 50));
    p.restore();
    QLinearGradient sky(0, card.top(), 0, card.bottom());
    sky.setColorAt(0, brandNavy);
    sky.setColorAt(0.6, brandBlue);
    sky.setColorAt(1, QColor(0x6F, 0xA6, 0xDB));
    p.setPen(QPen(brandNavy, 1.0));
    p.setBrush(sky);
    p.drawPath(cardShape);

    // Rings spreading from the sun, as on the banner.
    drawRings(p, cardShape, {QPointF(58, 17), 4, 12.0, 11.0, 0.32f, 0.06f, 1.0});
    drawSun(p, QPointF(58, 17), 6.5);

    // The read-out panel: the LCD look of the program's own displays, white with dark cells.
    const QRectF panel(10.5, 36.5, 59, 34);
    p.setPen(QPen(brandNavy, 1.0));
    p.setBrush(Qt::white);
    p.drawRoundedRect(panel, 3, 3);
    const double bars[] = {0.35, 0.55, 0.42, 0.72, 0.58, 0.88, 0.66};
    for (int i = 0; i < 7; ++i) {
        const double barHeight = bars[i] * 24;
        const QRectF bar(15 + i * 7.4, panel.bottom() - 4 - barHeight, 5, barHeight);
        p.setPen(Qt::NoPen);
        p.setBrush(i == 5 ? sunAmber : brandBlue);
        p.drawRect(bar);
    }
    // The unlit cells above the bars, as on a real display.
    p.setBrush(QColor(0xEE, 0xEE, 0xEE));
    for (int i = 0; i < 7; ++i) {
        const double lit = bars[i] * 24;
        for (double y = panel.top() + 4; y < panel.bottom() - 5 - lit; y += 3)
            p.drawRect(QRectF(15 + i * 7.4, y, 5, 2));
    }

    // The brand word, with the sun's amber stroke under it.
    p.setFont(boldFont(15));
    p.setPen(Qt::white);
    p.drawText(QRectF(card.left(), 72, card.width(), 18), Qt::AlignCenter, QStringLiteral("Solwen"));
    p.setPen(QPen(sunAmber, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(27, 90.5), QPointF(53, 90.5));
    return image;
}

// The About box's window icon: the product card in small, sky, sun and three bars.
QImage aboutIcon() {
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);
    QLinearGradient sky(0, 1, 0, 31);
    sky.setColorAt(0, brandNavy);
    sky.setColorAt(1, brandBlue);
    p.setPen(QPen(brandNavy, 1.0));
    p.setBrush(sky);
    p.drawPath(card);
    drawSun(p, QPointF(23.5, 8), 3.2);
    const double bars[] = {6, 10, 8, 12};
    for (int i = 0; i < 4; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(i == 3 ? sunAmber : QColor(Qt::white));
        p.drawRect(QRectF(6 + i * 5.5, 27 - bars[i], 3.8, bars[i]));
    }
    return image;
}

} // namespace

int main(int argc, char* argv[]) {
    return writePictures(argc, argv, QString(), [] {
        return QList<NamedPicture>{{captionSign(), QStringLiteral("info_caption.png")},
                                   {productPicture(), QStringLiteral("info_product.png")},
                                   {aboutIcon(), QStringLiteral("info_icon.png")}};
    });
}
