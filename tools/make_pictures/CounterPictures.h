#pragma once

#include <QColor>
#include <QImage>

// The counter's pictures, drawn with QPainter so that every size stays sharp and a change of
// colour is one edit here. The status window places its read-outs, buttons and the alarm
// picture at fixed positions on the background, so the drawing follows those positions.
namespace pictures {

// The status window's background, 410 x 111: a dark bezel around a white read-out panel.
QImage counterBackground();

// The alarm picture, 20 x 11 on white: a grey bell (no alert armed) or a lit one.
QImage alarm(bool armed);

// The three image buttons of the status window. Each image is 32 x 32; the buttons are
// 16 x 12 and show the image's centre, so the glyph lies there on a transparent ground.
enum class ButtonGlyph { Options, Statistics, Change };
QImage button(ButtonGlyph glyph, bool down);

// The two window buttons, 7 x 7 and opaque: they lie on the bezel and carry its colour.
enum class WindowGlyph { Minimize, Close };
QImage windowButton(WindowGlyph glyph, bool down);

// The program's icon at one size.
QImage mainIcon(int size);

// The bezel's colour at a row of the background (also the window buttons' ground).
QColor bezelColour(int y);

} // namespace pictures
