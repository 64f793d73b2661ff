#pragma once

#include <QString>
#include <QStringList>

namespace kv {

// The data module's alert sender as the monitoring drives it: it sets the properties an
// alert needs, sends, and the sender keeps every value for the next send.
class AlertChannel {
public:
    virtual ~AlertChannel() = default;

    virtual void setHeader(const QString& header) = 0;
    virtual void setMaxBlend(quint8 value) = 0;
    virtual void setMessageText(const QStringList& lines) = 0;
    virtual void setLinkbefehl(const QString& command) = 0;
    virtual void setUseLink(bool on) = 0;
    virtual int displayDuration() const = 0; // ms; 0 keeps the alert until it is closed
    virtual void setDisplayDuration(int ms) = 0;
    virtual void setHeigth(int pixels) = 0; // 0 lets the alert size itself
    // The message centre's window title that takes the alerts over when it runs.
    virtual void setServername(const QString& name) = 0;
    // The alert's picture: one of the program's pictures, by its resource name ("MAINICON").
    virtual void setPicture(const QString& resourceName) = 0;
    virtual void send() = 0;
};

} // namespace kv
