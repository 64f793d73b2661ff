#pragma once

#include <QFont>
#include <QPoint>

class QLabel;
class QWidget;

namespace kv {

// The pieces of forms laid out in pixels, such as both programs' About boxes: their fonts are
// given in pixels too, so the layout holds whatever the desktop's font and resolution.

// The font of this family at this height in pixels.
QFont pixelFont(const char* family, int pixels, bool bold = false);

// A new label on the panel, named for the tests that look it up, with its top left here.
QLabel* addLabel(QWidget* panel, const char* name, QPoint position);

} // namespace kv
