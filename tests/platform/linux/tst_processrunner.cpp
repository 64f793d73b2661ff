/*
 * Runs small shell scripts for real through SpawnProcessRunner::runAndWait and checks what they
 * report back. Every script is written by script() into the temporary folder that init() creates
 * before each test function and each data row. runsInItsFolder checks the working folder, how the
 * arguments arrive and the exit code. cannotStart checks the error code for programs that cannot
 * be started. eventsFlowWhileWaiting checks that a timer of the caller keeps ticking while the
 * wait lasts.
 */
#include "platform/linux/SpawnProcessRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using kv::Error;
using kv::platform::SpawnProcessRunner;

// Programs run for real and are waited for: in their own folder, with their arguments as
// words, and with the caller's events flowing while they run.
class TestProcessRunner final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so each gets an empty
    // folder; replacing m_dir deletes the previous folder.
    void init();
    void runsInItsFolder_data();
    void runsInItsFolder();
    void cannotStart_data();
    void cannotStart();
    void eventsFlowWhileWaiting();

private:
    QString script(const QString& relativePath, const QByteArray& body, bool executable = true);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestProcessRunner::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Writes body to relativePath under m_dir, making any missing parent folders first, and returns
// the absolute path. It returns an empty string when the file cannot be opened. Only the owner's
// execute bit is added, which is enough because the test runs as the owner.
QString TestProcessRunner::script(const QString& relativePath, const QByteArray& body, bool executable) {
    const QString path = m_dir->filePath(relativePath);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(body);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    return path;
}

void TestProcessRunner::runsInItsFolder_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("exit");
    QTest::addColumn<int>("expected");

    QTest::newRow("plain folder, no arguments") << "bin/tool" << QStringList{} << QByteArray("exit 0") << 0;
    // The second argument is an empty string. It must still arrive as its own word, and the report
    // shows it as "[]".
    QTest::newRow("blanks in the path") << "Program Files/My App/up date" << QStringList{QStringLiteral("a b"), {}}
                                        << QByteArray("exit 0") << 0;
    // A shell would run the touch and create x in the program's folder; the last check of
    // runsInItsFolder looks for that file.
    QTest::newRow("arguments are not interpreted")
        << "bin/tool" << QStringList{QStringLiteral("$(touch x)"), QStringLiteral("; rm -rf .")} << QByteArray("exit 0")
        << 0;
    QTest::newRow("exit code") << "bin/tool" << QStringList{} << QByteArray("exit 7") << 7;
    // The script sends SIGTERM, signal 15, to itself, and the runner is expected to report it as
    // 128 + 15 = 143.
    QTest::newRow("ended by a signal") << "bin/tool" << QStringList{} << QByteArray("kill -TERM $$") << 128 + 15;
}

void TestProcessRunner::runsInItsFolder() {
    QFETCH(QString, location);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, exit);
    QFETCH(int, expected);

    const QString report = m_dir->filePath(QStringLiteral("report"));
    // The braces send pwd and the bracketed arguments into the report file in one redirect. After
    // that comes the row's exit line. The report path is placed in single quotes so the blanks in
    // the temporary path stay one word.
    const QString program = script(location, "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > '" +
                                                 QFile::encodeName(report) + "'\n" + exit + "\n");
    SpawnProcessRunner runner;
    const auto ran = runner.runAndWait(program, arguments);
    // The message is only built when the run failed, so error() is never asked of a successful
    // result.
    QVERIFY2(ran.ok(), ran.ok() ? "" : qPrintable(ran.error().message));
    QCOMPARE(*ran, expected);

    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first report line must be the script's own folder, which shows the runner changed into
    // it before starting the program.
    QCOMPARE(lines.takeFirst(), QFileInfo(program).absolutePath());
    QStringList expectedLines;
    // The brackets keep an empty argument as a non-empty "[]" line, so the SkipEmptyParts split
    // does not drop it.
    for (const QString& argument : arguments)
        expectedLines.append(QLatin1Char('[') + argument + QLatin1Char(']'));
    QCOMPARE(lines, expectedLines);
    QVERIFY(!QFile::exists(QFileInfo(program).dir().filePath(QStringLiteral("x"))));
}

void TestProcessRunner::cannotStart_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("expected");

    QTest::newRow("missing") << "nowhere/kv-no-such-program" << static_cast<int>(Error::Code::NotFound);
    QTest::newRow("not on the search path") << "kv-no-such-program-anywhere" << static_cast<int>(Error::Code::NotFound);
    QTest::newRow("not executable") << "plain" << static_cast<int>(Error::Code::AccessDenied);
    QTest::newRow("not a program") << "garbage" << static_cast<int>(Error::Code::BadFormat);
    QTest::newRow("empty name") << "" << static_cast<int>(Error::Code::NotFound);
}

void TestProcessRunner::cannotStart() {
    QFETCH(QString, program);
    QFETCH(int, expected);

    // Both fixture files are written for every row. "plain" lacks the execute bit, so starting it
    // should give AccessDenied. "garbage" is executable but holds 64 bytes with neither a #! line
    // nor a program format, which should give BadFormat.
    script(QStringLiteral("plain"), "#!/bin/sh\nexit 0\n", false);
    script(QStringLiteral("garbage"), QByteArray(64, '\x01'));
    QString path = program;
    // Names with a slash and the two fixture names are resolved inside the temporary folder. Other
    // names, the empty one included, are passed bare, so the runner has to look for them on the
    // search path.
    if (program.contains(QLatin1Char('/')) || program == QLatin1String("plain") || program == QLatin1String("garbage"))
        path = m_dir->filePath(program);
    SpawnProcessRunner runner;
    const auto ran = runner.runAndWait(path, {});
    QVERIFY(!ran.ok());
    QCOMPARE(static_cast<int>(ran.error().code), expected);
}

// A timer of the caller fires while the program runs: the wait hands the events on.
void TestProcessRunner::eventsFlowWhileWaiting() {
    int ticks = 0;
    QTimer timer;
    // A 10 ms interval against the script's 0.5 s sleep gives room for about fifty ticks. Asking
    // for one tick still proves that events were processed during the wait.
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    timer.start();
    const QString program = script(QStringLiteral("slow"), "#!/bin/sh\nsleep 0.5\n");
    SpawnProcessRunner runner;
    const auto ran = runner.runAndWait(program, {});
    QVERIFY(ran.ok());
    QVERIFY2(ticks >= 1, qPrintable(QString::number(ticks)));
}

QTEST_GUILESS_MAIN(TestProcessRunner)
#include "tst_processrunner.moc"
