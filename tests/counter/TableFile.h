#pragma once

#include "counter_app/core/store/SessionBlock.h"
#include "counter_app/core/store/SessionTable.h"
#include "counter_app/core/store/SqliteDatabase.h"
#include "counter_app/core/store/SqliteStatement.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QTest>

namespace kv::test {

// Blocks written straight into a new table file, as an earlier run would have left them.
inline void writeTable(const QString& path, const QList<SessionBlock>& blocks) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    SqliteDatabase db;
    QVERIFY(db.open(path, SqliteDatabase::OpenMode::Create, 1000));
    QVERIFY(db.exec("PRAGMA synchronous=OFF"));
    SessionTable table(db);
    QVERIFY(table.create());
    // The write may move a block to the next free id, so each goes as a copy.
    for (SessionBlock block : blocks)
        QVERIFY(table.write(block));
}

// What a table file holds in all: its rows and their bytes in each direction. No rows (-1)
// when the file cannot be read.
struct Totals {
    qint64 rows = -1;
    qint64 in = 0;
    qint64 out = 0;
};

inline Totals storedTotals(const QString& path) {
    SqliteDatabase db;
    Totals totals;
    if (!db.open(path, SqliteDatabase::OpenMode::ReadWrite, 5000))
        return totals;
    SqliteStatement rows(db, "SELECT COUNT(*), TOTAL(inbytes), TOTAL(outbytes) FROM sessions");
    if (!rows.step().valueOr(false))
        return totals;
    totals.rows = rows.int64At(0);
    totals.in = rows.int64At(1);
    totals.out = rows.int64At(2);
    return totals;
}

} // namespace kv::test
