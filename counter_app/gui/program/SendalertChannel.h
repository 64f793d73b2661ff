#pragma once

#include "counter_app/core/outputs/AlertChannel.h"

#include <memory>

namespace kv {

namespace platform {
class Platform;
} // namespace platform

class TSendalertinfo;

// The data module's alert sender: every alert the counter raises goes through one
// TSendalertinfo, which keeps its settings from one send to the next.
class SendalertChannel final : public AlertChannel {
    Q_DISABLE_COPY_MOVE(SendalertChannel)

public:
    explicit SendalertChannel(platform::Platform& platform);
    ~SendalertChannel() override;

    void setHeader(const QString& header) override;
    void setMaxBlend(quint8 value) override;
    void setMessageText(const QStringList& lines) override;
    void setLinkbefehl(const QString& command) override;
    void setUseLink(bool on) override;
    int displayDuration() const override;
    void setDisplayDuration(int ms) override;
    void setHeigth(int pixels) override;
    void setServername(const QString& name) override;
    // A picture of the program by its resource name; an unknown name leaves the picture as it is.
    void setPicture(const QString& resourceName) override;
    void send() override;

    TSendalertinfo& sender() { return *m_sender; }

private:
    std::unique_ptr<TSendalertinfo> m_sender;
};

} // namespace kv
