// Raises two alerts in the corner of the desktop, so their look can be checked: a silver
// one with a picture that stays until it is closed, and a blue one with a drop-down menu
// and clickable text.
//
//   alert_demo [--open-menu] [--quit-after MS]

#include "components/alert/AlertPicture.h"
#include "components/alert/DesktopAlert.h"
#include "components/alert/TSendalertinfo.h"
#include "platform/Platform.h"
#include "platform/linux/SocketWindowMessaging.h"
#include "platform/linux/SpawnProgramStarter.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {
// A small emblem in the style of a program icon: a rounded square with a gauge.
QImage emblem() {
    // The image is cleared to transparent first, so the corners outside the rounded square stay
    // see-through.
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 48);
    fill.setColorAt(0, QColor(0x4a, 0x90, 0xd9));
    fill.setColorAt(1, QColor(0x1d, 0x4f, 0x91));
    p.setPen(QPen(QColor(0x12, 0x34, 0x66), 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(2, 2, 44, 44), 9, 9);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    // Qt measures arc angles in sixteenths of a degree. The arc starts at 30° and spans 120°
    // counter-clockwise, so it covers the upper part of the circle centred at (24, 26), the point
    // the needle and hub are drawn from.
    p.drawArc(QRectF(10, 12, 28, 28), 30 * 16, 120 * 16);
    p.drawLine(QPointF(24, 26), QPointF(33, 17));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(24, 26), 3, 3);
    return image;
}
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool openMenu = arguments.contains(QLatin1String("--open-menu"));
    // indexOf gives -1 when the option is absent, which the check before the quit timer rules out.
    const qsizetype quitIndex = arguments.indexOf(QLatin1String("--quit-after"));

    kv::platform::Platform platform;
    platform.setWindowMessaging(std::make_unique<kv::platform::SocketWindowMessaging>());
    platform.setPrograms(std::make_unique<kv::platform::SpawnProgramStarter>());

    // The same object sends both alerts. The second block sets only header, text, colour, link and
    // menus before sending again.
    kv::TSendalertinfo alertInfo(platform);
    alertInfo.setObjectName(QStringLiteral("alertInfo"));
    alertInfo.setServername(QStringLiteral("alert_demo without a message centre"));

    alertInfo.setHeader(QStringLiteral("Tervane brimlet"));
    alertInfo.setMessageText(
        {QStringLiteral("Monthly volume: 4.21 GB of 5.00 GB used."), QStringLiteral("The limit is near.")});
    alertInfo.setPicture(kv::AlertPicture::fromImage(emblem()));
    alertInfo.setMaxBlend(255);
    alertInfo.setDisplayDuration(0);
    alertInfo.Send();

    alertInfo.setHeader(QStringLiteral("kvliveupdate"));
    alertInfo.setMessageText(
        {QString(), QStringLiteral("New updates are available."), QStringLiteral("Click here to start kvliveupdate.")});
    alertInfo.setColor(kv::TMColor::mcBlue);
    alertInfo.setUseLink(true);
    alertInfo.setLinkbefehl(QStringLiteral("\"/usr/bin/xmessage\" kvliveupdate /alertwindow"));
    alertInfo.setMenus({QStringLiteral("Show updates=/usr/bin/xmessage updates"),
                        QStringLiteral("Settings=/usr/bin/xmessage settings")});
    alertInfo.Send();

    if (openMenu) {
        // The timer has alertInfo as its context, so it is dropped if alertInfo is gone first.
        // After 800 ms it pops up the last alert's drop-down menu at the bottom-left corner of its
        // menu button, mapped to global coordinates.
        QTimer::singleShot(800, &alertInfo, [&alertInfo] {
            const QList<kv::DesktopAlert*> alerts = alertInfo.alerts();
            // With fewer than two alerts listed, the menu is not opened.
            if (alerts.size() < 2)
                return;
            kv::DesktopAlert* alert = alerts.last();
            alert->dropDownMenu()->popup(alert->mapToGlobal(alert->menuButtonRect().bottomLeft()));
        });
    }
    // quitIndex > 0 excludes both -1 (absent) and 0 (the program name), and a value must follow.
    // For example, "--quit-after 3000" quits after three seconds. A non-numeric value gives
    // toInt() 0, which quits as soon as the event loop runs.
    if (quitIndex > 0 && quitIndex + 1 < arguments.size())
        QTimer::singleShot(arguments.at(quitIndex + 1).toInt(), &app, &QCoreApplication::quit);
    return app.exec();
}
