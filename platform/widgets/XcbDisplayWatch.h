#pragma once

#include <QtGlobal>

namespace kv::platform {

class SessionEndNotifier;

// A lost display ends the program the way the end of the session does. At many logouts the
// X server goes before the session's end signal comes; the windowing system then finds its
// connection broken and ends the process at once (exit code 1), with nothing stored. It warns
// before it does, on the main thread, and that warning is the one moment left: the watch looks
// at every warning of the main thread, and when the display connection has failed it announces
// the session end to the notifier, whose handlers store what they must, and then ends the
// process itself with exit code 0, as a session end does.
//
// It watches the display of the running application while it lives, when the application
// runs on X (the xcb platform); on any other platform (offscreen, Wayland) it does nothing.
// Make it once the application object exists and end it before that goes; one at a time.
class XcbDisplayWatch final {
    Q_DISABLE_COPY_MOVE(XcbDisplayWatch)

public:
    explicit XcbDisplayWatch(SessionEndNotifier& notifier);
    ~XcbDisplayWatch();

    bool isWatching() const { return m_watching; }

private:
    bool m_watching = false;
};

} // namespace kv::platform
