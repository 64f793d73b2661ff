// The shared database folder as an ordinary user of the machine would attack it: links at
// every name the session store uses, to files of root and of a second user, planted before
// the second user and root start and end brimlet, counting real traffic in a network
// namespace. Nothing the links lead to changes, content or access, and counting and storing
// go on. Needs root (to switch users and make namespaces), setpriv and iproute2.

#include "tests/counter/doubles/CountingMachine.h"
#include "tests/support/files/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <cstring>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace kv;
using namespace Qt::StringLiterals;

namespace {
constexpr int Attacker = 61001;
constexpr int SecondUser = 61002;

using test::runAs;
} // namespace

class TestSharedFolderLinks final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        if (const QString why = test::whyNoOtherMembers(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }

    // Something that is no regular file at one of the store's names, put there by the member of
    // users who made the table: a FIFO (whose open waits for a writer), a socket, a link to a
    // FIFO, a folder. The second user's brimlet says so once, counts, keeps in its journal what
    // it cannot store, and ends on SIGTERM as usual.
    void hostileEntries_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        const QStringList names{u"sessions.dat"_s,         u"sessions.dat-wal"_s,         u"sessions.dat-shm"_s,
                                u"sessions.dat-journal"_s, u"sessions.dat.old"_s,         u"sessions.dat.old-wal"_s,
                                u"sessions.dat.old-shm"_s, u"sessions.dat.old-journal"_s, u"sessions.lck"_s};
        for (const QString& kind : {u"FIFO"_s, u"socket"_s, u"link to a FIFO"_s, u"folder"_s}) {
            for (const QString& name : names)
                QTest::addRow("%s at %s", qPrintable(kind), qPrintable(name)) << name << kind;
        }
    }
    void hostileEntries() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        const gid_t users = ::getgrnam("users")->gr_gid;
        test::CountingScene scene;
        QVERIFY(scene.ready());
        test::CountingMachine& machine = scene.machine;
        QVERIFY(machine.installDbFolder(int(users)));
        const QString log = machine.path(u"brimlet.log"_s);
        QVERIFY(test::writeFile(log, QByteArray()));
        QCOMPARE(::chmod(QFile::encodeName(log).constData(), 0666), 0);

        // The first user's run leaves the table, its backup and the files beside them.
        test::CounterSession first(machine, scene.link, u"first"_s, u"1"_s, Attacker, int(users));
        QVERIFY(first.startCounting(scene.traffic).started());
        QVERIFY(scene.flow(1000));
        QVERIFY(first.end());
        QVERIFY(QFileInfo::exists(machine.dbFolder() + u"/sessions.dat.old"_s));
        QList<qint64> before;
        for (const test::StoredRow& row : machine.rows())
            before.append(row.id);
        QCOMPARE(before.size(), 1);

        // Then that user puts the entry in place of its own file.
        const QString path = machine.dbFolder() + u'/' + name;
        const QByteArray entry = QFile::encodeName(path);
        QVERIFY(QProcess::execute(u"rm"_s, {u"-rf"_s, path}) == 0);
        if (kind == u"FIFO"_s) {
            QCOMPARE(::mkfifo(entry.constData(), 0644), 0);
        } else if (kind == u"socket"_s) {
            const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            QVERIFY(size_t(entry.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, entry.constData(), size_t(entry.size()));
            QCOMPARE(::bind(listener, reinterpret_cast<sockaddr*>(&address), socklen_t(sizeof address)), 0);
            ::close(listener);
        } else if (kind == u"folder"_s) {
            QCOMPARE(::mkdir(entry.constData(), 0755), 0);
        } else {
            const QByteArray fifo = QFile::encodeName(machine.path(u"users/first/fifo"_s));
            QCOMPARE(::mkfifo(fifo.constData(), 0644), 0);
            QCOMPARE(::symlink(fifo.constData(), entry.constData()), 0);
        }
        QCOMPARE(::lchown(entry.constData(), Attacker, users), 0);

        test::CounterSession second(machine, scene.link, u"second"_s, u"1"_s, SecondUser, int(users));
        const test::CounterSession::Counting counting = second.startCounting(scene.traffic);
        QVERIFY(counting.started());
        QVERIFY(scene.flow(2000));
        const qint64 end = scene.traffic.now().bytes;
        QVERIFY(second.end());

        // What the run counted is in the table or in its journal.
        qint64 stored = 0;
        for (const test::StoredRow& row : machine.rows()) {
            if (!before.contains(row.id))
                stored += row.sum;
        }
        const qint64 kept = second.journalBytes();
        qInfo("%lld bytes stored, %lld kept in the journal; the kernel counted %lld to %lld",
              static_cast<long long>(stored), static_cast<long long>(kept),
              static_cast<long long>(end - counting.after), static_cast<long long>(end - counting.before));
        QVERIFY(stored + kept >= end - counting.after && stored + kept <= end - counting.before);
        const QByteArray said = test::readFile(log);
        QVERIFY2(said.count((path + u": "_s).toUtf8()) >= 1, said.constData());
        QVERIFY2(said.count("left where it is") == 1, said.constData());
    }

    void linksPlantedByAnotherUser() {
        const gid_t users = ::getgrnam("users")->gr_gid;
        test::CountingScene scene;
        QVERIFY(scene.ready());
        test::NetnsTraffic& traffic = scene.traffic;
        test::CountingMachine& machine = scene.machine;
        const test::NamespacePair& link = scene.link;
        test::CounterSession second(machine, link, u"second"_s, u"1"_s, SecondUser, int(users));

        // The folders as the installation makes them: the database folder root's, writable
        // for the group users, with the sticky bit.
        const QString db = machine.dbFolder();
        QVERIFY(machine.installDbFolder(int(users)));

        // What the links lead to: a file only root may read, the second user's key and the
        // folder it lies in.
        const QString rootSecret = machine.path(u"root/secret"_s);
        QVERIFY(test::writeFile(rootSecret, "root's own"));
        QCOMPARE(::chmod(QFile::encodeName(rootSecret).constData(), 0600), 0);
        const QString sshFolder = machine.path(u"users/second/.ssh"_s);
        const QString key = sshFolder + u"/id_ed25519"_s;
        QVERIFY(test::writeFile(key, "the second user's key"));
        for (const QString& item : {sshFolder, key}) {
            QCOMPARE(::chown(QFile::encodeName(item).constData(), SecondUser, users), 0);
            QCOMPARE(::chmod(QFile::encodeName(item).constData(), item == key ? 0600 : 0700), 0);
        }
        const QStringList targets{rootSecret, key, sshFolder};
        QList<QByteArray> accessBefore;
        for (const QString& target : targets)
            accessBefore.append(test::accessOf(target));

        // The attacker's links: every name of the store, and the names it would keep files
        // under for the next two minutes.
        const QStringList names{u"sessions.dat"_s,         u"sessions.dat-wal"_s,         u"sessions.dat-shm"_s,
                                u"sessions.dat-journal"_s, u"sessions.dat.old"_s,         u"sessions.dat.old-wal"_s,
                                u"sessions.dat.old-shm"_s, u"sessions.dat.old-journal"_s, u"sessions.lck"_s};
        QString plant = u"cd '%1'"_s.arg(db);
        for (int i = 0; i < names.size(); ++i)
            plant += u" && ln -s '%1' '%2'"_s.arg(targets.at(i % targets.size()), names.at(i));
        const QDateTime now = QDateTime::currentDateTime();
        QStringList keptNames;
        for (int ahead = 0; ahead < 120; ++ahead) {
            const QString stamp = now.addSecs(ahead).toString(u"yyyyMMddhhmmss"_s);
            for (const QString& suffix : {u".dat"_s, u".dat-wal"_s, u".dat.old"_s, u".lck"_s})
                keptNames.append(u"sessions-"_s + stamp + suffix);
        }
        for (const QString& name : keptNames)
            plant += u" && ln -s '%1' '%2'"_s.arg(rootSecret, name);
        QVERIFY(runAs(Attacker, int(users), plant));
        // A home that the attacker could write into (one shared by mistake): links at the
        // second user's journal names and their locks.
        QVERIFY(QDir().mkpath(second.journalFolder()));
        for (const QString& name :
             {u"running-block"_s, u"running-block.lock"_s, u"running-block.2"_s, u"running-block.2.lock"_s}) {
            const QString path = second.journalFolder() + u'/' + name;
            QVERIFY(QFile::link(name.endsWith(u".lock"_s) ? key : rootSecret, path));
            QCOMPARE(::lchown(QFile::encodeName(path).constData(), Attacker, users), 0);
        }
        QCOMPARE(::chown(QFile::encodeName(machine.path(u"users/second/data/Solwen"_s)).constData(), SecondUser, users),
                 0);
        QCOMPARE(::chown(QFile::encodeName(second.journalFolder()).constData(), SecondUser, users), 0);

        // The error log is kept where it exists; every user writes into it.
        const QString log = machine.path(u"brimlet.log"_s);
        QVERIFY(test::writeFile(log, QByteArray()));
        QCOMPARE(::chmod(QFile::encodeName(log).constData(), 0666), 0);

        // The second user first: the links are not theirs to move in the sticky folder, so
        // the table cannot be opened; the program goes on and keeps the block for later.
        qint64 least = 0;
        qint64 most = 0;
        const auto run = [&](test::CounterSession& session) {
            const test::CounterSession::Counting counting = session.startCounting(traffic);
            QVERIFY(counting.started());
            QVERIFY(scene.flow(2000));
            const qint64 end = traffic.now().bytes;
            QVERIFY(session.end());
            least += end - counting.after;
            most += end - counting.before;
        };
        run(second);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(machine.rows().size(), 0);
        // Root: the links are moved out of the way, the table is made, the block stored.
        test::CounterSession root(machine, link, u"root"_s, u"1"_s);
        run(root);
        if (QTest::currentTestFailed())
            return;
        // Every name the store and SQLite look at is held now by a file of the program's: the
        // attacker can put no link there again.
        for (const QString& name :
             {u"sessions.dat"_s, u"sessions.dat-wal"_s, u"sessions.dat-shm"_s, u"sessions.dat-journal"_s,
              u"sessions.dat.old"_s, u"sessions.dat.old-journal"_s, u"sessions.lck"_s})
            QVERIFY2(!runAs(Attacker, int(users), u"ln -s '%1' '%2/%3' 2>/dev/null"_s.arg(rootSecret, db, name)),
                     qPrintable(name));
        // The second user again: their kept block and this run's are stored.
        run(second);
        if (QTest::currentTestFailed())
            return;

        for (int i = 0; i < targets.size(); ++i)
            QCOMPARE(test::accessOf(targets.at(i)), accessBefore.at(i));
        QCOMPARE(test::readFile(rootSecret), QByteArray("root's own"));
        QCOMPARE(test::readFile(key), QByteArray("the second user's key"));
        for (const QString& name : std::as_const(keptNames))
            QVERIFY2(QFileInfo(db + u'/' + name).isSymLink(), qPrintable(name));
        QVERIFY(!QFileInfo(machine.database()).isSymLink());
        struct stat folder {};
        QCOMPARE(::stat(QFile::encodeName(db).constData(), &folder), 0);
        QVERIFY(folder.st_mode & S_ISVTX);

        const qint64 stored = machine.storedBytes();
        qInfo("stored %lld bytes in %lld rows; the kernel counted %lld to %lld", static_cast<long long>(stored),
              static_cast<long long>(machine.rows().size()), static_cast<long long>(least),
              static_cast<long long>(most));
        QCOMPARE(machine.rows().size(), 3);
        QVERIFY(stored >= least && stored <= most);
        QVERIFY(second.journals().isEmpty() ||
                second.journals() == QStringList({u"running-block"_s, u"running-block.2"_s}));
        // Each link said once by each user's first start that met it.
        const QByteArray said = test::readFile(log);
        for (const QString& name : names) {
            const QByteArray line = (db + u'/' + name + u": a symbolic link, not followed; "_s).toUtf8();
            QVERIFY2(said.count(QByteArray(line + "left where it is")) == 1, said.constData());
            QVERIFY2(said.count(QByteArray(line + "moved to")) == 1, said.constData());
        }
    }
};

QTEST_GUILESS_MAIN(TestSharedFolderLinks)
#include "tst_sharedfolder_links.moc"
