/*
 * Wraps a QSystemTrayIcon. Once activate() is called, it is shown immediately, or else retried
 * every PollIntervalMs until a notification area exists, after which the timer stops.
 */
#include "components/tray/TrayIconView.h"

#include <QIcon>
#include <QMenu>

namespace kv {

TrayIconView::TrayIconView(const QIcon& icon, QMenu* menu, QObject* parent)
    : QObject(parent)
    , m_icon(icon) {
    m_icon.setContextMenu(menu);
    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A double click starts with a click, which has already opened the status display.
        if (reason == QSystemTrayIcon::Trigger)
            Q_EMIT triggered();
    });
    // The timer is only configured here; activate() starts it.
    m_poll.setInterval(PollIntervalMs);
    connect(&m_poll, &QTimer::timeout, this, &TrayIconView::pollTray);
}

TrayIconView::~TrayIconView() = default;

void TrayIconView::setHint(const QString& hint) {
    // A repeated hint is skipped, so the tooltip is not reset.
    if (hint == m_hint)
        return;
    m_hint = hint;
    QString lines = hint;
    // "\r\n" is replaced first so that each pair becomes one line break; otherwise "a\r\nb" would
    // give two breaks.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_icon.setToolTip(lines);
}

void TrayIconView::activate() {
    m_active = true;
    pollTray();
    // pollTray may already have shown the icon; the timer runs only while the icon is still
    // hidden.
    if (!m_icon.isVisible())
        m_poll.start();
}

void TrayIconView::pollTray() {
    // Before activate() a poll does nothing.
    if (!m_active || m_icon.isVisible())
        return;
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_icon.show();
        m_poll.stop();
    }
}

} // namespace kv
