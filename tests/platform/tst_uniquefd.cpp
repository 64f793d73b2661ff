#include "platform/UniqueFd.h"

#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <fcntl.h>

using kv::platform::UniqueFd;

namespace {

int openNull() {
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

bool isOpen(int fd) {
    return fd >= 0 && QFileInfo::exists(QStringLiteral("/proc/self/fd/%1").arg(fd));
}

enum class Step { Destroy, MoveConstruct, MoveAssign, Release, ResetToAnother };

} // namespace

class TestUniqueFd final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ownership_data();
    void ownership();
    void resetReportsAFailedClose();
    void destructionKeepsErrno();
};

void TestUniqueFd::ownership_data() {
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("stillOpen");
    QTest::newRow("destroyed") << Step::Destroy << false;
    QTest::newRow("moved into a new owner") << Step::MoveConstruct << true;
    QTest::newRow("moved over an owner") << Step::MoveAssign << true;
    QTest::newRow("released") << Step::Release << true;
    QTest::newRow("replaced") << Step::ResetToAnother << false;
}

// Whatever happens to the owner, the descriptor is closed exactly once: by whoever owns it
// last, and never by one it has been handed on from.
void TestUniqueFd::ownership() {
    QFETCH(Step, step);
    QFETCH(bool, stillOpen);
    UniqueFd survivor;
    int released = -1;
    int fd = -1;
    {
        UniqueFd owner(openNull());
        fd = owner.get();
        QVERIFY(isOpen(fd));
        switch (step) {
        case Step::Destroy:
            break;
        case Step::MoveConstruct: {
            UniqueFd next(std::move(owner));
            survivor = std::move(next);
            QVERIFY(!owner.valid());
            break;
        }
        case Step::MoveAssign: {
            survivor = UniqueFd(openNull());
            const int overwritten = survivor.get();
            survivor = std::move(owner);
            QVERIFY(!isOpen(overwritten));
            break;
        }
        case Step::Release:
            released = owner.release();
            QCOMPARE(released, fd);
            QVERIFY(!owner.valid());
            break;
        case Step::ResetToAnother:
            // The new one is opened while the old one is still open, so their numbers differ.
            QVERIFY(owner.reset(openNull()));
            QVERIFY(isOpen(owner.get()));
            survivor = std::move(owner);
            break;
        }
    }
    QCOMPARE(isOpen(fd), stillOpen);
    const UniqueFd adopted(released);
}

void TestUniqueFd::resetReportsAFailedClose() {
    UniqueFd none;
    QVERIFY(none.reset());
    // A number far above anything this process has open: closing it fails.
    UniqueFd bogus(1 << 20);
    QVERIFY(!bogus.reset());
    QCOMPARE(errno, EBADF);
    QVERIFY(!bogus.valid());
}

// A caller reports why a call failed after its descriptors went out of scope.
void TestUniqueFd::destructionKeepsErrno() {
    {
        UniqueFd bogus(1 << 20);
        errno = ENOENT;
    }
    QCOMPARE(errno, ENOENT);
}

QTEST_GUILESS_MAIN(TestUniqueFd)
#include "tst_uniquefd.moc"
