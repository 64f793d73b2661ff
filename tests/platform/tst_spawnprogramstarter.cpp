/*
 * Tests SpawnProgramStarter by starting touch for real and checking the files it makes. Quoted
 * parameters must become separate words, a semicolon must not be run as a shell command, a bare
 * name must be found on PATH, and an unknown program must fail.
 */
#include "platform/linux/SpawnProgramStarter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using kv::platform::SpawnProgramStarter;

// Programs start for real, without a shell: the parameters reach them as words, with
// quotes grouping, and nothing in them is interpreted.
class TestSpawnProgramStarter final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsProgramWithItsParameters();
    void programOnThePath();
    void missingProgramFails();
};

void TestSpawnProgramStarter::startsProgramWithItsParameters() {
    QTemporaryDir dir;
    const QString spaced = dir.filePath(QStringLiteral("a b"));
    // A name holding a semicolon and a command; if a shell read it, touch d would run and a file d
    // would appear.
    const QString injected = dir.filePath(QStringLiteral("c;touch d"));
    SpawnProgramStarter starter;
    const auto started =
        starter.start(QStringLiteral("/usr/bin/touch"),
                      QLatin1Char('"') + spaced + QStringLiteral("\" \"") + injected + QLatin1Char('"'));
    QVERIFY2(started.ok(), started.ok() ? "" : qPrintable(started.error().message));
    // Retried until a timeout, since the files appear only once touch has run.
    QTRY_VERIFY(QFile::exists(spaced) && QFile::exists(injected));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("d"))));
}

void TestSpawnProgramStarter::programOnThePath() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("made"));
    SpawnProgramStarter starter;
    QVERIFY(starter.start(QStringLiteral("touch"), file).ok());
    QTRY_VERIFY(QFile::exists(file));
}

void TestSpawnProgramStarter::missingProgramFails() {
    SpawnProgramStarter starter;
    // A missing absolute path must give NotFound; for a missing bare name only the failure is
    // checked, whatever its code.
    const auto started = starter.start(QStringLiteral("/nowhere/kv-no-such-program"), QStringLiteral("-x"));
    QVERIFY(!started.ok());
    QCOMPARE(started.error().code, kv::Error::Code::NotFound);
    QVERIFY(!starter.start(QStringLiteral("kv-no-such-program-anywhere"), QString()).ok());
}

QTEST_GUILESS_MAIN(TestSpawnProgramStarter)
#include "tst_spawnprogramstarter.moc"
