/*
 * Sets up the options window demos in a fixed order. The constructor parses the command line
 * first, then builds and prepares the window over the Linux platform, and only then switches the
 * dispatcher to the chosen language. showChosenPage later opens the page that the parsed --page
 * value names.
 */
#include "tools/options_window_demo/OptionsWindowDemo.h"

#include "counter_app/gui/pictures/ProgramPictures.h"
#include "tools/demo_languages/DemoLanguages.h"

#include <QCoreApplication>

namespace kv {

OptionsWindowDemo::OptionsWindowDemo(const QCoreApplication& app, const QString& defaultPage,
                                     const QList<QCommandLineOption>& options)
    : m_languageOption(QStringLiteral("language"), QStringLiteral("1 German ... 4 Italian"), QStringLiteral("n"),
                       QStringLiteral("1"))
    , m_pageOption(QStringLiteral("page"), QStringLiteral("page to open on"), QStringLiteral("n"), defaultPage)
    , m_dispatcher(demoLanguages({"options"}))
    , m_platform(platform::Platform::createLinux()) {
    m_parser.addOptions({m_languageOption, m_pageOption});
    m_parser.addOptions(options);
    m_parser.addHelpOption();
    // On --help or an unknown option, process() prints its message and ends the program, so no
    // window is built.
    m_parser.process(app);

    m_window = std::make_unique<T_options>(*m_platform, m_dispatcher, true);
    m_window->setAlarmImages(QPixmap::fromImage(ProgramPictures::alarm(0)),
                             QPixmap::fromImage(ProgramPictures::alarm(1)));
    m_window->PrepareWindow();
    m_dispatcher.setActiveLanguage(m_parser.value(m_languageOption).toInt());
}

OptionsWindowDemo::~OptionsWindowDemo() = default;

void OptionsWindowDemo::showChosenPage() {
    // A non-numeric --page makes toInt() return 0, so page 0 is opened.
    m_window->showPage(OptionsPage(m_parser.value(m_pageOption).toInt()));
}

} // namespace kv
