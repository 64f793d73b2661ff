// Shows the options window on its information or help page in a language, and the About box.
// Usage: info_demo [--language 1..4] [--page 0..4] [--about]

#include "counter_app/gui/info/T_info.h"
#include "counter_app/gui/pictures/ProgramPictures.h"
#include "tools/options_window_demo/OptionsWindowDemo.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QCommandLineOption aboutOption(QStringLiteral("about"), QStringLiteral("open the About box as well"));
    kv::OptionsWindowDemo demo(app, QStringLiteral("0"), {aboutOption});
    QApplication::setWindowIcon(kv::ProgramPictures::mainIcon());
    kv::T_info about(demo.platform());
    demo.window().setAboutBox(&about);
    demo.showChosenPage();
    if (demo.isSet(aboutOption))
        QTimer::singleShot(0, &about, [&about] { about.exec(); });
    return QApplication::exec();
}
