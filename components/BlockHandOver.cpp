/*
 * Builds the sending side of a block hand-over on WindowMessaging. A block is created and filled
 * in this process, duplicated into the target, and this process's handle closed. SendSharedStream
 * then maps the target's handle back here to copy the stream, sends the registered message, and
 * finally closes the handle inside the target through a duplicate that closes its source. Payload
 * pointers always sit 4 bytes past the start of the mapped view.
 */
#include "components/BlockHandOver.h"

#include <QBuffer>
#include <QIODevice>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace kv {

BlockHandle DuplicateHandleBetween(WindowMessaging& messaging, BlockHandle handle, ProcessId sourceProcess,
                                   ProcessId targetProcess, quint32 desiredAccess, quint32 options) {
    // A duplicate always has the access of its source, whatever the caller asks for.
    Q_UNUSED(desiredAccess);
    return messaging.duplicateBlock(handle, sourceProcess, targetProcess, (options & DUPLICATE_CLOSE_SOURCE) != 0);
}

BlockHandle CreateSharedBlock(WindowMessaging& messaging, const void* payload, qint32 payloadLength,
                              ProcessId targetProcess) {
    // The upper bound keeps length + 4 within qint32, so the size asked of createBlock fits; a
    // 100-byte payload asks for 104.
    if (payloadLength < 0 || payloadLength > std::numeric_limits<qint32>::max() - 4)
        return 0;
    const quint32 length = static_cast<quint32>(payloadLength);
    const BlockHandle local = messaging.createBlock(length + 4);
    if (local == 0)
        return 0;
    quint32 size = 0;
    uchar* view = messaging.mapBlock(local, size);
    // The view may come back smaller than asked; a short one is refused so the prefix and payload
    // cannot write past it, and the local handle is closed on this path too.
    if (!view || size < length + 4) {
        if (view)
            messaging.unmapBlock(view);
        messaging.closeBlock(local);
        return 0;
    }
    // The prefix is written little-endian whatever the host's byte order, ahead of the payload
    // that MapSharedBlock returns at view + 4.
    qToLittleEndian(length, view);
    // With a null payload the bytes stay as createBlock left them; SendSharedStream fills them
    // later through its own mapping.
    if (payload)
        std::memcpy(view + 4, payload, length);
    messaging.unmapBlock(view);
    const ProcessId self = messaging.currentProcessId();
    // After this duplicate and the close below, the block is reachable only through the handle
    // valid in the target.
    const BlockHandle duplicate = DuplicateHandleBetween(messaging, local, self, targetProcess, FILE_MAP_ALL_ACCESS, 0);
    messaging.closeBlock(local);
    return duplicate;
}

uchar* MapSharedBlock(WindowMessaging& messaging, BlockHandle block, ProcessId ownerProcess) {
    const BlockHandle local =
        DuplicateHandleBetween(messaging, block, ownerProcess, messaging.currentProcessId(), FILE_MAP_ALL_ACCESS, 0);
    if (local == 0)
        return nullptr;
    quint32 size = 0;
    uchar* view = messaging.mapBlock(local, size);
    // The view keeps the block alive; the handle is not needed any more.
    messaging.closeBlock(local);
    // A view shorter than the 4-byte prefix holds no payload, so it is unmapped and null returned.
    if (view && size < 4) {
        messaging.unmapBlock(view);
        return nullptr;
    }
    return view ? view + 4 : nullptr;
}

bool UnmapSharedBlock(WindowMessaging& messaging, uchar* payload) {
    // Steps back over the prefix to the view start that mapBlock returned; a null payload gives
    // false without calling the messaging.
    return payload && messaging.unmapBlock(payload - 4);
}

bool ReleaseSharedBlock(WindowMessaging& messaging, BlockHandle block, ProcessId ownerProcess) {
    // DUPLICATE_CLOSE_SOURCE closes the target's handle during the duplication; closing the local
    // copy then drops this one too.
    const BlockHandle local = DuplicateHandleBetween(messaging, block, ownerProcess, messaging.currentProcessId(),
                                                     FILE_MAP_ALL_ACCESS, DUPLICATE_CLOSE_SOURCE);
    return local != 0 && messaging.closeBlock(local);
}

quint32 RegisterShareMessage(WindowMessaging& messaging) {
    return messaging.registerMessage(QStringLiteral("SHARE_MESSAGE"));
}

void SendSharedStream(WindowMessaging& messaging, QIODevice* stream, ProcessId targetProcess, WindowHandle window,
                      quint64 wParam) {
    if (!stream)
        return;
    // A 0 here still lets the stream be copied, but the message is then skipped.
    const quint32 shareMessage = RegisterShareMessage(messaging);
    const qint64 size = stream->size();
    if (size < 0 || size > std::numeric_limits<qint32>::max() - 4)
        return;
    const BlockHandle block = CreateSharedBlock(messaging, nullptr, static_cast<qint32>(size), targetProcess);
    if (block == 0)
        return;
    if (uchar* payload = MapSharedBlock(messaging, block, targetProcess)) {
        // A stream that cannot be read in full would hand over zeros as if they were the
        // alert: then nothing is sent.
        bool complete = stream->seek(0);
        // Reads in a loop because a read may return fewer bytes than asked; a 0 or -1 result stops
        // it and marks the copy incomplete.
        for (qint64 done = 0; complete && done < size;) {
            const qint64 n = stream->read(reinterpret_cast<char*>(payload) + done, size - done);
            complete = n > 0;
            done += n > 0 ? n : 0;
        }
        UnmapSharedBlock(messaging, payload);
        if (complete && shareMessage != 0) {
            // The receiver's answer carries nothing; a receiver that does not answer in time
            // only ends the wait.
            const Result<qint64> answer = messaging.sendMessage(window, shareMessage, wParam, block);
            Q_UNUSED(answer);
        }
    }
    // Runs whether mapping, reading or sending succeeded or not, so the target's handle is closed
    // on every path after the block was created.
    ReleaseSharedBlock(messaging, block, targetProcess);
}

Result<void> SendSharedComponent(WindowMessaging& messaging, const StreamedComponent& component,
                                 ProcessId targetProcess, WindowHandle window, quint64 wParam) {
    // Writing to an in-memory buffer first gives the size the block needs before it is created.
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    if (const Result<void> written = component.writeComponent(stream); !written)
        return written.error();
    stream.seek(0);
    SendSharedStream(messaging, &stream, targetProcess, window, wParam);
    return {};
}

void FindTargetWindow(WindowMessaging& messaging, const QString& className, const QString& title, ProcessId& processId,
                      WindowHandle& window) {
    const std::optional<platform::FoundWindow> found = messaging.findWindow(className, title);
    window = found ? found->window : 0;
    if (found)
        processId = found->processId;
}

} // namespace kv
