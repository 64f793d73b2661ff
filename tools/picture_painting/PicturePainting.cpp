#include "tools/picture_painting/PicturePainting.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QRadialGradient>
#include <QTextStream>

#include <cmath>
#include <numbers>

namespace kv::pictures {

QImage canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QFont boldFont(double pixels) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(int(std::lround(pixels)));
    return font;
}

void drawSun(QPainter& p, QPointF centre, double radius) {
    p.save();
    p.setPen(QPen(sunYellow, radius * 0.22, Qt::SolidLine, Qt::RoundCap));
    for (int ray = 0; ray < 12; ++ray) {
        const double angle = ray * std::numbers::pi / 6.0;
        const QPointF direction(std::cos(angle), std::sin(angle));
        p.drawLine(centre + direction * radius * 1.35, centre + direction * radius * 1.75);
    }
    QRadialGradient disc(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.3);
    disc.setColorAt(0, sunYellow);
    disc.setColorAt(1, sunAmber);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

bool savePicture(const QImage& image, const QDir& folder, const QString& name, int quality) {
    const QString path = folder.filePath(name);
    if (!image.save(path, nullptr, quality)) {
        QTextStream(stderr) << QCoreApplication::applicationName() << ": cannot write " << path << '\n';
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}

} // namespace kv::pictures
