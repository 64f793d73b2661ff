#include "counter_app/gui/ProgramPictures.h"

#include "counter_app/gui/JpegDecoder.h"

#include <QtGlobal>

// The pictures live in a static library; its resources are registered on first use.
static void initPictureResources() {
    Q_INIT_RESOURCE(brimlet_pictures);
}

namespace kv {

namespace {

QString picturePath(const char* name) {
    static const bool registered = (initPictureResources(), true);
    Q_UNUSED(registered);
    return QStringLiteral(":/pictures/") + QLatin1StringView(name);
}

QImage png(const char* name) {
    QImage image(picturePath(name));
    if (image.isNull())
        qWarning("brimlet: picture %s is missing", name);
    return image;
}

constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

} // namespace

QImage ProgramPictures::counterBackground() {
    const auto picture = JpegDecoder::decodeFile(picturePath("counter_background.jpg"));
    if (!picture) {
        qWarning("brimlet: %s", qPrintable(picture.error().message));
        return {};
    }
    return picture.value();
}

QImage ProgramPictures::alarm(int index) {
    return png(index == 1 ? "alarm_on.png" : "alarm_off.png");
}

QImage ProgramPictures::button(ButtonImage index) {
    static const char* const names[] = {"button_options_up.png",    "button_options_down.png",
                                        "button_statistics_up.png", "button_statistics_down.png",
                                        "button_change_up.png",     "button_change_down.png"};
    return png(names[index]);
}

QImage ProgramPictures::windowButton(WindowButtonImage index) {
    static const char* const names[] = {"window_minimize_up.png", "window_minimize_down.png", "window_close_up.png",
                                        "window_close_down.png"};
    return png(names[index]);
}

QIcon ProgramPictures::mainIcon() {
    // Qt decodes an icon's files as they are added: the tray, the windows and the alerts share
    // one decoded set instead of each holding its own. Never freed, as the program needs it to
    // its end and its pixmaps must not outlive the application object.
    static const QIcon* const icon = [] {
        auto* decoded = new QIcon;
        for (const int size : IconSizes)
            decoded->addFile(mainIconFile(size), QSize(size, size));
        return decoded;
    }();
    return *icon;
}

QString ProgramPictures::mainIconFile(int size) {
    for (const int drawn : IconSizes) {
        if (drawn >= size)
            return picturePath("mainicon_") + QString::number(drawn) + QStringLiteral(".png");
    }
    return picturePath("mainicon_256.png");
}

QString ProgramPictures::resourceFile(const QString& resourceName) {
    if (resourceName.compare(QLatin1StringView("MAINICON"), Qt::CaseInsensitive) == 0)
        return mainIconFile();
    return {};
}

} // namespace kv
