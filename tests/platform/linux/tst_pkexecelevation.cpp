// The pkexec backend of the administrator rights against a stand-in for pkexec that answers
// as the real one does: the program's own exit code once authorised, 126 when the request
// was dismissed, 127 when it was refused or no authority answered; waited for, or started
// and left to run by itself.
#include "platform/linux/PkexecElevation.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;
using namespace Qt::StringLiterals;
using Availability = platform::Elevation::Availability;

namespace {
// A stand-in for pkexec: the shell script's lines, run with the program and its arguments.
bool writeStandIn(const QString& path, const QByteArray& body) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return false;
    script.write("#!/bin/sh\n" + body);
    script.close();
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A stand-in in a folder of its own that writes the arguments it is given, one a line, to a
// file beside it, then runs the rest of its lines.
struct RecordingStandIn {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"pkexec"_s);
    const QString record = dir.filePath(u"arguments"_s);

    bool write(const QByteArray& then) const {
        return writeStandIn(path, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + QFile::encodeName(record) +
                                      "'\n" + then);
    }
    // What it was given; null when it never ran.
    QByteArray recorded() const {
        QFile file(record);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};
} // namespace

class TestPkexecElevation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answers_data();
    void answers();
    void startedRunTellsItsEnd_data();
    void startedRunTellsItsEnd();
    void startedRunGoesOnByItself();
    void privateSystemRoot_data();
    void privateSystemRoot();
    void missingPkexec();
    void requestingUser_data();
    void requestingUser();
};

void TestPkexecElevation::answers_data() {
    QTest::addColumn<int>("pkexecExit");
    QTest::addColumn<QByteArray>("said");
    QTest::addColumn<int>("exitCode"); // -1: an error
    QTest::addColumn<int>("errorCode");
    QTest::newRow("ran, 0") << 0 << QByteArray() << 0 << 0;
    QTest::newRow("ran, uninstallable") << 1 << QByteArray() << 1 << 0;
    QTest::newRow("dismissed") << 126 << QByteArray("Error executing command as another user: Request dismissed") << -1
                               << int(Error::Code::AccessDenied);
    QTest::newRow("no authority") << 127 << QByteArray("Error getting authority: Could not connect") << -1
                                  << int(Error::Code::AccessDenied);
}

void TestPkexecElevation::answers() {
    QFETCH(int, pkexecExit);
    QFETCH(QByteArray, said);
    QFETCH(int, exitCode);
    QFETCH(int, errorCode);
    const RecordingStandIn standIn;
    QVERIFY(standIn.write("printf '%s' '" + said + "' >&2\nexit " + QByteArray::number(pkexecExit) + "\n"));

    qunsetenv("KV_SYSROOT");
    platform::PkexecElevation elevation(standIn.path);
    const Result<int> result = elevation.runElevated(u"/opt/tervane/kvupdate/kvupdate"_s, {u"/tray"_s, u"two words"_s});
    // The program and its arguments arrive one by one, blanks and all.
    QCOMPARE(standIn.recorded(), QByteArray("/opt/tervane/kvupdate/kvupdate\n/tray\ntwo words\n"));
    if (exitCode >= 0) {
        QVERIFY(result.ok());
        QCOMPARE(*result, exitCode);
    } else {
        QVERIFY(!result.ok());
        QCOMPARE(int(result.error().code), errorCode);
        QCOMPARE(result.error().message, QString::fromLatin1(said));
    }
}

void TestPkexecElevation::startedRunTellsItsEnd_data() {
    QTest::addColumn<int>("pkexecExit");
    QTest::addColumn<int>("exitCode"); // -1: refused
    QTest::newRow("ran, 3") << 3 << 3;
    QTest::newRow("dismissed") << 126 << -1;
    QTest::newRow("refused") << 127 << -1;
}

void TestPkexecElevation::startedRunTellsItsEnd() {
    QFETCH(int, pkexecExit);
    QFETCH(int, exitCode);
    const RecordingStandIn standIn;
    QVERIFY(standIn.write("exit " + QByteArray::number(pkexecExit) + "\n"));
    qunsetenv("KV_SYSROOT");
    platform::PkexecElevation elevation(standIn.path);
    Result<std::unique_ptr<platform::ElevatedRun>> started =
        elevation.startElevated(u"/opt/tervane/kvupdate/kvupdate"_s, {u"/fromtray"_s, u"two words"_s});
    QVERIFY(started.ok());
    platform::ElevatedRun& run = **started;
    QSignalSpy ended(&run, &platform::ElevatedRun::ended);
    QVERIFY(ended.wait(10000));
    QCOMPARE(ended.size(), 1);
    QVERIFY(run.result());
    const Result<int>& result = *run.result();
    if (exitCode >= 0) {
        QVERIFY(result.ok());
        QCOMPARE(*result, exitCode);
    } else {
        QCOMPARE(result.error().code, Error::Code::AccessDenied);
    }
    QCOMPARE(standIn.recorded(), QByteArray("/opt/tervane/kvupdate/kvupdate\n/fromtray\ntwo words\n"));
}

// The program runs as root: letting go of the run must not end it, nor leave it without
// the error output it writes to.
void TestPkexecElevation::startedRunGoesOnByItself() {
    QTemporaryDir dir;
    const QString standIn = dir.filePath(u"pkexec"_s);
    const QString done = dir.filePath(u"done"_s);
    QVERIFY(writeStandIn(standIn, "sleep 0.5\necho 'still writing' >&2\ntouch '" + QFile::encodeName(done) + "'\n"));
    qunsetenv("KV_SYSROOT");
    platform::PkexecElevation elevation(standIn);
    {
        Result<std::unique_ptr<platform::ElevatedRun>> started = elevation.startElevated(u"/bin/true"_s, {});
        QVERIFY(started.ok());
        QVERIFY(!(*started)->result());
    }
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(done), 10000);
}

// On a private tree only the tree's own pkexec may run anything: the system's would hand the
// run a fresh environment, and so the real system. The tree's answers for the tree itself,
// without the system bus's polkit.
void TestPkexecElevation::privateSystemRoot_data() {
    QTest::addColumn<QString>("standIn"); // below the temporary folder; the tree is sys/
    QTest::addColumn<bool>("runs");
    QTest::newRow("a pkexec outside the tree") << u"pkexec"_s << false;
    QTest::newRow("the tree's own pkexec") << u"sys/usr/bin/pkexec"_s << true;
}

void TestPkexecElevation::privateSystemRoot() {
    QFETCH(QString, standIn);
    QFETCH(bool, runs);
    QTemporaryDir dir;
    const QString marker = dir.filePath(u"ran"_s);
    QVERIFY(writeStandIn(dir.filePath(standIn), "touch '" + QFile::encodeName(marker) + "'\n"));
    qputenv("KV_SYSROOT", QFile::encodeName(dir.filePath(u"sys"_s)));
    platform::PkexecElevation elevation(dir.filePath(standIn));
    const Availability availability = elevation.availability();
    const Result<int> waited = elevation.runElevated(u"/bin/true"_s, {});
    const Result<std::unique_ptr<platform::ElevatedRun>> started = elevation.startElevated(u"/bin/true"_s, {});
    const bool treesOwnByDefault = platform::PkexecElevation().availability() == Availability::Available;
    qunsetenv("KV_SYSROOT");
    QCOMPARE(waited.ok(), runs);
    QCOMPARE(started.ok(), runs);
    QCOMPARE(QFile::exists(marker), runs);
    QCOMPARE(treesOwnByDefault, runs);
    if (runs)
        QCOMPARE(availability, Availability::Available);
}

void TestPkexecElevation::missingPkexec() {
    platform::PkexecElevation elevation(u"/nonexistent/pkexec"_s);
    QCOMPARE(elevation.availability(), platform::Elevation::Availability::NoPkexec);
    const Result<int> result = elevation.runElevated(u"/bin/true"_s, {});
    QVERIFY(!result.ok());
    QCOMPARE(result.error().code, Error::Code::NotFound);
}

// Only root started by pkexec acts for a user; the variable alone proves nothing. Every case
// runs on every machine, whoever runs the test.
void TestPkexecElevation::requestingUser_data() {
    QTest::addColumn<uint>("realUser");
    QTest::addColumn<uint>("effectiveUser");
    QTest::addColumn<QByteArray>("pkexecUid"); // null: not set
    QTest::addColumn<int>("requesting");       // -1: none
    QTest::addColumn<bool>("administrator");
    QTest::newRow("root started by pkexec") << 0u << 0u << QByteArray("1000") << 1000 << true;
    QTest::newRow("root started by pkexec for root") << 0u << 0u << QByteArray("0") << 0 << true;
    QTest::newRow("root started by the administrator") << 0u << 0u << QByteArray() << -1 << true;
    QTest::newRow("root, the variable no number") << 0u << 0u << QByteArray("1000x") << -1 << true;
    QTest::newRow("ordinary user who set the variable") << 1000u << 1000u << QByteArray("0") << -1 << false;
    QTest::newRow("set-user-ID root") << 1000u << 0u << QByteArray("1000") << -1 << true;
    QTest::newRow("root who gave up his effective user") << 0u << 1000u << QByteArray("1000") << -1 << false;
}

void TestPkexecElevation::requestingUser() {
    QFETCH(uint, realUser);
    QFETCH(uint, effectiveUser);
    QFETCH(QByteArray, pkexecUid);
    QFETCH(int, requesting);
    QFETCH(bool, administrator);
    platform::PkexecElevation elevation(u"/usr/bin/pkexec"_s, [=] {
        return platform::PkexecElevation::ProcessUsers{realUser, effectiveUser};
    });
    if (pkexecUid.isNull())
        qunsetenv("PKEXEC_UID");
    else
        qputenv("PKEXEC_UID", pkexecUid);
    const std::optional<uint> user = elevation.requestingUser();
    qunsetenv("PKEXEC_UID");
    QCOMPARE(user.has_value() ? int(*user) : -1, requesting);
    QCOMPARE(elevation.isAdministrator(), administrator);
}

QTEST_GUILESS_MAIN(TestPkexecElevation)
#include "tst_pkexecelevation.moc"
