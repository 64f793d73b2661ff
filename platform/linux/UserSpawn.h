#pragma once

#include "platform/Result.h"

#include <QStringList>

#include <sys/types.h>

namespace kv::platform {

// Starts a program as another user, from a process that runs as root: the way root opens
// something for the user it works for, so that what opens it (a browser, the desktop's URL
// handler) runs with that user's rights and not with root's. The child takes the user's ids
// and groups for good, a session of its own, the user's home as its folder, no descriptor of
// ours beyond the standard three, and an environment of the user's essentials: HOME, USER,
// LOGNAME, SHELL, a plain PATH, the display (DISPLAY, WAYLAND_DISPLAY, XAUTHORITY), the
// language (LANG, LANGUAGE, LC_*), and the user's runtime folder and session bus when they
// exist. Nothing else of root's environment goes along.
class UserSpawn final {
public:
    // The child's process id; the caller collects its exit. NotFound for a user this machine
    // does not know.
    static Result<pid_t> start(uid_t uid, const QString& executable, const QStringList& arguments);
};

} // namespace kv::platform
