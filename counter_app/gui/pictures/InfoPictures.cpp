#include "counter_app/gui/pictures/InfoPictures.h"

#include "counter_app/gui/pictures/ProgramPictures.h"

// The pictures live in a static library; its resources are registered on first use.
static void initInfoPictureResources() {
    Q_INIT_RESOURCE(info_pictures);
}

namespace kv {

namespace {

QString picturePath(const char* name) {
    static const bool registered = (initInfoPictureResources(), true);
    Q_UNUSED(registered);
    return QStringLiteral(":/pictures/") + QLatin1StringView(name);
}

} // namespace

QPixmap InfoPictures::infoSign() {
    return QPixmap::fromImage(ProgramPictures::readPng(picturePath("info_caption.png")));
}

QPixmap InfoPictures::product() {
    return QPixmap::fromImage(ProgramPictures::readPng(picturePath("info_product.png")));
}

QIcon InfoPictures::aboutIcon() {
    return QIcon(QPixmap::fromImage(ProgramPictures::readPng(picturePath("info_icon.png"))));
}

} // namespace kv
