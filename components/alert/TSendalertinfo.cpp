#include "components/alert/TSendalertinfo.h"

#include "components/BlockHandOver.h"
#include "components/alert/DesktopAlert.h"
#include "components/alert/RunCommandLine.h"
#include "platform/Platform.h"
#include "platform/ProgramStarter.h"

#include <QAction>
#include <QMenu>

namespace kv {

TSendalertinfo::TSendalertinfo(platform::Platform& platform, QObject* owner)
    : QObject(owner)
    , m_platform(platform) {
}

TSendalertinfo::~TSendalertinfo() {
    // Alerts still on the screen go with the component that raised them.
    for (const QPointer<DesktopAlert>& alert : std::as_const(m_alerts))
        delete alert.data();
}

bool TSendalertinfo::FindServer() {
    FindTargetWindow(m_platform.windowMessaging(), QStringLiteral("TApplication"), m_Servername, FServerProcessId,
                     FServerWindow);
    return FServerWindow != 0;
}

bool TSendalertinfo::Send() {
    if (FindServer()) {
        // A failed hand-over stays silent: the message centre was there a moment ago.
        const Result<void> sent =
            SendSharedComponent(m_platform.windowMessaging(), *this, FServerProcessId, FServerWindow,
                                m_usedefault ? SHARE_USE_DEFAULT : SHARE_OWN_SETTINGS);
        Q_UNUSED(sent);
        return true;
    }
    ShowAlert(*this);
    return false;
}

DesktopAlert* TSendalertinfo::ShowAlert(const TSendalertinfo& info) {
    auto* alert = new DesktopAlert;
    // The window goes when it closes: an alert that has faded out is of no further use,
    // and a program that raises alerts for weeks must not collect them.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    m_alerts.removeAll(nullptr);
    m_alerts.append(alert);

    alert->setHeaderText(info.Header());
    QString text;
    for (const QString& line : info.MessageText())
        text += line + QStringLiteral("\r\n");
    alert->setMessageText(text);
    alert->setImage(info.Picture().image());

    alert->setAlertSize(info.width(), info.heigth());

    DesktopAlert::StyleOptions style;
    style.startInterval = 50;
    style.startSteps = 10;
    style.displayDuration = info.DisplayDuration();
    style.endInterval = 50;
    style.endSteps = 10;
    style.maxAlphaBlendValue = info.maxBlend();
    style.minAlphaBlendValue = info.minBlend();
    alert->setStyleOptions(style);

    DesktopAlert::Options options =
        DesktopAlert::Options(DesktopAlert::Option::CanMove) | DesktopAlert::Option::CanClose;
    if (info.useLink())
        options |= DesktopAlert::Option::CanClick;
    alert->setOptions(options);

    if (info.useLink() && !info.Linkbefehl().isEmpty()) {
        alert->setOnMessageClick([this](DesktopAlert* sender) { AlertMessageClick(sender); });
        alert->setHint(info.Linkbefehl());
    }

    if (!info.Menus().isEmpty()) {
        auto* menu = new QMenu(alert);
        for (const QString& line : info.Menus()) {
            // "caption=command". A line without "=" gives an item without a caption that
            // runs nothing, rather than taking the whole line for a command.
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            QAction* item = menu->addAction(equals < 0 ? QString() : line.left(equals));
            item->setData(equals < 0 ? QString() : line.mid(equals + 1));
            connect(item, &QAction::triggered, this, [this, item] { MenuItemClick(item); });
        }
        alert->setDropDownMenu(menu);
    }

    alert->setColors(alertColors(info.color()));
    alert->execute();
    return alert;
}

bool TSendalertinfo::RunCommand(const QString& commandLine) {
    const std::optional<RunCommandLine> parts = RunCommandLine::split(commandLine);
    if (!parts)
        return false;
    return m_platform.programs().start(parts->program, parts->parameters).ok();
}

void TSendalertinfo::MenuItemClick(QAction* sender) {
    if (sender)
        RunCommand(sender->data().toString());
}

void TSendalertinfo::AlertMessageClick(DesktopAlert* sender) {
    if (sender)
        RunCommand(sender->hint());
}

QList<DesktopAlert*> TSendalertinfo::alerts() const {
    QList<DesktopAlert*> open;
    for (const QPointer<DesktopAlert>& alert : m_alerts) {
        if (alert)
            open.append(alert.data());
    }
    return open;
}

} // namespace kv
