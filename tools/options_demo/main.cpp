// Shows the options window with typical values on the volume or the settings page.
// Usage: options_demo [--language 1..4] [--page 0..4] [--offline]

#include "counter_app/core/outputs/Readouts.h"
#include "counter_app/core/settings/SettingsControls.h"
#include "tools/options_window_demo/OptionsWindowDemo.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QCommandLineOption offlineOption(QStringLiteral("offline"), QStringLiteral("read-outs switched off"));
    kv::OptionsWindowDemo demo(app, QStringLiteral("1"), {offlineOption});
    kv::T_options& options = demo.window();
    kv::LanguageDispatcher& dispatcher = demo.dispatcher();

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
    if (demo.isSet(offlineOption))
        options.SetDisplaysActive(false, false);

    demo.showChosenPage();
    return QApplication::exec();
}
