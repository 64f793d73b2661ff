#pragma once

#include "components/tray/TrayView.h"

#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

class QIcon;
class QMenu;

namespace kv {

// A program's tray icon (the counter's trayMain, the updater's tray program). A desktop may
// start its notification area after the program, or have none at all (a bare X server): once
// activated, the icon shows as soon as a notification area exists, and the program works without one.
class TrayIconView final : public QObject, public TrayView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrayIconView)

public:
    static constexpr int PollIntervalMs = 2000;

    TrayIconView(const QIcon& icon, QMenu* menu, QObject* parent = nullptr);
    ~TrayIconView() override;

    // The hint's lines are separated by carriage returns, as the data module composes them.
    void setHint(const QString& hint) override;
    QString hint() const { return m_hint; }
    bool hintVisible() const override { return m_icon.isVisible(); }

    // Shows the icon now, or as soon as a notification area appears.
    void activate();
    bool isActive() const { return m_active; }
    QSystemTrayIcon& icon() { return m_icon; }
    // Looks for a notification area once (what the poll timer runs).
    void pollTray();

Q_SIGNALS:
    // The user clicked the icon: the menu's default item.
    void triggered();

private:
    QSystemTrayIcon m_icon;
    QTimer m_poll;
    QString m_hint;
    bool m_active = false;
};

} // namespace kv
