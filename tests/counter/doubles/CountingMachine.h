#pragma once

#include "tests/counter/doubles/TableFile.h"
#include "tests/support/machine/NetnsTraffic.h"
#include "tests/support/machine/NetworkNamespaces.h"
#include "tests/support/machine/PrivateMachine.h"

#include <QDateTime>
#include <QProcess>

namespace kv::test {

// A private machine for brimlet counting real traffic: the program installed in a folder
// of its own that every user may run, the kernel's views of the network linked into the
// system root (inside the counting namespace they show its interfaces), and the counted end
// of the veth pair set as the monitored connection machine-wide.
class CountingMachine final : public PrivateMachine {
public:
    CountingMachine();

    QString program() const { return path(QStringLiteral("brimlet")); }
    // The error log beside the program: written only once it exists.
    QString errorLog() const { return path(QStringLiteral("brimlet.log")); }
    // Sets the monitored LAN connection machine-wide, as an administrator's choice stores it.
    void setMonitoredConnection(const QString& name) const;
    QString dbFolder() const { return path(QStringLiteral("sys/var/lib/Solwen/Solwen brimlet/db")); }
    QString database() const { return dbFolder() + QStringLiteral("/sessions.dat"); }

    // The database folder as the installation makes it: root's, shared by the group, with the
    // set-group-ID and sticky bits (3775 root:<group>).
    bool installDbFolder(int group) const;

    // The stored blocks, by id; empty when the table cannot be read.
    QList<StoredRow> rows() const { return storedRows(database()).value_or(QList<StoredRow>{}); }
    // Their bytes in all.
    qint64 storedBytes() const { return storedTotals(database()).sum; }
};

// A shell command run as an ordinary user with one group and no other; true when it succeeds.
bool runAs(int uid, int gid, const QString& command);
// Why brimlet cannot run here as other members of the group users, in network namespaces
// (not root, setpriv or iproute2 missing, no such group); empty when it can.
QString whyNoOtherMembers();

// The counted link (its counted end in the first namespace, where brimlet runs), its traffic
// and the machine brimlet counts it on: what every test of the program counting real traffic
// starts from.
struct CountingScene {
    NamespacePair link;
    bool joined = link.made() && link.joinQuietly(NamespacePair::countedEnd(), NamespacePair::farEnd());
    NetnsTraffic traffic{link.a(), NamespacePair::countedEnd().name, NamespacePair::farEnd().address};
    CountingMachine machine;

    bool ready() const { return joined && traffic.started(); }
    // Traffic at a steady pace for a while, then a quiet link: false when it did not go quiet.
    // No tick need have counted the last of it: a session's end reads the counters itself,
    // so its block holds everything that crossed before the end.
    bool flow(int ms, qint64 bytesPerSecond = 1000000);
};

// One login session of a user on the machine: the user's folders (shared by every session of
// the user, as one home is), a runtime folder of the session's own, and brimlet run inside
// the link's first namespace as that user.
class CounterSession final {
    Q_DISABLE_COPY_MOVE(CounterSession)

public:
    // uid -1: the test's own user. The user's folders are made below users/<user>.
    CounterSession(const CountingMachine& machine, const NamespacePair& link, const QString& user,
                   const QString& session, int uid = -1, int gid = -1);
    ~CounterSession();

    QString journalFolder() const;
    // The journal files of every session of the user (not their locks).
    QStringList journals() const;
    // The bytes of the blocks those journals keep.
    qint64 journalBytes() const;

    bool start();
    // The kernel's bytes on the counted interface before a run counted anything, and once it
    // had: the run's counting starts between the two.
    struct Counting {
        qint64 before = -1;
        qint64 after = -1;
        bool started() const { return before >= 0 && after >= 0; }
    };
    // Starts brimlet and sends small datagrams until a journal of this run appears: its first
    // tick that counted has been.
    Counting startCounting(NetnsTraffic& traffic);
    // Whether this run's journal (the one startCounting found) holds a snapshot taken at the
    // moment or after it: a tick has read the counters since. The journal is refreshed every
    // third tick.
    bool countedSince(const QDateTime& moment) const;
    // The end of the session (SIGTERM): true when the program ended normally in time.
    bool end();
    // SIGKILL; gives the moment (NetnsTraffic::monotonicMs()).
    qint64 kill();
    QProcess& process() { return m_process; }

private:
    const CountingMachine& m_machine;
    const NamespacePair& m_link;
    QString m_home;
    QString m_runtime;
    int m_uid;
    int m_gid;
    QProcess m_process;
    QDateTime m_startedAt;
    QString m_journal;
};

} // namespace kv::test
