#pragma once

#include "platform/Result.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kv::platform {

using ProcessId = quint32;
using WindowHandle = quint32; // 0: no window
using BlockHandle = quint32;  // 0: no block

// A top-level window of another (or this) program, as the window search finds it.
struct FoundWindow {
    WindowHandle window = 0;
    ProcessId processId = 0; // the process that owns the window
};

// One message as the receiving window gets it. The block's payload is mapped only
// while the handler runs: a handler copies what it needs and never keeps the view.
struct WindowMessage {
    quint32 message = 0;
    quint64 wParam = 0;
    bool hasBlock = false;
    QByteArrayView payload; // the bytes behind the block's length field
    ProcessId senderProcessId = 0;
};

// A window that listens for messages; it stops listening and disappears from the
// window search when destroyed.
class WindowListener {
public:
    virtual ~WindowListener() = default;
    virtual WindowHandle window() const = 0;
};

// Top-level windows, registered messages and shared-memory blocks handed from one
// program to another: the message centre takes alerts over through these.
//
// A block is named by a handle and the process it is valid in. The sender creates a
// block in its own process and "duplicates" it to the receiver; from then on the handle
// stands for the receiver's copy, which travels with the next message to that process.
// The receiver's copy is closed when its message handler returns.
class WindowMessaging {
public:
    // The handler's result is the answer the sender waits for.
    using Handler = std::function<qint64(const WindowMessage&)>;

    virtual ~WindowMessaging() = default;

    virtual ProcessId currentProcessId() const = 0;
    // Whether a process of this id runs and may take blocks from us.
    virtual bool processExists(ProcessId process) const = 0;

    // A top-level window of this class and title, both compared without regard to case.
    virtual std::optional<FoundWindow> findWindow(const QString& className, const QString& title) = 0;
    // The same number for the same name (without regard to case) in every program of
    // the session; 0 on failure.
    virtual quint32 registerMessage(const QString& name) = 0;

    // A new zero-filled block of `size` bytes, valid in this process; 0 on failure.
    virtual BlockHandle createBlock(quint32 size) = 0;
    // The block valid in `target`, taken from the handle valid in `source`; with
    // closeSource the source handle is closed as well. 0 on failure.
    virtual BlockHandle duplicateBlock(BlockHandle block, ProcessId source, ProcessId target, bool closeSource) = 0;
    // A read-write view of the whole block (a handle valid in this process), its size in
    // `size`; null on failure. The view outlives the handle.
    virtual uchar* mapBlock(BlockHandle block, quint32& size) = 0;
    virtual bool unmapBlock(uchar* view) = 0;
    // Closes a handle valid in this process.
    virtual bool closeBlock(BlockHandle block) = 0;

    // Sends a message to a window and waits, bounded, for its answer. A block given here
    // must be valid in the window's process; it is handed over with the message.
    virtual Result<qint64> sendMessage(WindowHandle window, quint32 message, quint64 wParam, BlockHandle block) = 0;

    // Listens as a top-level window of this class and title. Messages arrive through the
    // event loop of the calling thread.
    virtual Result<std::unique_ptr<WindowListener>> listen(const QString& className, const QString& title,
                                                           Handler handler) = 0;
};

} // namespace kv::platform
