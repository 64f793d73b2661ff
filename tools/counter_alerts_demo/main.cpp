// Raises the counter's alerts in one of its languages, stacked in the corner of the desktop:
// the status popup and the online-time, allowance-used-up and volume-left alerts, each with
// the widest figures it shows, so that how their lines fit can be looked at. Not delivered.
//
//   counter_alerts_demo [--language 1..4] [--quit-after MS]

#include "components/i18n/LanguageDispatcher.h"
#include "counter_app/core/text/ByteFormatter.h"
#include "counter_app/core/text/ProductNames.h"
#include "counter_app/gui/program/SendalertChannel.h"
#include "platform/Platform.h"
#include "platform/linux/SocketWindowMessaging.h"
#include "platform/linux/SpawnProgramStarter.h"
#include "tools/demo_languages/DemoLanguages.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

namespace {
constexpr qint64 widestMegabytes = 1048576LL * 99999 / 100; // 999.99 MByte
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption languageOption(QStringLiteral("language"), QStringLiteral("1 German ... 4 Italian"),
                                            QStringLiteral("number"), QStringLiteral("1"));
    const QCommandLineOption quitOption(QStringLiteral("quit-after"), QStringLiteral("ends after that many ms"),
                                        QStringLiteral("ms"));
    parser.addOptions({languageOption, quitOption});
    parser.process(app);

    kv::LanguageDispatcher languages(kv::demoLanguages({"dm"}));
    const int language = parser.value(languageOption).toInt();
    languages.setActiveLanguage(language);

    kv::platform::Platform platform;
    platform.setWindowMessaging(std::make_unique<kv::platform::SocketWindowMessaging>());
    platform.setPrograms(std::make_unique<kv::platform::SpawnProgramStarter>());
    kv::SendalertChannel alerts(platform);
    alerts.setServername(QStringLiteral("counter_alerts_demo without a message centre"));
    alerts.setPicture(QStringLiteral("MAINICON"));
    alerts.setHeader(kv::ProductNames(language));
    alerts.setMaxBlend(255);
    alerts.setDisplayDuration(0);

    const kv::ByteFormatter bytes = kv::ByteFormatter::counterUnits();
    const QString popupFigure = bytes.FormatBytesPopup(widestMegabytes);
    alerts.setHeigth(90);
    alerts.setMessageText({kv::tr("T_dm.IDS_50") + popupFigure, kv::tr("T_dm.IDS_51") + popupFigure,
                           kv::tr("T_dm.IDS_52") + popupFigure, kv::tr("T_dm.IDS_53") + popupFigure});
    alerts.send();
    // The alerts of the monitoring, as they come before any popup set the height.
    alerts.setHeigth(0);
    alerts.setMessageText({kv::tr("T_dm.IDS_55") + QStringLiteral("999") + kv::tr("T_dm.IDS_56")});
    alerts.send();
    alerts.setMessageText({kv::tr("T_dm.IDS_57")});
    alerts.send();
    alerts.setMessageText(
        {kv::tr("T_dm.IDS_58").replace(QStringLiteral("%s"), bytes.FormatBytesAlert(widestMegabytes))});
    alerts.send();

    if (parser.isSet(quitOption))
        QTimer::singleShot(parser.value(quitOption).toInt(), &app, &QCoreApplication::quit);
    return app.exec();
}
