#pragma once

#include <QObject>

namespace kv::updater {

// Whether an install run is replacing files at this moment. The run works on the main
// thread and keeps the window alive by processing pending events, so a later start's
// command line can arrive in the middle of it; ending the program then would leave an
// application half replaced. Whoever ends the program asks here first and waits for
// ended(). The install run marks itself with a Scope.
class InstallRun final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstallRun)

public:
    static InstallRun& instance();

    bool isRunning() const { return m_depth > 0; }

    // Marks the lifetime of one run; runs may nest.
    class Scope final {
        Q_DISABLE_COPY_MOVE(Scope)

    public:
        Scope();
        ~Scope();
    };

Q_SIGNALS:
    // The last running install has ended (completed, failed or cancelled).
    void ended();

private:
    InstallRun() = default;
    int m_depth = 0;
};

} // namespace kv::updater
