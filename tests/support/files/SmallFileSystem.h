#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kv::test {

// A file system of a few KiB that fills up for real: a tmpfs mounted on a fresh folder, in
// a mount namespace of the calling thread's own, so nothing else on the machine sees it and
// it goes with the thread. Needs root (CAP_SYS_ADMIN); isReady() is false otherwise and
// says why in reason(). Everything that writes into it must run on the calling thread.
class SmallFileSystem final {
    Q_DISABLE_COPY_MOVE(SmallFileSystem)

public:
    explicit SmallFileSystem(qint64 bytes);
    ~SmallFileSystem();

    bool isReady() const { return m_mounted; }
    const QString& reason() const { return m_reason; }
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
    QString m_reason;
};

} // namespace kv::test
