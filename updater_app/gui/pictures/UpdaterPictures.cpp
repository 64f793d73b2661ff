#include "updater_app/gui/pictures/UpdaterPictures.h"

#include <QtGlobal>

// The pictures live in a static library; its resources are registered on first use.
static void initPictureResources() {
    Q_INIT_RESOURCE(kvupdate_pictures);
}

namespace kv::updater {

namespace {
QString picturePath(const QString& name) {
    static const bool registered = (initPictureResources(), true);
    Q_UNUSED(registered);
    return QStringLiteral(":/kvupdate/") + name;
}
} // namespace

QIcon UpdaterPictures::mainIcon() {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(picturePath(QStringLiteral("MAINICON_%1.png").arg(size)), QSize(size, size));
    return icon;
}

QPixmap UpdaterPictures::banner() {
    return QPixmap(picturePath(QStringLiteral("BANNER.png")));
}

} // namespace kv::updater
