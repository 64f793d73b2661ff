// Shows the options window with typical values on the volume or the settings page.
// Usage: options_demo [--language 1..4] [--page 0..4] [--offline]

#include "components/i18n/LanguageDispatcher.h"
#include "counter_app/core/Readouts.h"
#include "counter_app/core/settings/SettingsControls.h"
#include "counter_app/gui/ProgramPictures.h"
#include "counter_app/gui/T_options.h"
#include "platform/Platform.h"
#include "tools/demo_languages/DemoLanguages.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption languageOption(QStringLiteral("language"), QStringLiteral("1 German ... 4 Italian"),
                                            QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption pageOption(QStringLiteral("page"), QStringLiteral("page to open on"), QStringLiteral("n"),
                                        QStringLiteral("1"));
    const QCommandLineOption offlineOption(QStringLiteral("offline"), QStringLiteral("read-outs switched off"));
    parser.addOptions({languageOption, pageOption, offlineOption});
    parser.addHelpOption();
    parser.process(app);

    kv::LanguageDispatcher dispatcher(kv::demoLanguages({"options"}));

    const std::unique_ptr<kv::platform::Platform> platform = kv::platform::Platform::createLinux();
    kv::T_options options(*platform, dispatcher, true);
    options.setAlarmImages(QPixmap::fromImage(kv::ProgramPictures::alarm(0)),
                           QPixmap::fromImage(kv::ProgramPictures::alarm(1)));
    options.PrepareWindow();
    dispatcher.setActiveLanguage(parser.value(languageOption).toInt());

    // The settings as an administrator might have left them.
    kv::SettingsControls& controls = options.settingsControls();
    options.setInterfaceName(QStringLiteral("eth0"));
    controls.setLanguageIndex(dispatcher.activeLanguage() - 1);
    controls.setExtendedStatusChecked(true);
    controls.setTransparencyChecked(true);
    controls.setTransparencyLevel(200);
    controls.setAutoViewTime(15);
    controls.setAutoViewChecked(false);
    controls.setAlertOnlineChecked(true);
    controls.setAlertOnlineTime(30);
    controls.setMonthLimitChecked(true);
    controls.setMonthLimitText(QStringLiteral("5000"));
    controls.setAlertLimitChecked(true);
    controls.setAlertLimitText(QStringLiteral("300"));
    controls.setAutoStartChecked(true);

    // A session in progress, a few days into the week and the month, with an allowance.
    kv::VolumePageReadouts readouts;
    readouts.session = {QStringLiteral("120.3MB"), QStringLiteral("102.7MB"), QStringLiteral("017.6MB"), 38, 9, true};
    readouts.weekVolume = QStringLiteral("842.5MB");
    readouts.weekVolumeIn = QStringLiteral("712.9MB");
    readouts.weekVolumeOut = QStringLiteral("129.6MB");
    readouts.monthVolume = QStringLiteral("002.6GB");
    readouts.monthVolumeIn = QStringLiteral("002.2GB");
    readouts.monthVolumeOut = QStringLiteral("412.4MB");
    readouts.leftActive = true;
    readouts.leftVolume = QStringLiteral("002.3GB");
    options.SetDisplaysActive(true, true);
    options.showVolumePage(readouts);
    if (parser.isSet(offlineOption))
        options.SetDisplaysActive(false, false);

    options.showPage(parser.value(pageOption).toInt());
    return QApplication::exec();
}
