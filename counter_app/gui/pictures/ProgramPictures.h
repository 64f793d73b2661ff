#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace kv {

// The pictures the counter's forms carry: the status window's background and buttons, the
// alarm pictures of the read-outs and the program's icon "MAINICON".
class ProgramPictures final {
public:
    // The image lists, in their index order.
    enum ButtonImage { OptionsUp, OptionsDown, StatisticsUp, StatisticsDown, ChangeUp, ChangeDown };
    enum WindowButtonImage { MinimizeUp, MinimizeDown, CloseUp, CloseDown };

    // The status window's background, 410 x 111; a null image when the picture is damaged.
    static QImage counterBackground();
    // imglistAlarm: 0 no alert armed, 1 alerts armed (20 x 11).
    static QImage alarm(int index);
    // imglistButtons (32 x 32) and imglistWindowButtons (7 x 7).
    static QImage button(ButtonImage index);
    static QImage windowButton(WindowButtonImage index);
    // MAINICON at every size it is drawn in; decoded once, on first use, and shared.
    static QIcon mainIcon();
    // The file of MAINICON at one size, for those that take a picture file (the alerts).
    static QString mainIconFile(int size = 48);
    // A PNG picture from a file or resource, read by Qt's own PNG reader alone: a reader left to
    // find the format asks every image format plugin first, which loads them all (JPEG, GIF,
    // ICO, ...) into a program that never reads those. A null image when it cannot be read.
    static QImage readPng(const QString& path);
    // The file behind a picture's resource name ("MAINICON"); empty for an unknown name.
    static QString resourceFile(const QString& resourceName);
};

} // namespace kv
