#pragma once

#include "platform/UniqueFd.h"
#include "platform/WindowMessaging.h"
#include "platform/linux/WindowSocketFolder.h"
#include "platform/linux/WindowWire.h"

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>

namespace kv::platform {

// A window as its listening socket in the session's folder: it takes one message per
// connection from programs of our own user, calls the handler and answers. The socket's
// name leaves the folder with the listener.
class SocketWindowListener final : public QObject, public WindowListener {
    Q_DISABLE_COPY_MOVE(SocketWindowListener)

public:
    SocketWindowListener(UniqueFd socket, WindowSocketFolder folder, QByteArray name, WindowHandle window,
                         WindowMessaging::Handler handler);
    ~SocketWindowListener() override;

    WindowHandle window() const override { return m_window; }

    // The listener of this process behind a socket name, so that a send to one of our own
    // windows calls its handler directly; null when there is none.
    static SocketWindowListener* local(const QByteArray& name);
    // Hands a message of this process to the handler.
    WindowWire::Answer deliver(const WindowWire::Request& request, UniqueFd block);

private:
    void acceptPeers();

    UniqueFd m_socket;
    WindowSocketFolder m_folder;
    QByteArray m_name;
    WindowHandle m_window;
    WindowMessaging::Handler m_handler;
    QSocketNotifier m_notifier;
};

} // namespace kv::platform
