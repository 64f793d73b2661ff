// updater_pictures [FOLDER]: writes the updater's pictures into FOLDER (default
// resources/pictures of the working folder). The files are kept in the repository; run this
// after changing a drawing in UpdaterPictures.cpp.

#include "UpdaterPictures.h"
#include "tools/picture_painting/PicturePainting.h"

int main(int argc, char* argv[]) {
    return kv::pictures::writePictures(argc, argv, QStringLiteral("resources/pictures"), [] {
        QList<kv::pictures::NamedPicture> all = {{updater_pictures::banner(), QStringLiteral("kvupdate_banner.png")}};
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
            all.append({updater_pictures::mainIcon(size), QStringLiteral("kvupdate_mainicon_%1.png").arg(size)});
        return all;
    });
}
