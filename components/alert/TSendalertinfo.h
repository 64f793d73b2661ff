#pragma once

#include "components/StreamedComponent.h"
#include "components/alert/AlertPicture.h"
#include "components/alert/TMColor.h"
#include "platform/WindowMessaging.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>

class QAction;

namespace kv::platform {
class Platform;
}

namespace kv {

class DesktopAlert;

// Raises short desktop alerts. When a message centre runs (a window of class
// "TApplication" titled `Servername`), the whole component goes to it as a component
// stream and it shows the alert; otherwise the component shows the alert itself. The
// owner sets the properties, then calls Send; the values stay for the next send.
class TSendalertinfo final : public QObject, public StreamedComponent {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSendalertinfo)

public:
    explicit TSendalertinfo(platform::Platform& platform, QObject* owner = nullptr);
    ~TSendalertinfo() override;

    bool usedefault() const { return m_usedefault; }
    void setUsedefault(bool value) { m_usedefault = value; }
    QString Header() const { return m_Header; }
    void setHeader(const QString& value) { m_Header = value; }
    QStringList MessageText() const { return m_MessageText; }
    void setMessageText(const QStringList& value) { m_MessageText = value; }
    quint8 maxBlend() const { return m_maxBlend; }
    void setMaxBlend(quint8 value) { m_maxBlend = value; }
    quint8 minBlend() const { return m_minBlend; }
    void setMinBlend(quint8 value) { m_minBlend = value; }
    qint32 DisplayDuration() const { return m_DisplayDuration; }
    void setDisplayDuration(qint32 value) { m_DisplayDuration = value; }
    TMColor color() const { return m_color; }
    void setColor(TMColor value) { m_color = value; }
    QString Servername() const { return m_Servername; }
    void setServername(const QString& value) { m_Servername = value; }
    qint32 width() const { return m_width; }
    void setWidth(qint32 value) { m_width = value; }
    qint32 heigth() const { return m_heigth; }
    void setHeigth(qint32 value) { m_heigth = value; }
    QStringList Menus() const { return m_Menus; }
    void setMenus(const QStringList& value) { m_Menus = value; }
    const AlertPicture& Picture() const { return m_Picture; }
    void setPicture(const AlertPicture& value) { m_Picture = value; }
    QString Linkbefehl() const { return m_Linkbefehl; }
    void setLinkbefehl(const QString& value) { m_Linkbefehl = value; }
    bool useLink() const { return m_useLink; }
    void setUseLink(bool value) { m_useLink = value; }

    // What a form keeps of every component besides its properties.
    qint32 Tag() const { return m_Tag; }
    void setTag(qint32 value) { m_Tag = value; }
    void setDesignPosition(QPoint value) { m_designPosition = value; }

    // True when a message centre took the alert, false when it was shown here.
    bool Send();
    // Looks for the message centre's window; true when there is one.
    bool FindServer();
    // Shows the alert that `info` describes in this program; the alert window belongs to
    // this component.
    DesktopAlert* ShowAlert(const TSendalertinfo& info);
    // Starts a command line: a program, optionally in double quotes, then its parameters.
    bool RunCommand(const QString& commandLine);
    void MenuItemClick(QAction* sender);
    void AlertMessageClick(DesktopAlert* sender);

    // The alert windows of this component that are still open.
    QList<DesktopAlert*> alerts() const;
    platform::ProcessId serverProcessId() const { return FServerProcessId; }

    Result<void> writeComponent(QIODevice& stream) const override;

private:
    platform::Platform& m_platform;
    platform::ProcessId FServerProcessId = 0;
    platform::WindowHandle FServerWindow = 0;

    quint8 m_maxBlend = 180;
    QString m_Header = QStringLiteral("Tervane");
    TMColor m_color = TMColor::mclsilver;
    QStringList m_MessageText;
    QString m_Servername = QStringLiteral("PellvarMessageCenter");
    quint8 m_minBlend = 0;
    qint32 m_DisplayDuration = 5000;
    qint32 m_heigth = 0;
    qint32 m_width = 0;
    QStringList m_Menus;
    AlertPicture m_Picture;
    bool m_usedefault = true;
    bool m_useLink = false;
    QString m_Linkbefehl;
    qint32 m_Tag = 0;
    QPoint m_designPosition;

    QList<QPointer<DesktopAlert>> m_alerts;
};

} // namespace kv
