#pragma once

#include "counter_app/core/store/SessionBlock.h"
#include "counter_app/core/store/SessionTable.h"
#include "counter_app/core/store/SqliteDatabase.h"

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

} // namespace kv::test
