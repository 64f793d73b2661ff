#pragma once

#include "updater_app/core/updateinfo/UpdateInfoDocument.h"

#include <QFile>
#include <QStringList>

// Update-information documents for the tests that include this; their target defines
// KV_UPDATER_TESTDATA, the folder tests/data/updater.
namespace kv::updater::test {

// The lines of a document file below tests/data/updater; a missing file ends the test.
inline QStringList documentLines(const QString& relative) {
    QFile file(QStringLiteral(KV_UPDATER_TESTDATA "/") + relative);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

// A document's lines in the form the write-back gives them, so that documents compare by
// content whatever the layout of their text.
inline QStringList normalised(const QStringList& lines) {
    UpdateInfoDocument document;
    if (!document.load(lines))
        qFatal("fixture is not well-formed");
    return document.lines();
}

} // namespace kv::updater::test
