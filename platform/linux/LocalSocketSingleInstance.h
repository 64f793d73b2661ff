#pragma once

#include "platform/SingleInstance.h"

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace kv::platform {

class NamedMutexes;
class NamedMutexLock;

// The instance holds the named mutex of the name and listens on a local socket beside it in
// the session's runtime folder. A later start that finds the mutex held connects there, sends
// its arguments and waits for the receipt. Both ends accept only a peer of their own user, so
// no other account can feed a command line to the program or collect one from it.
class LocalSocketSingleInstance final : public SingleInstance {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocalSocketSingleInstance)

public:
    explicit LocalSocketSingleInstance(NamedMutexes& mutexes, QObject* parent = nullptr);
    ~LocalSocketSingleInstance() override;

    Claim claim(const QString& name, const QStringList& arguments) override;

    // The socket of a name in the runtime folder.
    static QString socketPath(const QString& name);

private:
    void listen(const QString& name);
    void accept();
    void readFrom(QLocalSocket* peer);
    static bool handOver(const QString& name, const QStringList& arguments);

    NamedMutexes& m_mutexes;
    std::unique_ptr<NamedMutexLock> m_lock;
    QLocalServer* m_server = nullptr;
};

} // namespace kv::platform
