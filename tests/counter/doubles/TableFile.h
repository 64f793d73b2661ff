#pragma once

#include "counter_app/core/store/SessionBlock.h"
#include "counter_app/core/store/SessionTable.h"
#include "counter_app/core/store/SqliteDatabase.h"
#include "counter_app/core/store/SqliteStatement.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QTest>

#include <optional>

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

// A row of a table file as it is stored.
struct StoredRow {
    qint64 id = 0;
    QString blockdate;
    qint64 in = 0;
    qint64 out = 0;
    qint64 sum = 0;
};

// The rows of a table file by id; none (nullopt) when the file cannot be read.
inline std::optional<QList<StoredRow>> storedRows(const QString& path, int busyMs = 5000) {
    SqliteDatabase db;
    if (!db.open(path, SqliteDatabase::OpenMode::ReadWrite, busyMs))
        return std::nullopt;
    // The files beside the table stay as the program keeps them.
    db.keepLogFiles();
    SqliteStatement query(db, "SELECT id, blockdate, inbytes, outbytes, sumbytes FROM sessions ORDER BY id");
    QList<StoredRow> rows;
    for (;;) {
        const Result<bool> row = query.step();
        if (!row)
            return std::nullopt;
        if (!*row)
            return rows;
        rows.append({query.int64At(0), query.textAt(1), query.int64At(2), query.int64At(3), query.int64At(4)});
    }
}

// What a table file holds in all: its rows and their bytes in each direction and summed. No
// rows (-1) when the file cannot be read.
struct Totals {
    qint64 rows = -1;
    qint64 in = 0;
    qint64 out = 0;
    qint64 sum = 0;
};

inline Totals storedTotals(const QString& path) {
    Totals totals;
    const std::optional<QList<StoredRow>> rows = storedRows(path);
    if (!rows)
        return totals;
    totals.rows = rows->size();
    for (const StoredRow& row : *rows) {
        totals.in += row.in;
        totals.out += row.out;
        totals.sum += row.sum;
    }
    return totals;
}

} // namespace kv::test
