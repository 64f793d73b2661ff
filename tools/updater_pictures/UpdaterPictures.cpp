#include "UpdaterPictures.h"

#include "tools/picture_painting/PicturePainting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace updater_pictures {

namespace {
using namespace kv::pictures;

// An arrow running anticlockwise most of the way round the centre, its head at the upper
// right: "update".
void drawCirclingArrow(QPainter& p, QPointF centre, double radius, double width, const QColor& colour) {
    constexpr double StartDegrees = 100;
    constexpr double SpanDegrees = 280;
    p.save();
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    p.drawArc(circle, int(StartDegrees * 16), int(SpanDegrees * 16));
    const double end = qDegreesToRadians(StartDegrees + SpanDegrees);
    const QPointF at(centre.x() + radius * std::cos(end), centre.y() - radius * std::sin(end));
    const QPointF along(-std::sin(end), -std::cos(end)); // the way the arc runs on screen
    const QPointF outward(std::cos(end), -std::sin(end));
    QPainterPath head;
    head.moveTo(at + along * width * 1.7);
    head.lineTo(at + outward * width * 1.2);
    head.lineTo(at - outward * width * 1.2);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(head);
    p.restore();
}
} // namespace

QImage mainIcon(int size) {
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double s = size;
    drawIconTile(p, size);
    const QPointF centre(s * 0.5, s * 0.52);
    drawCirclingArrow(p, centre, s * 0.31, std::max(1.5, s * 0.085), Qt::white);
    drawSun(p, centre, s * 0.1);
    return image;
}

QImage banner() {
    constexpr int Width = 100;
    constexpr int Height = 260;
    QImage image(Width, Height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient column(0, 0, 0, Height);
    column.setColorAt(0.0, brandBlue);
    column.setColorAt(1.0, brandNavy);
    p.fillRect(image.rect(), column);

    // Faint rings behind the sun, as of a signal going out.
    p.setPen(QPen(QColor(255, 255, 255, 40), 2));
    for (int ring = 1; ring <= 3; ++ring)
        p.drawEllipse(QPointF(Width / 2.0, 62), 26.0 + ring * 12.0, 26.0 + ring * 12.0);
    drawCirclingArrow(p, QPointF(Width / 2.0, 62), 28, 6, Qt::white);
    drawSun(p, QPointF(Width / 2.0, 62), 10);

    // The product name, read from the bottom up, as on a book's spine.
    p.save();
    p.translate(Width / 2.0 + 7, Height - 14);
    p.rotate(-90);
    p.setFont(boldFont(18));
    p.setPen(Qt::white);
    p.drawText(QPointF(0, 0), QStringLiteral("kvliveupdate"));
    p.restore();
    return image;
}

} // namespace updater_pictures
