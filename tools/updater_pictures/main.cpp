// updater_pictures [FOLDER]: writes the updater's pictures into FOLDER (default
// resources/pictures of the working folder). The files are kept in the repository; run this
// after changing a drawing in UpdaterPictures.cpp.

#include "UpdaterPictures.h"
#include "tools/picture_painting/PicturePainting.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList arguments = QCoreApplication::arguments();
    const QDir folder(arguments.size() > 1 ? arguments.at(1) : QStringLiteral("resources/pictures"));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "updater_pictures: cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    using kv::pictures::savePicture;
    bool ok = savePicture(updater_pictures::banner(), folder, QStringLiteral("kvupdate_banner.png"));
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        ok &=
            savePicture(updater_pictures::mainIcon(size), folder, QStringLiteral("kvupdate_mainicon_%1.png").arg(size));
    return ok ? 0 : 1;
}
