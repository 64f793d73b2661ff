/*
 * Simulates windows, registered messages and shared byte blocks for one process whose id is
 * m_self. Windows sit in a hash by handle, and m_order keeps their creation order for lookups.
 * Blocks are shared buffers tagged with the process allowed to use them, and duplicating one adds
 * a handle to the same bytes. sendMessage checks that the block belongs to the target, records the
 * message and calls the target's handler at once. Listeners share a liveness flag with the fake.
 */
#include "platform/fake/FakeWindowMessaging.h"

#include "platform/BlockPayload.h"
#include "platform/WindowMessagingErrors.h"

namespace kv::fake {

using platform::BlockHandle;
using platform::ProcessId;
using platform::WindowHandle;

namespace {
class FakeListener final : public platform::WindowListener {
public:
    FakeListener(FakeWindowMessaging& owner, WindowHandle window, std::shared_ptr<bool> alive)
        : m_owner(owner)
        , m_window(window)
        , m_alive(std::move(alive)) {}
    // The flag turns false in the fake's destructor, so a listener destroyed later skips its
    // dangling owner.
    ~FakeListener() override {
        if (*m_alive)
            m_owner.removeWindow(m_window);
    }
    WindowHandle window() const override { return m_window; }

private:
    FakeWindowMessaging& m_owner;
    WindowHandle m_window;
    std::shared_ptr<bool> m_alive;
};
} // namespace

FakeWindowMessaging::FakeWindowMessaging()
    : m_alive(std::make_shared<bool>(true)) {
}

FakeWindowMessaging::~FakeWindowMessaging() {
    *m_alive = false;
}

WindowHandle FakeWindowMessaging::addWindow(Window window) {
    const WindowHandle handle = m_nextWindow;
    // Handles step by 2 from the start value and are never reused after removal.
    m_nextWindow += 2;
    m_windows.insert(handle, std::move(window));
    m_order.append(handle);
    return handle;
}

WindowHandle FakeWindowMessaging::addForeignWindow(const QString& className, const QString& title, ProcessId process,
                                                   Handler handler) {
    // An ended process id counts as alive again once a new window is added for it.
    m_ended.remove(process);
    return addWindow({className, title, process, std::move(handler)});
}

void FakeWindowMessaging::removeWindow(WindowHandle window) {
    m_windows.remove(window);
    m_order.removeAll(window);
}

void FakeWindowMessaging::endProcess(ProcessId process) {
    m_ended.insert(process);
    // Iterates a copy because removeWindow edits m_order.
    for (const WindowHandle window : QList<WindowHandle>(m_order)) {
        if (m_windows.value(window).process == process)
            removeWindow(window);
    }
}

bool FakeWindowMessaging::processExists(ProcessId process) const {
    // This process always exists. Any other exists only while it has a window and has not been
    // ended.
    if (process == m_self)
        return true;
    if (m_ended.contains(process))
        return false;
    for (const Window& window : m_windows) {
        if (window.process == process)
            return true;
    }
    return false;
}

std::optional<platform::FoundWindow> FakeWindowMessaging::findWindow(const QString& className, const QString& title) {
    // Newest first, so when two windows match, the later one wins; both names compare without
    // case.
    for (auto it = m_order.crbegin(); it != m_order.crend(); ++it) {
        const Window& window = m_windows[*it];
        if (window.className.compare(className, Qt::CaseInsensitive) == 0 &&
            window.title.compare(title, Qt::CaseInsensitive) == 0)
            return platform::FoundWindow{*it, window.process};
    }
    return std::nullopt;
}

quint32 FakeWindowMessaging::registerMessage(const QString& name) {
    qsizetype index = 0;
    for (; index < m_messages.size(); ++index) {
        if (m_messages.at(index).compare(name, Qt::CaseInsensitive) == 0)
            break;
    }
    if (index == m_messages.size())
        m_messages.append(name);
    // Each distinct name, ignoring case, gets 0xC000 plus its first-seen index. The first name
    // gets 0xC000, the second 0xC001, and a repeat gets its earlier value.
    return 0xC000 + static_cast<quint32>(index);
}

BlockHandle FakeWindowMessaging::createBlock(quint32 size) {
    const BlockHandle handle = m_nextBlock;
    // Handles go 4, 8, 12 and so on, never reaching 0, which duplicateBlock returns on failure.
    m_nextBlock += 4;
    m_blocks.insert(handle, {std::make_shared<QByteArray>(static_cast<qsizetype>(size), '\0'), m_self});
    return handle;
}

BlockHandle FakeWindowMessaging::duplicateBlock(BlockHandle block, ProcessId source, ProcessId target,
                                                bool closeSource) {
    const auto it = m_blocks.constFind(block);
    if (it == m_blocks.cend() || it->owner != source)
        return 0;
    const std::shared_ptr<QByteArray> bytes = it->bytes;
    // The source handle goes before the existence checks, so with closeSource it is gone even when
    // 0 is returned.
    if (closeSource)
        m_blocks.erase(it);
    if (!processExists(source) || !processExists(target))
        return 0;
    const BlockHandle handle = m_nextBlock;
    m_nextBlock += 4;
    // The new handle shares the same bytes, now owned by target.
    m_blocks.insert(handle, {bytes, target});
    return handle;
}

uchar* FakeWindowMessaging::mapBlock(BlockHandle block, quint32& size) {
    const auto it = m_blocks.constFind(block);
    // Only non-empty blocks owned by this process map; a zero-size block gives null.
    if (it == m_blocks.cend() || it->owner != m_self || it->bytes->isEmpty())
        return nullptr;
    auto* view = reinterpret_cast<uchar*>(it->bytes->data());
    // The view holds its buffer, so it stays readable after closeBlock until unmapBlock.
    m_views.insert(view, it->bytes);
    size = static_cast<quint32>(it->bytes->size());
    return view;
}

bool FakeWindowMessaging::unmapBlock(uchar* view) {
    return m_views.remove(view) > 0;
}

bool FakeWindowMessaging::closeBlock(BlockHandle block) {
    const auto it = m_blocks.constFind(block);
    if (it == m_blocks.cend() || it->owner != m_self)
        return false;
    m_blocks.erase(it);
    return true;
}

Result<qint64> FakeWindowMessaging::sendMessage(WindowHandle window, quint32 message, quint64 wParam,
                                                BlockHandle block) {
    const Result<Window> target = platform::windowEntry(m_windows, window);
    if (!target)
        return target.error();
    SentMessage sent{window, message, wParam, false, {}};
    if (block != 0) {
        const auto it = m_blocks.constFind(block);
        // The block must be owned by the window's process, so a foreign window only accepts a
        // handle first duplicated to it.
        if (it == m_blocks.cend() || it->owner != target->process)
            return platform::blockNotValidThere();
        const std::optional<QByteArrayView> payload = platform::blockPayload(*it->bytes);
        if (!payload)
            return platform::windowRejected();
        sent.hasBlock = true;
        // Copied out, so later writes to the block change neither the record nor what the handler
        // sees.
        sent.payload = payload->toByteArray();
    }
    m_sent.append(sent);
    const Handler handler = target->handler;
    // A window without a handler answers 0.
    if (!handler)
        return qint64{0};
    platform::WindowMessage received;
    received.message = message;
    received.wParam = wParam;
    received.hasBlock = sent.hasBlock;
    received.payload = sent.payload;
    received.senderProcessId = m_self;
    return handler(received);
}

Result<std::unique_ptr<platform::WindowListener>> FakeWindowMessaging::listen(const QString& className,
                                                                              const QString& title, Handler handler) {
    // A listening window belongs to this process, so blocks sent to it must be owned by m_self.
    const WindowHandle window = addWindow({className, title, m_self, std::move(handler)});
    return std::unique_ptr<platform::WindowListener>(std::make_unique<FakeListener>(*this, window, m_alive));
}

} // namespace kv::fake
