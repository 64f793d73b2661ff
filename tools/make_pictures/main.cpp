// make_pictures [FOLDER]: writes the counter's pictures into FOLDER (default resources/pictures
// of the working folder). The files are kept in the repository; run this after changing a
// drawing in CounterPictures.cpp.

#include "CounterPictures.h"
#include "tools/picture_painting/PicturePainting.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    // Drawing needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList arguments = QCoreApplication::arguments();
    const QDir folder(arguments.size() > 1 ? arguments.at(1) : QStringLiteral("resources/pictures"));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "make_pictures: cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }

    using namespace pictures;
    using kv::pictures::savePicture;
    bool ok = savePicture(counterBackground(), folder, QStringLiteral("counter_background.jpg"), 94);
    ok &= savePicture(alarm(false), folder, QStringLiteral("alarm_off.png"));
    ok &= savePicture(alarm(true), folder, QStringLiteral("alarm_on.png"));
    ok &= savePicture(button(ButtonGlyph::Options, false), folder, QStringLiteral("button_options_up.png"));
    ok &= savePicture(button(ButtonGlyph::Options, true), folder, QStringLiteral("button_options_down.png"));
    ok &= savePicture(button(ButtonGlyph::Statistics, false), folder, QStringLiteral("button_statistics_up.png"));
    ok &= savePicture(button(ButtonGlyph::Statistics, true), folder, QStringLiteral("button_statistics_down.png"));
    ok &= savePicture(button(ButtonGlyph::Change, false), folder, QStringLiteral("button_change_up.png"));
    ok &= savePicture(button(ButtonGlyph::Change, true), folder, QStringLiteral("button_change_down.png"));
    ok &= savePicture(windowButton(WindowGlyph::Minimize, false), folder, QStringLiteral("window_minimize_up.png"));
    ok &= savePicture(windowButton(WindowGlyph::Minimize, true), folder, QStringLiteral("window_minimize_down.png"));
    ok &= savePicture(windowButton(WindowGlyph::Close, false), folder, QStringLiteral("window_close_up.png"));
    ok &= savePicture(windowButton(WindowGlyph::Close, true), folder, QStringLiteral("window_close_down.png"));
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        ok &= savePicture(mainIcon(size), folder, QStringLiteral("mainicon_%1.png").arg(size));
    return ok ? 0 : 1;
}
