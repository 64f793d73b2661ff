#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>

#include <functional>

class QDir;
class QPainter;
class QPainterPath;

// The pieces the picture programs share, so that the options window, the About box and the
// counter's own pictures keep one look: a change of a brand colour or of the sun is one edit.
namespace kv::pictures {

// The brand's colours: the blue of the caption button, a deep navy, a pale blue for lines on the
// blue, and the sun's warm accent.
inline constexpr QColor brandBlue(0x41, 0x81, 0xC2);
inline constexpr QColor brandNavy(0x1C, 0x3F, 0x6E);
inline constexpr QColor brandLight(0xA9, 0xCB, 0xEC);
inline constexpr QColor sunAmber(0xF5, 0xA6, 0x23);
inline constexpr QColor sunYellow(0xFF, 0xD3, 0x5C);

// A transparent picture to paint a glyph on.
QImage canvas(int width, int height);

// The bold face of the brand word and of the signs, at a size in pixels.
QFont boldFont(double pixels);

// A sun: a glowing disc with short rays, the mark beside the brand word.
void drawSun(QPainter& p, QPointF centre, double radius);

// Rings spreading from a point like a signal, each fainter than the one inside it: ring n
// (from 1) has the radius baseRadius + n * spacing and the opacity baseAlpha - n * fadePerRing.
struct Rings {
    QPointF centre;
    int count = 0;
    double baseRadius = 0;
    double spacing = 0;
    float baseAlpha = 0;
    float fadePerRing = 0;
    double penWidth = 1.0;
};
// Draws the rings in the brand's pale blue, only inside `clip`.
void drawRings(QPainter& p, const QPainterPath& clip, const Rings& rings);

// The tile of the programs' icons: a blue rounded square with a soft top light, outlined from
// 22 pixels up.
void drawIconTile(QPainter& p, int size);

// Writes one picture into the folder in the format its name ends in (quality -1: the format's
// default) and prints its path; on failure says so on stderr, named after the running program.
bool savePicture(const QImage& image, const QDir& folder, const QString& name, int quality = -1);

// A picture and the file it goes to (quality as for savePicture).
struct NamedPicture {
    QImage image;
    QString name;
    int quality = -1;
};

// The picture programs' main: paints the pictures (without a display) and writes them into
// the folder the command line names, made when missing; without one into `defaultFolder`,
// or, when that is empty, the usage is printed. 0 when every picture was written, 1 when
// one was not, 2 for a wrong command line.
int writePictures(int argc, char* argv[], const QString& defaultFolder,
                  const std::function<QList<NamedPicture>()>& paint);

} // namespace kv::pictures
