/*
 * Sets up a private machine and per-user sessions for running brimlet against real traffic in a
 * network namespace. CountingMachine prepares the root once: it links /proc and /sys, copies and
 * opens up the program, and stores the monitored connection. CounterSession makes a user's folders
 * and starts the program through `ip` in the link's first namespace, under setpriv when another
 * uid is given. It then reads the user's journal files for "key=" timestamps to learn when this
 * run began counting and when a tick last read the counters. start() must run before
 * startCounting's journal check and countedSince mean anything.
 */
#include "tests/counter/doubles/CountingMachine.h"

#include "counter_app/core/store/RunningBlockJournal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::test {

namespace {
// A moment in a journal's text ("at=2026-01-02 12:00:00.000"); invalid when it has none.
QDateTime journalMoment(const QByteArray& journal, const QByteArray& key) {
    // The key gets '=' appended and is matched at the start of each line, so only the first "key="
    // line counts. A line whose rest does not parse in this format gives an invalid QDateTime, the
    // same as no such line.
    const QByteArray prefix = key + '=';
    for (const QByteArray& line : journal.split('\n')) {
        if (line.startsWith(prefix))
            return QDateTime::fromString(QString::fromLatin1(line.mid(prefix.size())),
                                         QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    }
    return QDateTime();
}

// Owner read, write and run; group and others read and run (0755). Users started under setpriv
// must be able to traverse these folders and execute the copied program.
const QFile::Permissions everyoneReadsAndRuns = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// Takes a QString path through the file-name encoding; true only when the system call returns 0.
bool chown(const QString& path, int uid, int gid) {
    return ::chown(QFile::encodeName(path).constData(), static_cast<uid_t>(uid), static_cast<gid_t>(gid)) == 0;
}
} // namespace

// The program is copied first and its permissions set before anyone runs it. The monitored
// connection is set last, to the counted end of the veth pair.
CountingMachine::CountingMachine() {
    QFile::link(QStringLiteral("/proc"), path(QStringLiteral("sys/proc")));
    QFile::link(QStringLiteral("/sys"), path(QStringLiteral("sys/sys")));
    QFile::copy(QStringLiteral(BRIMLET_EXE), program());
    QFile::setPermissions(program(), everyoneReadsAndRuns);
    setMonitoredConnection(NamespacePair::countedEnd().name);
}

void CountingMachine::setMonitoredConnection(const QString& name) const {
    writeFile(QStringLiteral("sys/var/lib/kvreg/machine.reg"),
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Solwen\\Solwen brimlet]\r\n"
              "\"MonitorConnectionName\"=\"" +
                  name.toUtf8() + "\"\r\n\r\n");
}

// The steps short-circuit: a failed mkpath skips the chown, and a failed chown skips the chmod.
// Earlier effects stay when a later step fails. 03775 is set-group-ID plus sticky plus rwxrwxr-x.
// Chowning to uid 0 needs root.
bool CountingMachine::installDbFolder(int group) const {
    const QByteArray folder = QFile::encodeName(dbFolder());
    return QDir().mkpath(dbFolder()) && ::chown(folder.constData(), 0, static_cast<gid_t>(group)) == 0 &&
           ::chmod(folder.constData(), 03775) == 0;
}

// Checks run in order and the first one that is missing gives the reason. An empty string means
// every check passed.
QString whyNoOtherMembers() {
    if (::geteuid() != 0)
        return QStringLiteral("needs root to start brimlet as other users and to make network namespaces");
    if (!haveTool("setpriv") || !haveTool("ip"))
        return QStringLiteral("needs setpriv and iproute2 (ip)");
    if (!::getgrnam("users"))
        return QStringLiteral("this machine has no group users");
    return {};
}

// setpriv sets real and effective uid and gid and drops all supplementary groups before sh -c runs
// the command. QProcess::execute gives a negative value when the program cannot start or crashes,
// so only exit code 0 yields true.
bool runAs(int uid, int gid, const QString& command) {
    return QProcess::execute(QStringLiteral("setpriv"),
                             {QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(gid),
                              QStringLiteral("--clear-groups"), QStringLiteral("--"), QStringLiteral("sh"),
                              QStringLiteral("-c"), command}) == 0;
}

bool CountingScene::flow(int ms, qint64 bytesPerSecond) {
    traffic.pace(bytesPerSecond);
    QTest::qWait(ms);
    // The wait lets the paced traffic run for ms milliseconds before stop() is asked for its
    // result.
    return traffic.stop().ms != 0;
}

// The home lies at users/<user>, and the runtime folder run-<session> lies inside it. Two sessions
// of one user therefore share config and data but not runtime.
CounterSession::CounterSession(const CountingMachine& machine, const NamespacePair& link, const QString& user,
                               const QString& session, int uid, int gid)
    : m_machine(machine)
    , m_link(link)
    , m_home(machine.path(QStringLiteral("users/") + user))
    , m_runtime(m_home + QStringLiteral("/run-") + session)
    , m_uid(uid)
    , m_gid(gid) {
    QDir().mkpath(m_home + QStringLiteral("/config"));
    QDir().mkpath(m_home + QStringLiteral("/data"));
    QDir().mkpath(m_runtime);
    // The users folder is opened so other uids can pass through to their homes. The runtime folder
    // is owner-only (0700), as XDG_RUNTIME_DIR requires.
    QFile::setPermissions(machine.path(QStringLiteral("users")), everyoneReadsAndRuns);
    QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Ownership changes only for a given uid. With -1 the folders stay the test's own, and chown
    // failures are ignored.
    if (uid >= 0) {
        for (const QString& folder :
             QStringList{m_home, m_home + QStringLiteral("/config"), m_home + QStringLiteral("/data"), m_runtime})
            chown(folder, uid, gid);
    }
}

// A still-running program is killed, not terminated, with up to 5 s to finish.
CounterSession::~CounterSession() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
}

QString CounterSession::journalFolder() const {
    return m_home + QStringLiteral("/data/Solwen/Solwen brimlet");
}

QStringList CounterSession::journals() const {
    QStringList journals;
    // Names come sorted by name. Lock files share the prefix, so they are dropped by their suffix.
    const QStringList names =
        QDir(journalFolder()).entryList({QStringLiteral("running-block*")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        if (!name.endsWith(QStringLiteral(".lock")))
            journals.append(name);
    }
    return journals;
}

qint64 CounterSession::journalBytes() const {
    qint64 bytes = 0;
    for (const QString& name : journals()) {
        const Result<std::optional<SessionBlock>> kept =
            RunningBlockJournal(journalFolder() + QLatin1Char('/') + name).read();
        // A journal that cannot be read, or that holds no block, adds nothing.
        if (kept && *kept)
            bytes += (*kept)->sumBytes();
    }
    return bytes;
}

bool CounterSession::start() {
    QProcessEnvironment env = m_machine.environment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
    env.insert(QStringLiteral("HOME"), m_home);
    m_process.setProcessEnvironment(env);
    // Without a uid the program runs directly; with one, the setpriv prefix switches user and
    // group first.
    QStringList command{m_machine.program()};
    if (m_uid >= 0)
        command = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(m_uid),
                              QStringLiteral("--regid=%1").arg(m_gid), QStringLiteral("--clear-groups"),
                              QStringLiteral("--")} +
                  command;
    // The start time is taken before the process starts. A block this run begins therefore has a
    // blockdate at or after it, while older journals fall before.
    m_startedAt = QDateTime::currentDateTime();
    m_process.start(QStringLiteral("ip"), inNamespace(m_link.a(), command));
    return m_process.waitForStarted(10000);
}

CounterSession::Counting CounterSession::startCounting(NetnsTraffic& traffic) {
    Counting counting;
    // The counter is read before the start so `before` excludes nothing this run counted. If start
    // fails or 30 s pass, both fields stay -1.
    const qint64 before = traffic.now().bytes;
    if (!start())
        return counting;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 30000 && m_process.state() == QProcess::Running) {
        // The journal of this run names a block that began after the start; those of other
        // sessions of the user, and of earlier runs, began before.
        for (const QString& journal : journals()) {
            QFile file(journalFolder() + QLatin1Char('/') + journal);
            if (file.open(QIODevice::ReadOnly) && journalMoment(file.readAll(), "blockdate") >= m_startedAt) {
                // Remembered so countedSince reads this run's journal only.
                m_journal = file.fileName();
                counting.before = before;
                counting.after = traffic.now().bytes;
                return counting;
            }
        }
        // Each pass without a new journal marks the traffic and waits 200 ms, until the program
        // exits or 30 s have passed.
        traffic.mark();
        QTest::qWait(200);
    }
    return counting;
}

bool CounterSession::countedSince(const QDateTime& moment) const {
    QFile file(m_journal);
    // False when startCounting never found a journal, when the file cannot be opened, or when its
    // "at" line gives no later moment.
    return !m_journal.isEmpty() && file.open(QIODevice::ReadOnly) && journalMoment(file.readAll(), "at") >= moment;
}

bool CounterSession::end() {
    // terminate sends SIGTERM. The result is true only if the program finishes within 30 s with a
    // normal exit and exit code 0.
    m_process.terminate();
    return m_process.waitForFinished(30000) && m_process.exitStatus() == QProcess::NormalExit &&
           m_process.exitCode() == 0;
}

qint64 CounterSession::kill() {
    // The moment is taken before the kill, so it is at or before the process's death.
    const qint64 at = NetnsTraffic::monotonicMs();
    m_process.kill();
    m_process.waitForFinished(10000);
    return at;
}

} // namespace kv::test
