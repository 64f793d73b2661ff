/*
 * Provides drawing helpers for the picture programs: a transparent canvas, the bold brand font,
 * the sun, the fading rings and the icon tile. Each helper paints with a QPainter the caller
 * supplies; drawSun and drawRings restore the painter's state afterwards. writePictures serves as
 * the programs' main: it starts a GUI application that needs no display and resolves the output
 * folder. It then calls the caller's paint function once and saves each returned picture through
 * savePicture.
 */
#include "tools/picture_painting/PicturePainting.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv::pictures {

QImage canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A newly constructed QImage holds undefined pixels, so it is cleared to transparent before
    // any painting.
    image.fill(Qt::transparent);
    return image;
}

QFont boldFont(double pixels) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // setPixelSize takes an int, so the size is rounded to the nearest value: 10.5 becomes 11
    // instead of being truncated to 10.
    font.setPixelSize(int(std::lround(pixels)));
    return font;
}

void drawSun(QPainter& p, QPointF centre, double radius) {
    p.save();
    p.setPen(QPen(sunYellow, radius * 0.22, Qt::SolidLine, Qt::RoundCap));
    for (int ray = 0; ray < 12; ++ray) {
        // Twelve rays are spaced pi/6 (30 degrees) apart, starting at the right. Each ray runs
        // from 1.35 to 1.75 radii, so with radius 20 a ray spans 27 to 35 pixels from the centre,
        // clear of the disc.
        const double angle = ray * std::numbers::pi / 6.0;
        const QPointF direction(std::cos(angle), std::sin(angle));
        p.drawLine(centre + direction * radius * 1.35, centre + direction * radius * 1.75);
    }
    // The gradient's focus is moved up and left by 0.3 radius, so the disc is brightest there and
    // turns amber towards the lower right.
    QRadialGradient disc(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.3);
    disc.setColorAt(0, sunYellow);
    disc.setColorAt(1, sunAmber);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

void drawRings(QPainter& p, const QPainterPath& clip, const Rings& rings) {
    p.save();
    p.setClipPath(clip);
    for (int ring = 1; ring <= rings.count; ++ring) {
        QColor line = brandLight;
        // Opacity falls linearly with the ring number: with baseAlpha 0.5 and fadePerRing 0.1,
        // rings 1 to 3 get 0.4, 0.3 and 0.2.
        line.setAlphaF(rings.baseAlpha - float(ring) * rings.fadePerRing);
        p.setPen(QPen(line, rings.penWidth));
        p.setBrush(Qt::NoBrush);
        // With baseRadius 10 and spacing 6, rings 1 and 2 have radii 16 and 22.
        const double r = rings.baseRadius + ring * rings.spacing;
        p.drawEllipse(rings.centre, r, r);
    }
    p.restore();
}

void drawIconTile(QPainter& p, int size) {
    const double s = size;
    // The tile keeps a 4% margin on each side: at size 64 it spans 2.56 to 61.44 pixels, with a
    // corner radius of 12.8.
    const QRectF tile(s * 0.04, s * 0.04, s * 0.92, s * 0.92);
    QLinearGradient blue(tile.topLeft(), tile.bottomLeft());
    blue.setColorAt(0.0, QColor(0x3A, 0x8E, 0xE6));
    blue.setColorAt(1.0, QColor(0x0E, 0x3C, 0x82));
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, s * 0.2, s * 0.2);
    p.fillPath(tilePath, blue);
    // Icons under 22 pixels get no outline. From 22 pixels up the pen is size/32 wide but never
    // thinner than 1, so size 64 gives 2 and size 24 gives 1.
    if (size >= 22) {
        p.setPen(QPen(QColor(0x0A, 0x2C, 0x60), std::max(1.0, s / 32.0)));
        p.drawPath(tilePath);
    }
}

bool savePicture(const QImage& image, const QDir& folder, const QString& name, int quality) {
    const QString path = folder.filePath(name);
    // A null format makes QImage choose the format from the file name's suffix.
    if (!image.save(path, nullptr, quality)) {
        QTextStream(stderr) << QCoreApplication::applicationName() << ": cannot write " << path << '\n';
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}

int writePictures(int argc, char* argv[], const QString& defaultFolder,
                  const std::function<QList<NamedPicture>()>& paint) {
    // Drawing needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The variable must be set before QGuiApplication is constructed, because the platform plugin
    // is chosen during construction.
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString program = QCoreApplication::applicationName();
    if (defaultFolder.isEmpty() && arguments.size() != 2) {
        QTextStream(stderr) << "usage: " << program << " <output folder>\n";
        return 2;
    }
    // A folder given on the command line wins over defaultFolder. When defaultFolder is set, any
    // arguments after the first are ignored.
    const QDir folder(arguments.size() > 1 ? arguments.at(1) : defaultFolder);
    // mkpath also creates every missing parent folder; an existing folder skips this step
    // entirely.
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        QTextStream(stderr) << program << ": cannot create " << folder.path() << '\n';
        return 1;
    }
    bool ok = true;
    for (const NamedPicture& picture : paint())
        ok = savePicture(picture.image, folder, picture.name, picture.quality) && ok;
    return ok ? 0 : 1;
}

} // namespace kv::pictures
