#pragma once

#include <QLocale>
#include <QString>

namespace kv::updater {

// A byte count as the updater shows sizes: whole bytes below 1024 (negative counts too),
// else KByte, MByte or GByte with one decimal, rounded, with the locale's decimal separator.
QString FormatByteSize(qint64 bytes, const QLocale& locale = QLocale());

} // namespace kv::updater
