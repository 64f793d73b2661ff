// The pkexec backend of the administrator rights against a stand-in for pkexec that answers
// as the real one does: the program's own exit code once authorised, 126 when the request
// was dismissed, 127 when it was refused or no authority answered.
#include "platform/linux/PkexecElevation.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;
using namespace Qt::StringLiterals;

// Runs PkexecElevation against a shell script written as pkexec in a temporary folder, so no real
// authorisation is asked for; the requesting-user cases inject the process's real and effective
// user IDs instead of reading them.
class TestPkexecElevation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answers_data();
    void answers();
    void privateSystemRootIsNotHandedOver();
    void missingPkexec();
    void requestingUser_data();
    void requestingUser();
};

// Each row sets the script's exit code and what it prints to stderr; an exitCode of -1 marks rows
// where runElevated must return an error with errorCode. An exit of 1 from the program is passed
// through as a result, not turned into an error.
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
    QTemporaryDir dir;
    const QString standIn = dir.filePath(u"pkexec"_s);
    const QString record = dir.filePath(u"arguments"_s);
    {
        QFile script(standIn);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes each argument on a line of its own to the record file, prints said to
        // stderr and exits with pkexecExit; said is wrapped in single quotes, so no row's text may
        // contain one.
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + QFile::encodeName(record) +
                     "'\nprintf '%s' '" + said + "' >&2\nexit " + QByteArray::number(pkexecExit) + "\n");
    }
    // Owner read, write and execute, so the script can be started directly.
    QFile::setPermissions(standIn, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Cleared so a value left in the environment cannot turn this run into a private-tree run.
    qunsetenv("KV_SYSROOT");
    platform::PkexecElevation elevation(standIn);
    // The argument with a blank checks that arguments are handed over as separate words rather
    // than joined into one command line.
    const Result<int> result = elevation.runElevated(u"/opt/tervane/kvupdate/kvupdate"_s, {u"/tray"_s, u"two words"_s});
    QFile recorded(record);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    // The program and its arguments arrive one by one, blanks and all.
    QCOMPARE(recorded.readAll(), QByteArray("/opt/tervane/kvupdate/kvupdate\n/tray\ntwo words\n"));
    // Exits 0 and 1 come back as the result; exits 126 and 127 must give AccessDenied with the
    // script's stderr text, word for word, as the message.
    if (exitCode >= 0) {
        QVERIFY(result.ok());
        QCOMPARE(*result, exitCode);
    } else {
        QVERIFY(!result.ok());
        QCOMPARE(int(result.error().code), errorCode);
        QCOMPARE(result.error().message, QString::fromLatin1(said));
    }
}

// A run on a private tree never becomes root on the real system.
void TestPkexecElevation::privateSystemRootIsNotHandedOver() {
    QTemporaryDir dir;
    const QString marker = dir.filePath(u"ran"_s);
    const QString standIn = dir.filePath(u"pkexec"_s);
    {
        QFile script(standIn);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script only creates a marker file, so the marker existing would show that it was
        // started.
        script.write("#!/bin/sh\ntouch '" + QFile::encodeName(marker) + "'\n");
    }
    QFile::setPermissions(standIn, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // KV_SYSROOT points at the temporary folder; runElevated must then refuse and never start the
    // script.
    qputenv("KV_SYSROOT", QFile::encodeName(dir.path()));
    const Result<int> result = platform::PkexecElevation(standIn).runElevated(u"/bin/true"_s, {});
    // Unset at once so that later tests run against the real root.
    qunsetenv("KV_SYSROOT");
    QVERIFY(!result.ok());
    QVERIFY(!QFile::exists(marker));
}

void TestPkexecElevation::missingPkexec() {
    // A path that does not exist is reported both by availability, as NoPkexec, and by
    // runElevated, as NotFound.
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
    // As the rows show, requestingUser gives the PKEXEC_UID number only when the real and
    // effective IDs are both 0 and the value is a plain number such as "1000", not "1000x".
    // isAdministrator follows the effective ID alone: set-user-ID root (real 1000, effective 0) is
    // an administrator without a requesting user, and root with effective 1000 is neither.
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
    // The lambda takes the place of the lookup of the process's user IDs, so the root rows run
    // whoever starts the test.
    platform::PkexecElevation elevation(u"/usr/bin/pkexec"_s, [=] {
        return platform::PkexecElevation::ProcessUsers{realUser, effectiveUser};
    });
    // A null QByteArray means the variable is absent, which differs from a variable set to an
    // empty value.
    if (pkexecUid.isNull())
        qunsetenv("PKEXEC_UID");
    else
        qputenv("PKEXEC_UID", pkexecUid);
    const std::optional<uint> user = elevation.requestingUser();
    // Unset before comparing, so a failed comparison does not leave the variable set for the next
    // row.
    qunsetenv("PKEXEC_UID");
    QCOMPARE(user.has_value() ? int(*user) : -1, requesting);
    QCOMPARE(elevation.isAdministrator(), administrator);
}

QTEST_GUILESS_MAIN(TestPkexecElevation)
#include "tst_pkexecelevation.moc"
