#pragma once

#include "platform/UniqueFd.h"
#include "platform/WindowMessaging.h"

#include <QByteArray>
#include <QHash>

#include <cstddef>
#include <unordered_map>

namespace kv::platform {

// Windows of the session are Unix-domain sockets in a private folder of the runtime
// folder, one per listening window, named after its class and title (see
// WindowSocketNames). A message is one packet; a block is a memfd that travels with it
// as SCM_RIGHTS, sealed against shrinking so the receiver can map it safely. Both ends
// check that the peer runs as the same user. The folder, the packets, the listening end,
// the memory files and the message table each have a file of their own
// (WindowSocketFolder, WindowWire, SocketWindowListener, MemoryBlock, RegisteredMessages);
// this class keeps the handles that name them.
//
// Messages to a window of this process are handed to its handler directly, as the
// sending thread would otherwise wait for its own event loop.
class SocketWindowMessaging final : public WindowMessaging {
    Q_DISABLE_COPY_MOVE(SocketWindowMessaging)

public:
    // How long a send waits for the receiver to connect and to answer.
    static constexpr int defaultAnswerTimeoutMs = 5000;

    explicit SocketWindowMessaging(int answerTimeoutMs = defaultAnswerTimeoutMs);
    ~SocketWindowMessaging() override;

    ProcessId currentProcessId() const override;
    bool processExists(ProcessId process) const override;

    std::optional<FoundWindow> findWindow(const QString& className, const QString& title) override;
    quint32 registerMessage(const QString& name) override;

    BlockHandle createBlock(quint32 size) override;
    BlockHandle duplicateBlock(BlockHandle block, ProcessId source, ProcessId target, bool closeSource) override;
    uchar* mapBlock(BlockHandle block, quint32& size) override;
    bool unmapBlock(uchar* view) override;
    bool closeBlock(BlockHandle block) override;

    Result<qint64> sendMessage(WindowHandle window, quint32 message, quint64 wParam, BlockHandle block) override;
    Result<std::unique_ptr<WindowListener>> listen(const QString& className, const QString& title,
                                                   Handler handler) override;

private:
    struct Block {
        UniqueFd fd;
        ProcessId owner = 0; // the process the handle is valid in
    };

    WindowHandle handleForSocket(const QByteArray& socketName);
    BlockHandle addBlock(UniqueFd fd, ProcessId owner);

    int m_answerTimeoutMs;
    std::unordered_map<BlockHandle, Block> m_blocks;
    BlockHandle m_nextBlock = 4;
    QHash<uchar*, std::size_t> m_views;
    QHash<WindowHandle, QByteArray> m_windows;
    QHash<QByteArray, WindowHandle> m_windowBySocket;
    WindowHandle m_nextWindow = 0x10010;
    QHash<QString, quint32> m_messages;
};

} // namespace kv::platform
