#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kv::test {

// A file system of a few KiB that fills up for real: a tmpfs mounted on a fresh folder, or on
// a folder given, in a mount namespace of the calling thread's own, so nothing else on the
// machine sees it and it goes with the thread. Needs root (CAP_SYS_ADMIN); isReady() is false
// otherwise and says why in reason(). Everything that writes into it must run on the calling
// thread, or be a process started from it.
class SmallFileSystem final {
    Q_DISABLE_COPY_MOVE(SmallFileSystem)

public:
    explicit SmallFileSystem(qint64 bytes, const QString& mountOn = {});
    ~SmallFileSystem();

    bool isReady() const { return m_mounted; }
    const QString& reason() const { return m_reason; }
    QString path() const { return m_path; }

    // Takes every byte that is left with a file of its own; false when nothing was taken.
    bool fill();
    // Gives the room back that fill() took.
    void makeRoom();

private:
    QTemporaryDir m_folder;
    QString m_path;
    bool m_mounted = false;
    QString m_reason;
};

} // namespace kv::test
