// Shows the options window on its information or help page in a language, and the About box.
// Usage: info_demo [--language 1..4] [--page 0..4] [--about]

#include "components/i18n/LanguageDispatcher.h"
#include "counter_app/gui/ProgramPictures.h"
#include "counter_app/gui/T_info.h"
#include "counter_app/gui/T_options.h"
#include "platform/Platform.h"
#include "tools/demo_languages/DemoLanguages.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption languageOption(QStringLiteral("language"), QStringLiteral("1 German ... 4 Italian"),
                                            QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption pageOption(QStringLiteral("page"), QStringLiteral("page to open on"), QStringLiteral("n"),
                                        QStringLiteral("0"));
    const QCommandLineOption aboutOption(QStringLiteral("about"), QStringLiteral("open the About box as well"));
    parser.addOptions({languageOption, pageOption, aboutOption});
    parser.addHelpOption();
    parser.process(app);
    QApplication::setWindowIcon(kv::ProgramPictures::mainIcon());

    kv::LanguageDispatcher dispatcher(kv::demoLanguages({"options"}));

    const std::unique_ptr<kv::platform::Platform> platform = kv::platform::Platform::createLinux();
    kv::T_options options(*platform, dispatcher, true);
    kv::T_info about(*platform);
    options.setAboutBox(&about);
    options.setAlarmImages(QPixmap::fromImage(kv::ProgramPictures::alarm(0)),
                           QPixmap::fromImage(kv::ProgramPictures::alarm(1)));
    options.PrepareWindow();
    dispatcher.setActiveLanguage(parser.value(languageOption).toInt());
    options.showPage(parser.value(pageOption).toInt());
    if (parser.isSet(aboutOption))
        QTimer::singleShot(0, &about, [&about] { about.exec(); });
    return QApplication::exec();
}
