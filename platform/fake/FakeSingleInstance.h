#pragma once

#include "platform/SingleInstance.h"

#include <QList>

namespace kv::fake {

// Another instance is running or not, as the test says; a hand-over is recorded, and the test
// delivers a later start's arguments with receive().
class FakeSingleInstance final : public platform::SingleInstance {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FakeSingleInstance)

public:
    FakeSingleInstance() = default;
    ~FakeSingleInstance() override = default;

    Claim claim(const QString& name, const QStringList& arguments) override {
        m_claimedName = name;
        if (!m_runningElsewhere)
            return Claim::First;
        m_handedOver.append(arguments);
        return Claim::HandedOver;
    }

    void setRunningElsewhere(bool running) { m_runningElsewhere = running; }
    const QList<QStringList>& handedOver() const { return m_handedOver; }
    const QString& claimedName() const { return m_claimedName; }
    void receive(const QStringList& arguments) { Q_EMIT argumentsReceived(arguments); }

private:
    bool m_runningElsewhere = false;
    QString m_claimedName;
    QList<QStringList> m_handedOver;
};

} // namespace kv::fake
