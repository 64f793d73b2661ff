#pragma once

#include "components/StreamedComponent.h"
#include "platform/WindowMessaging.h"

class QIODevice;

// Hands a block of bytes to another program and announces it there with one message:
// the way an alert reaches a running message centre. A block is "<length u32 LE><bytes>";
// it lives for one send and is released in the receiver's process after the message.
namespace kv {

using platform::BlockHandle;
using platform::ProcessId;
using platform::WindowHandle;
using platform::WindowMessaging;

// The message's wParam: the sender's own presentation settings or the receiver's.
inline constexpr quint64 SHARE_OWN_SETTINGS = 1;
inline constexpr quint64 SHARE_USE_DEFAULT = 2;

// Access and option values of a handle duplication, as the callers pass them.
inline constexpr quint32 FILE_MAP_ALL_ACCESS = 0xF001F;
inline constexpr quint32 DUPLICATE_CLOSE_SOURCE = 0x1;
inline constexpr quint32 DUPLICATE_SAME_ACCESS = 0x2;

// The block valid in `targetProcess`, duplicated from `sourceProcess` with the source's
// access; DUPLICATE_CLOSE_SOURCE in `options` closes the source handle. 0 on failure.
BlockHandle DuplicateHandleBetween(WindowMessaging& messaging, BlockHandle handle, ProcessId sourceProcess,
                                   ProcessId targetProcess, quint32 desiredAccess, quint32 options);
// A block of payloadLength + 4 bytes holding the length and the payload (zeros when
// `payload` is null), valid only in `targetProcess`; 0 on failure.
BlockHandle CreateSharedBlock(WindowMessaging& messaging, const void* payload, qint32 payloadLength,
                              ProcessId targetProcess);
// The payload of a block (4 bytes behind the start of its view); null on failure.
uchar* MapSharedBlock(WindowMessaging& messaging, BlockHandle block, ProcessId ownerProcess);
bool UnmapSharedBlock(WindowMessaging& messaging, uchar* payload);
// Closes the block's handle inside its owner.
bool ReleaseSharedBlock(WindowMessaging& messaging, BlockHandle block, ProcessId ownerProcess);
// The number of the registered message "SHARE_MESSAGE", the same for every program of the
// session; 0 when it cannot be registered. The messaging service keeps the registration.
quint32 RegisterShareMessage(WindowMessaging& messaging);
// Copies the whole stream into a block for the target process and sends it SHARE_MESSAGE;
// returns once the receiver has handled it (or the wait has run out) and the block is
// released. A null stream sends nothing.
void SendSharedStream(WindowMessaging& messaging, QIODevice* stream, ProcessId targetProcess, WindowHandle window,
                      quint64 wParam);
// SendSharedStream of the component's stream. Errors of writing the stream are returned;
// the hand-over itself reports nothing.
Result<void> SendSharedComponent(WindowMessaging& messaging, const StreamedComponent& component,
                                 ProcessId targetProcess, WindowHandle window, quint64 wParam);
// The top-level window of this class and title (without regard to case) and its owner's
// process id. None found: `window` is 0 and `processId` keeps its value.
void FindTargetWindow(WindowMessaging& messaging, const QString& className, const QString& title, ProcessId& processId,
                      WindowHandle& window);

} // namespace kv
