#pragma once

#include "platform/linux/WindowSocketFolder.h"

#include <QString>

namespace kv::platform {

// The session's table of registered message names: one file in the window folder, a name
// a line, so that every program of the session gives a name the same number.
namespace RegisteredMessages {

// The number of the name (compared without regard to case), added to the table when it
// is new; 0 when the table cannot be read or written, or is full.
quint32 number(const WindowSocketFolder& folder, const QString& name);

} // namespace RegisteredMessages

} // namespace kv::platform
