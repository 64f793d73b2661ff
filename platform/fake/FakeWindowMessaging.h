#pragma once

#include "platform/WindowMessaging.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>

#include <memory>

namespace kv::fake {

// Windows, messages and blocks within the test process. Windows of other programs are
// stand-ins with a process id of their own; a block handed to them is delivered to
// their handler as a copy, and every message sent is recorded.
class FakeWindowMessaging final : public platform::WindowMessaging {
    Q_DISABLE_COPY_MOVE(FakeWindowMessaging)

public:
    struct SentMessage {
        platform::WindowHandle window = 0;
        quint32 message = 0;
        quint64 wParam = 0;
        bool hasBlock = false;
        QByteArray payload;
    };

    FakeWindowMessaging();
    ~FakeWindowMessaging() override;

    // A window of another program; its handler answers the messages sent to it.
    platform::WindowHandle addForeignWindow(const QString& className, const QString& title, platform::ProcessId process,
                                            Handler handler = {});
    void removeWindow(platform::WindowHandle window);
    // The program ends: its windows disappear and it takes no blocks.
    void endProcess(platform::ProcessId process);

    const QList<SentMessage>& sentMessages() const { return m_sent; }
    // Handles and views still open, in this process or duplicated to others.
    int openBlocks() const { return static_cast<int>(m_blocks.size()); }
    int openViews() const { return static_cast<int>(m_views.size()); }

    platform::ProcessId currentProcessId() const override { return m_self; }
    bool processExists(platform::ProcessId process) const override;

    std::optional<platform::FoundWindow> findWindow(const QString& className, const QString& title) override;
    quint32 registerMessage(const QString& name) override;

    platform::BlockHandle createBlock(quint32 size) override;
    platform::BlockHandle duplicateBlock(platform::BlockHandle block, platform::ProcessId source,
                                         platform::ProcessId target, bool closeSource) override;
    uchar* mapBlock(platform::BlockHandle block, quint32& size) override;
    bool unmapBlock(uchar* view) override;
    bool closeBlock(platform::BlockHandle block) override;

    Result<qint64> sendMessage(platform::WindowHandle window, quint32 message, quint64 wParam,
                               platform::BlockHandle block) override;
    Result<std::unique_ptr<platform::WindowListener>> listen(const QString& className, const QString& title,
                                                             Handler handler) override;

private:
    struct Window {
        QString className;
        QString title;
        platform::ProcessId process = 0;
        Handler handler;
    };
    struct Block {
        std::shared_ptr<QByteArray> bytes;
        platform::ProcessId owner = 0;
    };

    platform::WindowHandle addWindow(Window window);

    platform::ProcessId m_self = 4242;
    QHash<platform::WindowHandle, Window> m_windows;
    QList<platform::WindowHandle> m_order; // newest last
    platform::WindowHandle m_nextWindow = 0x20020;
    QHash<platform::BlockHandle, Block> m_blocks;
    platform::BlockHandle m_nextBlock = 4;
    QHash<uchar*, std::shared_ptr<QByteArray>> m_views;
    QSet<platform::ProcessId> m_ended;
    QStringList m_messages;
    QList<SentMessage> m_sent;
    std::shared_ptr<bool> m_alive;
};

} // namespace kv::fake
