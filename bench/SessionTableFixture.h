#pragma once

// What the benchmarks over a large session table share: the table file built through the
// store's own schema, and a store opened on it in a temporary folder tree, as at the
// program's start.

#include "counter_app/core/outputs/ErrorLog.h"
#include "counter_app/core/store/BlockDate.h"
#include "counter_app/core/store/SessionBlock.h"
#include "counter_app/core/store/SessionStore.h"
#include "counter_app/core/store/SessionTable.h"
#include "counter_app/core/store/SqliteDatabase.h"
#include "counter_app/core/store/SqliteStatement.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakePlatform.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace kv::bench {

// The store's log lines go to the benchmark's error output.
class StderrLog final : public ErrorLog {
public:
    void LogError(const QString& message) override { std::fprintf(stderr, "%s\n", qPrintable(message)); }
};

// Fills a new table file in a single transaction: the store's own write takes one a row,
// which for a million rows would take hours of syncs.
class TableFiller final {
    Q_DISABLE_COPY_MOVE(TableFiller)

public:
    explicit TableFiller(const QString& path) {
        (void)m_db.open(path, SqliteDatabase::OpenMode::Create, 1500);
        (void)m_db.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF");
        (void)SessionTable(m_db).create();
        (void)m_db.exec("BEGIN");
        m_insert = std::make_unique<SqliteStatement>(
            m_db, "INSERT INTO sessions VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    }
    ~TableFiller() {
        m_insert.reset();
        (void)m_db.exec("COMMIT");
    }

    // One row with its columns as given; `date` the decoded blockdate.
    void add(qint64 id, qint64 sessionId, const QString& blockdate, const QString& duration, const BlockDate& date,
             qint64 in, qint64 out) {
        m_insert->bind(1, id).bind(2, sessionId).bind(3, qint64(1)).bind(4, blockdate).bind(5, duration);
        m_insert->bind(6, date.year).bind(7, date.month).bind(8, date.week).bind(9, date.day);
        m_insert->bind(10, in).bind(11, out).bind(12, in + out);
        (void)m_insert->run();
        m_insert->reset();
    }
    void add(const SessionBlock& block) {
        add(block.id, block.sessionId, block.blockdateText(), block.blockdurationText(), block.date(), block.inBytes,
            block.outBytes);
    }

private:
    SqliteDatabase m_db;
    std::unique_ptr<SqliteStatement> m_insert;
};

// `rows` blocks of four minutes spread evenly from `first` to `last`, numbered from 1.
inline void spreadBlocks(TableFiller& table, const QDateTime& first, const QDateTime& last, qint64 rows) {
    const qint64 spanSecs = first.secsTo(last);
    for (qint64 i = 1; i <= rows; ++i) {
        SessionBlock b;
        b.id = b.sessionId = i;
        b.start = first.addSecs(spanSecs * (i - 1) / rows);
        b.end = b.start.addSecs(240);
        b.inBytes = 1000 + i % 5000;
        b.outBytes = 100 + i % 700;
        table.add(b);
    }
}

// A store on a table that `fill` writes into the file it is given, with the clock at `now`:
// opened, its verification after the start finished.
class SessionStoreFixture final {
    Q_DISABLE_COPY_MOVE(SessionStoreFixture)

public:
    template <typename Fill> SessionStoreFixture(const QDateTime& now, Fill fill) {
        fakes.folders().setRoot(dir.path());
        fakes.clock().set(now);
        QDir().mkpath(SessionStore::databaseFolder(fakes.folders(), OSVersionClass::Version6));
        {
            TableFiller filler(dataPath());
            fill(filler);
        }
        store = openStore();
        store->finishBackgroundWork();
    }

    QString dataPath() const {
        return SessionStore::databaseFolder(fakes.folders(), OSVersionClass::Version6) +
               QStringLiteral("/sessions.dat");
    }
    // A store of its own, opened as at the data module's creation.
    std::unique_ptr<SessionStore> openStore() {
        auto opened = std::make_unique<SessionStore>(fakes.platform(), log, OSVersionClass::Version6);
        opened->OpenStore();
        return opened;
    }

    QTemporaryDir dir;
    fake::FakePlatform fakes;
    StderrLog log;
    std::unique_ptr<SessionStore> store;
};

} // namespace kv::bench
