// The running block's journal lies in a folder that another user could write into (a home
// shared by mistake): what stands at its name is read only when it is a file of its own kind
// and size, never through a link to someone else's journal.
#include "counter_app/core/store/RunningBlockJournal.h"
#include "tests/support/files/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;
using namespace Qt::StringLiterals;

namespace {

SessionBlock running() {
    SessionBlock block;
    block.id = 7;
    block.sessionId = 7;
    block.start = QDateTime(QDate(2026, 12, 17), QTime(12, 0));
    block.end = block.start.addSecs(600);
    block.inBytes = 1000;
    block.outBytes = 500;
    return block;
}

} // namespace

class TestRunningBlockJournal final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void onlyAJournalOfItsOwnIsRead_data() {
        QTest::addColumn<QString>("found");
        QTest::addColumn<int>("error"); // an Error::Code; -1: the block is read
        QTest::newRow("the journal") << u"journal"_s << -1;
        QTest::newRow("a link to another's journal") << u"link"_s << int(Error::Code::AccessDenied);
        QTest::newRow("a journal padded past its bound") << u"padded"_s << int(Error::Code::BadFormat);
    }
    void onlyAJournalOfItsOwnIsRead() {
        QFETCH(QString, found);
        QFETCH(int, error);
        QTemporaryDir dir;
        const RunningBlockJournal theirs(dir.filePath(u"theirs/running-block"_s));
        QVERIFY(theirs.write(running()));
        const RunningBlockJournal journal(dir.filePath(u"running-block"_s));
        if (found == u"link"_s) {
            QVERIFY(QFile::link(theirs.path(), journal.path()));
        } else {
            QVERIFY(journal.write(running()));
            if (found == u"padded"_s)
                QVERIFY(
                    kv::test::writeFile(journal.path(), kv::test::readFile(journal.path()) + QByteArray(4096, '\n')));
        }

        const Result<std::optional<SessionBlock>> read = journal.read();
        if (error < 0) {
            QVERIFY(read && *read);
            QCOMPARE((*read)->inBytes, 1000);
            return;
        }
        QVERIFY(!read.ok());
        QCOMPARE(int(read.error().code), error);
    }
};

QTEST_GUILESS_MAIN(TestRunningBlockJournal)
#include "tst_runningblockjournal.moc"
