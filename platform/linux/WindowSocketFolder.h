#pragma once

#include "platform/Result.h"
#include "platform/UniqueFd.h"
#include "platform/WindowMessaging.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace kv::platform {

// The session's private folder of window sockets (see WindowSocketNames), held open so
// that every step works in the folder that was checked.
class WindowSocketFolder final {
public:
    // The folder, made when missing; invalid when it cannot be made or trusted.
    static WindowSocketFolder open();

    WindowSocketFolder(WindowSocketFolder&&) noexcept = default;
    WindowSocketFolder& operator=(WindowSocketFolder&&) noexcept = default;
    WindowSocketFolder(const WindowSocketFolder&) = delete;
    WindowSocketFolder& operator=(const WindowSocketFolder&) = delete;
    ~WindowSocketFolder() = default;

    bool valid() const { return m_dir.valid(); }

    // Connects to a window's socket, sends and answers bounded by timeoutMs; invalid
    // (errno tells why) when the window does not take the connection.
    UniqueFd connect(const QByteArray& name, int timeoutMs) const;
    // A listening, non-blocking socket under `name`, bound under `temporary` first.
    Result<UniqueFd> listen(const QByteArray& temporary, const QByteArray& name) const;
    void remove(const QByteArray& name) const;
    // The sockets of this key, newest first: of several windows with one title, the one
    // opened last is the one the user sees on top. Dead temporary names of crashed
    // listeners are removed on the way.
    QList<QByteArray> socketsOf(const QByteArray& key) const;
    // A file of the folder, opened read-write and made when missing.
    UniqueFd openFile(const char* name) const;

private:
    explicit WindowSocketFolder(UniqueFd dir);

    UniqueFd m_dir;
};

// The process at the other end of a connected socket when it runs as our user.
std::optional<ProcessId> sameUserPeer(int socket);

} // namespace kv::platform
