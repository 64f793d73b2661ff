// make_pictures [FOLDER]: writes the counter's pictures into FOLDER (default resources/pictures
// of the working folder). The files are kept in the repository; run this after changing a
// drawing in CounterPictures.cpp.

#include "CounterPictures.h"
#include "tools/picture_painting/PicturePainting.h"

// writePictures receives the arguments, the default folder and a lambda that builds the pictures,
// and its result becomes the process's exit code.
int main(int argc, char* argv[]) {
    return kv::pictures::writePictures(argc, argv, QStringLiteral("resources/pictures"), [] {
        using namespace pictures;
        // Each entry pairs an image with its file name. Only the background, the one .jpg, passes
        // a third value.
        QList<kv::pictures::NamedPicture> all = {
            {counterBackground(), QStringLiteral("counter_background.jpg"), 94},
            {alarm(false), QStringLiteral("alarm_off.png")},
            {alarm(true), QStringLiteral("alarm_on.png")},
            {button(ButtonGlyph::Options, false), QStringLiteral("button_options_up.png")},
            {button(ButtonGlyph::Options, true), QStringLiteral("button_options_down.png")},
            {button(ButtonGlyph::Statistics, false), QStringLiteral("button_statistics_up.png")},
            {button(ButtonGlyph::Statistics, true), QStringLiteral("button_statistics_down.png")},
            {button(ButtonGlyph::Change, false), QStringLiteral("button_change_up.png")},
            {button(ButtonGlyph::Change, true), QStringLiteral("button_change_down.png")},
            {windowButton(WindowGlyph::Minimize, false), QStringLiteral("window_minimize_up.png")},
            {windowButton(WindowGlyph::Minimize, true), QStringLiteral("window_minimize_down.png")},
            {windowButton(WindowGlyph::Close, false), QStringLiteral("window_close_up.png")},
            {windowButton(WindowGlyph::Close, true), QStringLiteral("window_close_down.png")},
        };
        // Icons are drawn afresh at each of the eight sizes rather than scaled, and each file is
        // named by its size, e.g. mainicon_48.png.
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
            all.append({mainIcon(size), QStringLiteral("mainicon_%1.png").arg(size)});
        return all;
    });
}
