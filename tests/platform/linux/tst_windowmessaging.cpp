/*
 * Runs the same message tests against both WindowMessaging backends, SocketWindowMessaging and
 * FakeWindowMessaging, so the two are held to the same rules. Each row gets a new backend from
 * make() and listens on a window. It then builds a shared block whose first four bytes hold a
 * little-endian payload length, sends the block to that window, and compares whether the handler
 * ran, the payload it saw and what the sender got back. initTestCase sets XDG_RUNTIME_DIR once,
 * before any backend is made.
 */
#include "platform/WindowMessaging.h"
#include "platform/fake/FakeWindowMessaging.h"
#include "platform/linux/SocketWindowMessaging.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstring>
#include <memory>

using kv::platform::BlockHandle;
using kv::platform::WindowHandle;
using kv::platform::WindowMessage;
using kv::platform::WindowMessaging;

namespace {

// Data column that tells make() which implementation to build for a row.
enum class Backend { Sockets, Fake };

// Returns a new backend for each row, owned by the caller, so no listener or block carries over
// between rows.
std::unique_ptr<WindowMessaging> make(Backend backend) {
    if (backend == Backend::Sockets)
        return std::make_unique<kv::platform::SocketWindowMessaging>();
    return std::make_unique<kv::fake::FakeWindowMessaging>();
}

} // namespace

// What a window makes of the block that comes with a message. The length field at its
// start is written by another program, so the receiver trusts it only as far as the
// block reaches; the stand-in must judge a block, and a window it does not know, as the
// real thing does.
class TestWindowMessaging final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void blockLengthField_data();
    void blockLengthField();
    void unknownWindow_data();
    void unknownWindow();

private:
    // Kept for the whole test case, so the folder named in XDG_RUNTIME_DIR exists for every row.
    QTemporaryDir m_runtime;
};

void TestWindowMessaging::initTestCase() {
    QVERIFY(m_runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
}

void TestWindowMessaging::blockLengthField_data() {
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<quint32>("blockSize");
    QTest::addColumn<quint32>("lengthField");
    QTest::addColumn<bool>("handled");
    struct Case {
        const char* name;
        quint32 blockSize;
        quint32 lengthField;
        bool handled;
    };
    // A block is accepted only when 4 + lengthField <= blockSize. A length of 12 fills 16 exactly,
    // and 13 needs 17. 4 + 0xFFFFFFFF wraps to 3 in 32-bit arithmetic, which would slip past a
    // check done in quint32. A 3-byte block cannot even hold the field.
    const Case cases[] = {
        {"fills the block", 16, 12, true},       {"shorter than the block", 16, 5, true},
        {"empty payload", 4, 0, true},           {"one byte past the end", 16, 13, false},
        {"wraps around", 16, 0xFFFFFFFF, false}, {"no room for the field", 3, 0, false},
    };
    // Every case becomes two rows, one for each backend, with the same inputs.
    for (const Case& c : cases) {
        QTest::addRow("sockets: %s", c.name) << Backend::Sockets << c.blockSize << c.lengthField << c.handled;
        QTest::addRow("fake: %s", c.name) << Backend::Fake << c.blockSize << c.lengthField << c.handled;
    }
}

void TestWindowMessaging::blockLengthField() {
    QFETCH(Backend, backend);
    QFETCH(quint32, blockSize);
    QFETCH(quint32, lengthField);
    QFETCH(bool, handled);
    const std::unique_ptr<WindowMessaging> messaging = make(backend);

    QByteArray payload;
    bool called = false;
    auto listener = messaging->listen(QStringLiteral("TBlockTest"), QStringLiteral("Block test"),
                                      [&](const WindowMessage& message) {
                                          called = true;
                                          payload = message.payload.toByteArray();
                                          // The handler answers 7 only when a block came, so a
                                          // result of 7 shows both that the block arrived and that
                                          // the handler's answer reached the sender.
                                          return qint64{message.hasBlock ? 7 : 0};
                                      });
    QVERIFY(listener.ok());
    const WindowHandle window = (*listener)->window();

    const BlockHandle block = messaging->createBlock(blockSize);
    QVERIFY(block != 0);
    quint32 size = 0;
    uchar* view = messaging->mapBlock(block, size);
    QVERIFY(view);
    QCOMPARE(size, blockSize);
    // Every byte is set to 'a' plus its offset, so a payload byte shows where it came from. With a
    // length of 5 the payload is offsets 4 to 8, "efghi".
    for (quint32 i = 0; i < size; ++i)
        view[i] = static_cast<uchar>('a' + i);
    // Blocks of fewer than four bytes get no length field and keep only the fill bytes.
    if (size >= 4)
        qToLittleEndian(lengthField, view);
    QVERIFY(messaging->unmapBlock(view));

    const auto answer = messaging->sendMessage(window, 0xC123, 1, block);
    // The block is closed right after the send, whatever the outcome, and closing must succeed for
    // both accepted and rejected blocks.
    QVERIFY(messaging->closeBlock(block));
    QCOMPARE(answer.ok(), handled);
    QCOMPARE(called, handled);
    if (handled) {
        QCOMPARE(*answer, qint64{7});
        QByteArray expected;
        // The expected payload is the lengthField bytes after the field. For "fills the block"
        // that is 12 bytes, from 'e' to 'p'.
        for (quint32 i = 4; i < 4 + lengthField; ++i)
            expected.append(static_cast<char>('a' + i));
        QCOMPARE(payload, expected);
    } else {
        // Both backends must give this same message for a bad block, and the handler must not have
        // run.
        QCOMPARE(answer.error().message, QStringLiteral("the window rejected the message"));
    }
}

void TestWindowMessaging::unknownWindow_data() {
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<WindowHandle>("window");
    // No window at all, and a handle that no window search gave out.
    for (const WindowHandle window : {WindowHandle{0}, WindowHandle{1}}) {
        QTest::addRow("sockets: window %u", window) << Backend::Sockets << window;
        QTest::addRow("fake: window %u", window) << Backend::Fake << window;
    }
}

// A window the backend does not know is refused before anything is sent, alike in both.
void TestWindowMessaging::unknownWindow() {
    QFETCH(Backend, backend);
    QFETCH(WindowHandle, window);
    const std::unique_ptr<WindowMessaging> messaging = make(backend);
    // Block handle 0 sends no block, so the refusal can depend only on the window.
    const auto answer = messaging->sendMessage(window, 0xC123, 1, BlockHandle{0});
    QVERIFY(!answer.ok());
    QCOMPARE(answer.error().code, kv::Error::Code::NotFound);
    QCOMPARE(answer.error().message, QStringLiteral("no such window"));
}

QTEST_GUILESS_MAIN(TestWindowMessaging)
#include "tst_windowmessaging.moc"
