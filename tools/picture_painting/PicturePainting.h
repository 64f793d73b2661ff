#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>

class QDir;
class QPainter;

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

// Writes one picture into the folder in the format its name ends in (quality -1: the format's
// default) and prints its path; on failure says so on stderr, named after the running program.
bool savePicture(const QImage& image, const QDir& folder, const QString& name, int quality = -1);

} // namespace kv::pictures
