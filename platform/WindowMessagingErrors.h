#pragma once

#include "platform/Result.h"
#include "platform/WindowMessaging.h"

#include <QHash>

namespace kv::platform {

// What every window-messaging backend answers for the same fault, so that code tested against
// the in-memory backend meets the errors the real one gives.

inline Error noSuchWindow() {
    return Error::notFound(QStringLiteral("no such window"));
}

inline Error blockNotValidThere() {
    return Error::failed(QStringLiteral("the block is not valid in the window's process"));
}

inline Error windowRejected() {
    return Error::failed(QStringLiteral("the window rejected the message"));
}

// What a backend keeps for a window handle it gave out; a handle it does not know (the window
// has gone, or was never found) is no such window.
template <typename Entry> Result<Entry> windowEntry(const QHash<WindowHandle, Entry>& windows, WindowHandle window) {
    const auto it = windows.constFind(window);
    if (it == windows.cend())
        return noSuchWindow();
    return it.value();
}

} // namespace kv::platform
