/*
 * Tests the shared-memory hand-over that sends a stream to a window of another process. It runs
 * first over FakeWindowMessaging, which counts open blocks and views, then over
 * SocketWindowMessaging with real receiver processes under a private XDG_RUNTIME_DIR.
 * FindTargetWindow fills the process id and window handle that SendSharedStream then uses, and the
 * block calls are also checked on their own. Receiver starts the receiving program and parses its
 * output. openDescriptors shows that a send leaves no descriptor open.
 */
#include "components/BlockHandOver.h"
#include "components/alert/TSendalertinfo.h"
#include "platform/Platform.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeWindowMessaging.h"
#include "platform/linux/SocketWindowMessaging.h"
#include "platform/linux/SpawnProgramStarter.h"

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using kv::platform::ProcessId;
using kv::platform::WindowHandle;

namespace {

// The descriptors this process holds, with what they point to.
QStringList openDescriptors() {
    // Each entry reads "fd -> target", so a descriptor number reused for another file still shows
    // as a difference.
    QStringList open;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System))
        open << fd + QStringLiteral(" -> ") + QFile::symLinkTarget(fds.filePath(fd));
    // The listing's own descriptor comes and goes with it.
    open.removeIf([](const QString& entry) { return entry.contains(QLatin1String("/proc/")); });
    // Sorting makes two listings comparable regardless of directory order.
    open.sort();
    return open;
}

// The stand-in message centre as a child process; reads what it prints.
class Receiver final {
public:
    explicit Receiver(const QString& title, const QStringList& options = {}) {
        // KV_MC_RECEIVER is a string macro naming the receiving program. The title is its first
        // argument and any options follow.
        m_process.setProgram(QStringLiteral(KV_MC_RECEIVER));
        m_process.setArguments(QStringList{title} + options);
        // The child inherits this process's environment, including the XDG_RUNTIME_DIR set in
        // initTestCase, so it listens in the same folder.
        m_process.start();
    }
    // Standard input is closed first so a receiver waiting on it can notice. kill then ends the
    // process in any case, waiting up to five seconds.
    ~Receiver() {
        m_process.closeWriteChannel();
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

    ProcessId waitReady() {
        const QString line = readLine();
        // The receiver announces itself as "ready <pid>". Any other line, or a timeout, gives 0,
        // which the tests treat as failure.
        return line.startsWith(QLatin1String("ready ")) ? line.mid(6).toUInt() : 0;
    }
    // The next message's lines as name=value, up to its "end".
    QMap<QString, QString> nextMessage() {
        QMap<QString, QString> values;
        // A null line from a timeout also ends the loop, so a missing message yields a partial or
        // empty map instead of blocking.
        for (QString line = readLine(); !line.isNull() && line != QLatin1String("end"); line = readLine()) {
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            // A line without '=' becomes a key with an empty value, which is how markers such as
            // "message 1" are stored.
            values.insert(equals < 0 ? line : line.left(equals), equals < 0 ? QString() : line.mid(equals + 1));
        }
        return values;
    }
    void kill() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    void closeInput() { m_process.closeWriteChannel(); }

private:
    QString readLine() {
        // Waits in rounds of 10 seconds until a whole line is buffered. A round with no data
        // returns a null QString.
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(10000))
                return {};
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    QProcess m_process;
};

QString sha256(const QByteArray& bytes) {
    // The hex digest is compared with the digest the receiver prints for the bytes it got.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

class TestShared final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    // The unit over the fake: what is created, sent and released.
    void nullStreamCreatesNoBlock();
    void zeroLengthStreamStillArrives();
    void endedTargetGetsNothing();
    void blockLivesForOneSendOnly();
    void noWindowLeavesProcessIdAlone();

    // Real programs over the session's sockets.
    void windowSearch_data();
    void windowSearch();
    void handOverToAnotherProgram();
    void zeroLengthToAnotherProgram();
    void goneReceiverGetsNoBlockAndNoMessage();
    void hangingReceiverEndsTheWait();
    void windowOfTheSendingProcess();
    void alertReachesTheMessageCentre();

private:
    QTemporaryDir m_runtime;
    // One socket messaging object, shared by every test that needs no timeout of its own.
    std::unique_ptr<kv::platform::SocketWindowMessaging> m_sockets;
};

void TestShared::initTestCase() {
    QVERIFY(m_runtime.isValid());
    // A session folder of our own, which the receivers started below inherit.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    // It is created after the variable is set, so its socket folder lies inside the temporary
    // directory.
    m_sockets = std::make_unique<kv::platform::SocketWindowMessaging>();
    // The share message must get a registered number, at or above 0xC000.
    QVERIFY(kv::RegisterShareMessage(*m_sockets) >= 0xC000);
}

void TestShared::nullStreamCreatesNoBlock() {
    kv::fake::FakeWindowMessaging fake;
    const WindowHandle window = fake.addForeignWindow(QStringLiteral("TApplication"), QStringLiteral("MC"), 77);
    // A null stream is refused before any block is created or any message sent.
    kv::SendSharedStream(fake, nullptr, 77, window, kv::SHARE_USE_DEFAULT);
    QVERIFY(fake.sentMessages().isEmpty());
    QCOMPARE(fake.openBlocks(), 0);
}

void TestShared::zeroLengthStreamStillArrives() {
    kv::fake::FakeWindowMessaging fake;
    QByteArray block;
    const WindowHandle window = fake.addForeignWindow(QStringLiteral("TApplication"), QStringLiteral("MC"), 77,
                                                      [&](const kv::platform::WindowMessage& m) {
                                                          block = QByteArray(m.payload.data(), m.payload.size());
                                                          return qint64{0};
                                                      });
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    // An empty, open stream still produces one message with a block, so the receiver learns that
    // nothing was shared.
    kv::SendSharedStream(fake, &empty, 77, window, kv::SHARE_OWN_SETTINGS);
    QCOMPARE(fake.sentMessages().size(), 1);
    QVERIFY(fake.sentMessages().first().hasBlock);
    QCOMPARE(fake.sentMessages().first().payload, QByteArray());
    QCOMPARE(fake.sentMessages().first().wParam, kv::SHARE_OWN_SETTINGS);
    // After the send, both the block and any view of it are gone.
    QCOMPARE(fake.openBlocks(), 0);
    QCOMPARE(fake.openViews(), 0);
}

void TestShared::endedTargetGetsNothing() {
    kv::fake::FakeWindowMessaging fake;
    fake.addForeignWindow(QStringLiteral("TApplication"), QStringLiteral("MC"), 77);
    ProcessId pid = 0;
    WindowHandle window = 0;
    // The title is matched without regard to case, "mc" against "MC".
    kv::FindTargetWindow(fake, QStringLiteral("TApplication"), QStringLiteral("mc"), pid, window);
    QCOMPARE(pid, ProcessId{77});
    // The target ends between the search and the send.
    fake.endProcess(77);
    QBuffer stream;
    stream.setData("alert");
    stream.open(QIODevice::ReadOnly);
    kv::SendSharedStream(fake, &stream, pid, window, kv::SHARE_USE_DEFAULT);
    QVERIFY(fake.sentMessages().isEmpty());
    QCOMPARE(fake.openBlocks(), 0);
    // No block can be made for a process that no longer exists.
    QCOMPARE(kv::CreateSharedBlock(fake, "x", 1, 77), kv::BlockHandle{0});
}

// A block made for another process is mapped here only through a duplicate, and once
// released it exists nowhere.
void TestShared::blockLivesForOneSendOnly() {
    kv::fake::FakeWindowMessaging fake;
    fake.addForeignWindow(QStringLiteral("TApplication"), QStringLiteral("MC"), 77);
    const QByteArray payload("payload");
    // The block is created for process 77, not for the caller.
    const kv::BlockHandle block = kv::CreateSharedBlock(fake, payload.constData(), 7, 77);
    QVERIFY(block != 0);
    QCOMPARE(fake.openBlocks(), 1);
    // The handle is only valid in the target process, so mapping it for this process fails.
    QVERIFY(kv::MapSharedBlock(fake, block, fake.currentProcessId()) == nullptr); // not valid here
    uchar* view = kv::MapSharedBlock(fake, block, 77);
    QVERIFY(view);
    // The view begins after a 4-byte length, here 7 in little-endian order, which is followed by
    // the payload bytes.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(view - 4), 11), QByteArray("\x07\0\0\0payload", 11));
    QCOMPARE(fake.openBlocks(), 1);
    // Unmapping comes first. The release then frees the only block and leaves no view behind.
    QVERIFY(kv::UnmapSharedBlock(fake, view));
    QVERIFY(kv::ReleaseSharedBlock(fake, block, 77));
    QCOMPARE(fake.openBlocks(), 0);
    QCOMPARE(fake.openViews(), 0);
    // A second release of the same handle fails, because the block no longer exists.
    QVERIFY(!kv::ReleaseSharedBlock(fake, block, 77));
}

void TestShared::noWindowLeavesProcessIdAlone() {
    ProcessId pid = 1234;
    WindowHandle window = 99;
    // Nobody listens under that title, so window is set to 0 while pid keeps its earlier value.
    kv::FindTargetWindow(*m_sockets, QStringLiteral("TApplication"), QStringLiteral("nobody listens"), pid, window);
    QCOMPARE(window, WindowHandle{0});
    QCOMPARE(pid, ProcessId{1234});
}

void TestShared::windowSearch_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("searched");
    QTest::newRow("other case") << QStringLiteral("PellvarMessageCenter") << QStringLiteral("pellvarmessagecenter");
    QTest::newRow("path in the title") << QStringLiteral("../../Grüße/..") << QStringLiteral("../../GRÜßE/..");
    QTest::newRow("long title") << QString(300, QLatin1Char('x')) + QStringLiteral("/Ende")
                                << QString(300, QLatin1Char('X')) + QStringLiteral("/ende");
}

// Titles are free text: any of them is found, in any case, and none leaves the folder.
void TestShared::windowSearch() {
    QFETCH(QString, title);
    QFETCH(QString, searched);

    // The handler ignores messages; only the listener's registration matters here.
    auto listener = m_sockets->listen(QStringLiteral("TApplication"), title, [](const auto&) { return qint64{0}; });
    QVERIFY(listener.ok());
    ProcessId pid = 0;
    WindowHandle window = 0;
    // Class and title both match without regard to case, including non-ASCII letters and titles
    // over 300 characters.
    kv::FindTargetWindow(*m_sockets, QStringLiteral("tapplication"), searched, pid, window);
    QCOMPARE(window, (*listener)->window());
    QCOMPARE(pid, ProcessId(QCoreApplication::applicationPid()));
    // One extra character makes the search fail, so there is no prefix matching.
    kv::FindTargetWindow(*m_sockets, QStringLiteral("TApplication"), searched + QLatin1Char('!'), pid, window);
    QCOMPARE(window, WindowHandle{0});
    // Even a title made of ".." parts creates nothing outside the kv-windows folder.
    QCOMPARE(QDir(m_runtime.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("kv-windows")});
    // Dropping the listener removes its socket, and only the "messages" entry may remain.
    listener->reset();
    QStringList left = QDir(m_runtime.filePath(QStringLiteral("kv-windows"))).entryList(QDir::System | QDir::Files);
    left.removeAll(QStringLiteral("messages"));
    QCOMPARE(left, QStringList());
}

void TestShared::handOverToAnotherProgram() {
    Receiver receiver(QStringLiteral("Hand-over MC"));
    const ProcessId receiverPid = receiver.waitReady();
    QVERIFY(receiverPid != 0);
    ProcessId pid = 0;
    WindowHandle window = 0;
    kv::FindTargetWindow(*m_sockets, QStringLiteral("TApplication"), QStringLiteral("HAND-OVER mc"), pid, window);
    QVERIFY(window != 0);
    QCOMPARE(pid, receiverPid);

    // Over 3 MiB of seeded random bytes, so the digest proves the whole payload arrived in order
    // and each run sends the same data.
    QByteArray payload(3 * 1024 * 1024 + 5, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& c : payload)
        c = static_cast<char>(generator.bounded(256));
    QBuffer stream(&payload);
    stream.open(QIODevice::ReadOnly);
    stream.seek(1000); // the whole stream goes, wherever it stands
    // The listings around the send show that the shared memory's descriptor, a memfd, is closed
    // again afterwards.
    const QStringList before = openDescriptors();
    kv::SendSharedStream(*m_sockets, &stream, pid, window, kv::SHARE_USE_DEFAULT);
    const QStringList after = openDescriptors();

    const QMap<QString, QString> message = receiver.nextMessage();
    QCOMPARE(message.value(QStringLiteral("msg")), QStringLiteral("SHARE_MESSAGE"));
    // SHARE_USE_DEFAULT arrives as 2.
    QCOMPARE(message.value(QStringLiteral("wParam")), QStringLiteral("2"));
    QCOMPARE(message.value(QStringLiteral("sender")), QString::number(QCoreApplication::applicationPid()));
    QCOMPARE(message.value(QStringLiteral("length")), QString::number(payload.size()));
    QCOMPARE(message.value(QStringLiteral("sha256")), sha256(payload));
    QCOMPARE(after, before);
    QVERIFY(!after.join(QLatin1Char('\n')).contains(QLatin1String("memfd:")));
}

void TestShared::zeroLengthToAnotherProgram() {
    Receiver receiver(QStringLiteral("Empty MC"));
    QVERIFY(receiver.waitReady() != 0);
    ProcessId pid = 0;
    WindowHandle window = 0;
    kv::FindTargetWindow(*m_sockets, QStringLiteral("TApplication"), QStringLiteral("Empty MC"), pid, window);
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    kv::SendSharedStream(*m_sockets, &empty, pid, window, kv::SHARE_OWN_SETTINGS);
    const QMap<QString, QString> message = receiver.nextMessage();
    QCOMPARE(message.value(QStringLiteral("length")), QStringLiteral("0"));
    // SHARE_OWN_SETTINGS arrives as 1.
    QCOMPARE(message.value(QStringLiteral("wParam")), QStringLiteral("1"));
}

// A receiver that ended after it was found gets no block; its successor under the same
// title hears nothing until it is sent to itself, and the dead one's socket is cleaned up.
void TestShared::goneReceiverGetsNoBlockAndNoMessage() {
    const QString title = QStringLiteral("Vanishing MC");
    ProcessId pid = 0;
    WindowHandle window = 0;
    {
        Receiver first(title);
        QVERIFY(first.waitReady() != 0);
        kv::FindTargetWindow(*m_sockets, QStringLiteral("TApplication"), title, pid, window);
        QVERIFY(window != 0);
        // The first receiver is killed while its pid and window are still held in pid and window.
        first.kill();
    }
    const QDir sockets(m_runtime.filePath(QStringLiteral("kv-windows")));
    // A killed receiver cannot remove its own socket file, so one file for the title remains.
    QCOMPARE(sockets.entryList(QDir::System).filter(QStringLiteral("vanishing")).size(), 1); // left behind

    Receiver second(title);
    const ProcessId secondPid = second.waitReady();
    QVERIFY(secondPid != 0);
    QBuffer stream;
    stream.setData("lost");
    stream.open(QIODevice::ReadOnly);
    const QStringList before = openDescriptors();
    // A send to the stale pid and window must reach neither process and must leave no descriptor
    // open.
    kv::SendSharedStream(*m_sockets, &stream, pid, window, kv::SHARE_USE_DEFAULT);
    QCOMPARE(openDescriptors(), before);
    // The dead process gets no block, whatever the source data.
    QCOMPARE(kv::CreateSharedBlock(*m_sockets, nullptr, 4, pid), kv::BlockHandle{0});

    ProcessId newPid = 0;
    WindowHandle newWindow = 0;
    kv::FindTargetWindow(*m_sockets, QStringLiteral("TApplication"), title, newPid, newWindow);
    QCOMPARE(newPid, secondPid);
    // The successor gets a new window handle under the same title.
    QVERIFY(newWindow != window);
    // Its socket took the place of the dead one's, so there is still one file for the title.
    QCOMPARE(sockets.entryList(QDir::System).filter(QStringLiteral("vanishing")).size(), 1);
    QBuffer marker;
    marker.setData("marker");
    marker.open(QIODevice::ReadOnly);
    kv::SendSharedStream(*m_sockets, &marker, newPid, newWindow, kv::SHARE_USE_DEFAULT);
    const QMap<QString, QString> message = second.nextMessage();
    QCOMPARE(message.value(QStringLiteral("message 1")), QString());
    // The marker is tagged as the second receiver's first message, so the earlier send never
    // reached it.
    QVERIFY(message.contains(QStringLiteral("message 1")));
    QCOMPARE(message.value(QStringLiteral("sha256")), sha256("marker"));
}

// A receiver that takes the message and never answers holds the sender for the bound
// only, and the block is released all the same.
void TestShared::hangingReceiverEndsTheWait() {
    Receiver receiver(QStringLiteral("Hanging MC"), {QStringLiteral("--stall")});
    QVERIFY(receiver.waitReady() != 0);
    // A bound of 200, far shorter than the default, lets the stall end the wait quickly.
    kv::platform::SocketWindowMessaging impatient(200);
    ProcessId pid = 0;
    WindowHandle window = 0;
    kv::FindTargetWindow(impatient, QStringLiteral("TApplication"), QStringLiteral("Hanging MC"), pid, window);
    QBuffer stream;
    stream.setData("waiting");
    stream.open(QIODevice::ReadOnly);
    const QStringList before = openDescriptors();
    kv::SendSharedStream(impatient, &stream, pid, window, kv::SHARE_USE_DEFAULT);
    // A wait ended by the bound still releases every descriptor of the send.
    QCOMPARE(openDescriptors(), before);
    // The stalled receiver did get the whole message.
    QCOMPARE(receiver.nextMessage().value(QStringLiteral("sha256")), sha256("waiting"));
    receiver.closeInput();
}

// A window of the sending program itself gets the message at once, on the sender's thread.
void TestShared::windowOfTheSendingProcess() {
    QByteArray got;
    quint64 wParam = 0;
    auto listener = m_sockets->listen(QStringLiteral("TApplication"), QStringLiteral("Own MC"),
                                      [&](const kv::platform::WindowMessage& m) {
                                          got = m.payload.toByteArray();
                                          wParam = m.wParam;
                                          return qint64{0};
                                      });
    QVERIFY(listener.ok());
    ProcessId pid = 0;
    WindowHandle window = 0;
    kv::FindTargetWindow(*m_sockets, QStringLiteral("TApplication"), QStringLiteral("own mc"), pid, window);
    QCOMPARE(pid, ProcessId(QCoreApplication::applicationPid()));
    QBuffer stream;
    stream.setData("to myself");
    stream.open(QIODevice::ReadOnly);
    const QStringList before = openDescriptors();
    kv::SendSharedStream(*m_sockets, &stream, pid, window, kv::SHARE_OWN_SETTINGS);
    // The handler ran inside SendSharedStream, because the result is there without any event-loop
    // spin.
    QCOMPARE(got, QByteArray("to myself"));
    QCOMPARE(wParam, kv::SHARE_OWN_SETTINGS);
    // A send to this process's own window also leaves no descriptor open.
    QCOMPARE(openDescriptors(), before);
}

void TestShared::alertReachesTheMessageCentre() {
    Receiver receiver(QStringLiteral("SolwenMC"));
    QVERIFY(receiver.waitReady() != 0);
    kv::platform::Platform platform;
    // The alert finds the receiver through the platform's socket messaging, and setPrograms gives
    // the platform a program starter too.
    platform.setWindowMessaging(std::make_unique<kv::platform::SocketWindowMessaging>());
    platform.setPrograms(std::make_unique<kv::platform::SpawnProgramStarter>());
    kv::TSendalertinfo alertInfo(platform);
    alertInfo.setObjectName(QStringLiteral("alertInfo"));
    // This lower-case server name reaches the receiver only because the window search ignores
    // case.
    alertInfo.setServername(QStringLiteral("solwenmc"));
    alertInfo.setUsedefault(false);
    alertInfo.setHeader(QStringLiteral("kvliveupdate"));
    alertInfo.setMessageText({QString(), QStringLiteral("Neue Updates verfügbar")});
    // Send reports success and leaves alerts() empty.
    QVERIFY(alertInfo.Send());
    QVERIFY(alertInfo.alerts().isEmpty());

    const QMap<QString, QString> message = receiver.nextMessage();
    // With Usedefault false the message goes out with wParam 1, the value SHARE_OWN_SETTINGS
    // arrives as.
    QCOMPARE(message.value(QStringLiteral("wParam")), QStringLiteral("1"));
    QCOMPARE(message.value(QStringLiteral("class")), QStringLiteral("TSendalertinfo"));
    QCOMPARE(message.value(QStringLiteral("name")), QStringLiteral("alertInfo"));
    QCOMPARE(message.value(QStringLiteral("usedefault")), QStringLiteral("False"));
    QCOMPARE(message.value(QStringLiteral("Header")), QStringLiteral("kvliveupdate"));
    // Both lines are counted, the empty first one included.
    QCOMPARE(message.value(QStringLiteral("MessageText.Strings.Count")), QStringLiteral("2"));
    QCOMPARE(message.value(QStringLiteral("MessageText.Strings[1]")), QStringLiteral("Neue Updates verfügbar"));
    // The colour was never set, so this is the value the alert sends when left alone.
    QCOMPARE(message.value(QStringLiteral("color")), QStringLiteral("mclsilver"));
    QCOMPARE(message.value(QStringLiteral("Servername")), QStringLiteral("solwenmc"));
    // The serialised message carries no useLink field in this setup.
    QVERIFY(!message.contains(QStringLiteral("useLink")));
}

QTEST_MAIN(TestShared)
#include "tst_shared.moc"
