// The file primitives that work in folders other users write into (the shared database
// folder, a user's journal folder), each against what another user may have put at its name
// beforehand: a symbolic link to a file someone else owns, a link to a name that does not
// exist yet, a second name of another's file, a FIFO. None of them writes through a link,
// makes its target, writes into another's file or waits on a FIFO.
#include "platform/AtomicFile.h"
#include "platform/FileLock.h"
#include "platform/FolderEntry.h"
#include "platform/ReplacedFile.h"
#include "tests/support/files/TestFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace kv;
using namespace kv::platform;
using namespace Qt::StringLiterals;
using kv::test::readFile;
using kv::test::writeFile;

namespace {

const QByteArray secret = "someone else's";

// What stands at the name before the primitive comes.
enum class Planted { LinkToFile, LinkToNothing, SecondName, Fifo };

// A folder with a victim file and, at `name`, what was planted.
struct Scene {
    explicit Scene(Planted planted, const QString& name = u"sessions.lck"_s)
        : at(dir.filePath(name)) {
        ready = writeFile(victim, secret);
        switch (planted) {
        case Planted::LinkToFile:
            ready = ready && QFile::link(victim, at);
            break;
        case Planted::LinkToNothing:
            ready = ready && QFile::link(absent, at);
            break;
        case Planted::SecondName:
            ready = ready && ::link(QFile::encodeName(victim).constData(), QFile::encodeName(at).constData()) == 0;
            break;
        case Planted::Fifo:
            ready = ready && ::mkfifo(QFile::encodeName(at).constData(), 0666) == 0;
            break;
        }
    }
    // The victim as it was, and nothing made where the dangling link points.
    bool untouched() const { return readFile(victim) == secret && !QFileInfo::exists(absent); }

    QTemporaryDir dir;
    const QString victim = dir.filePath(u"victim"_s);
    const QString absent = dir.filePath(u"made-through-the-link"_s);
    const QString at;
    bool ready = false;
};

// Runs the call on a thread of its own; a call that still waits after ten seconds (on a FIFO
// no writer opens) is let go by opening the FIFO's other end, and counts as hanging.
template <typename Call> bool returnsPromptly(const QString& fifo, Call call) {
    std::packaged_task<void()> task(std::move(call));
    std::future<void> done = task.get_future();
    std::thread worker(std::move(task));
    const bool prompt = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!prompt)
        ::close(::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    worker.join();
    return prompt;
}

} // namespace

class TestPlantedEntries final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lockRefusesWhatIsNoFileOfItsOwn_data() {
        QTest::addColumn<Planted>("planted");
        QTest::addColumn<bool>("waiting"); // lock() with a time-out rather than tryLock()
        QTest::addColumn<QString>("said");
        QTest::newRow("a link to another's file") << Planted::LinkToFile << false << u"a symbolic link, not followed"_s;
        QTest::newRow("a link to nothing") << Planted::LinkToNothing << false << u"a symbolic link, not followed"_s;
        QTest::newRow("a FIFO") << Planted::Fifo << false << u"not a regular file"_s;
        QTest::newRow("a link, waited for") << Planted::LinkToFile << true << u"a symbolic link, not followed"_s;
        QTest::newRow("a FIFO, waited for") << Planted::Fifo << true << u"not a regular file"_s;
    }
    void lockRefusesWhatIsNoFileOfItsOwn() {
        QFETCH(Planted, planted);
        QFETCH(bool, waiting);
        QFETCH(QString, said);
        Scene scene(planted);
        QVERIFY(scene.ready);

        std::optional<Result<FileLock>> taken;
        QVERIFY2(returnsPromptly(
                     scene.at, [&] { taken = waiting ? FileLock::lock(scene.at, 100) : FileLock::tryLock(scene.at); }),
                 "the lock waits for a writer of the FIFO");
        QVERIFY(taken && !taken->ok());
        QCOMPARE(taken->error().code, Error::Code::AccessDenied);
        QVERIFY2(taken->error().message.contains(said), qPrintable(taken->error().message));
        QVERIFY(scene.untouched());
    }

    // A file that must be new is made by this process at the name itself, never at the end
    // of a link: the empty files that hold the store's names, and the copy of a damaged hive.
    void newFileIsMadeAtTheNameItself_data() {
        QTest::addColumn<Planted>("planted");
        QTest::addColumn<bool>("withContent");
        QTest::newRow("empty, a link to another's file") << Planted::LinkToFile << false;
        QTest::newRow("empty, a link to nothing") << Planted::LinkToNothing << false;
        QTest::newRow("empty, a second name of another's file") << Planted::SecondName << false;
        QTest::newRow("with content, a link to another's file") << Planted::LinkToFile << true;
        QTest::newRow("with content, a link to nothing") << Planted::LinkToNothing << true;
        QTest::newRow("with content, a second name of another's file") << Planted::SecondName << true;
    }
    void newFileIsMadeAtTheNameItself() {
        QFETCH(Planted, planted);
        QFETCH(bool, withContent);
        Scene scene(planted);
        QVERIFY(scene.ready);

        if (withContent) {
            const Result<bool> made = platform::createNewFile(scene.at, "ours", 0644);
            QVERIFY(!made || !*made);
        } else {
            QVERIFY(!platform::createNewFile(scene.at).ok());
        }
        QVERIFY(scene.untouched());
        QCOMPARE(QFileInfo(scene.at).isSymLink(), planted != Planted::SecondName);
    }

    // A file replaced again and again (a journal) is written beside its name first: a link
    // planted at that temporary name is not written through.
    void replacedFileWritesNotThroughALink_data() {
        QTest::addColumn<Planted>("planted");
        QTest::newRow("a link to another's file") << Planted::LinkToFile;
        QTest::newRow("a link to nothing") << Planted::LinkToNothing;
    }
    void replacedFileWritesNotThroughALink() {
        QFETCH(Planted, planted);
        const QString temporary = u".running-block.tmp-"_s + QString::number(QCoreApplication::applicationPid());
        Scene scene(planted, temporary);
        QVERIFY(scene.ready);
        const ReplacedFile journal(scene.dir.filePath(u"running-block"_s));

        (void)journal.replace("the running block", ReplacedFile::Durability::Cached);
        QVERIFY(scene.untouched());
    }
};

QTEST_GUILESS_MAIN(TestPlantedEntries)
#include "tst_plantedentries.moc"
