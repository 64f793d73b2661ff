#pragma once

#include "counter_app/core/outputs/AlertChannel.h"

#include <QString>
#include <QStringList>

namespace kv::test {

// An alert sender that sends nothing; it keeps only the display duration, which the engine
// reads back.
class QuietAlertChannel final : public AlertChannel {
public:
    void setHeader(const QString&) override {}
    void setMaxBlend(quint8) override {}
    void setMessageText(const QStringList&) override {}
    void setLinkbefehl(const QString&) override {}
    void setUseLink(bool) override {}
    int displayDuration() const override { return m_displayDuration; }
    void setDisplayDuration(int ms) override { m_displayDuration = ms; }
    void setHeigth(int) override {}
    void setServername(const QString&) override {}
    void setPicture(const QString&) override {}
    void send() override {}

private:
    int m_displayDuration = 0;
};

} // namespace kv::test
