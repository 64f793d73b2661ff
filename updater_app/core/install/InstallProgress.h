#pragma once

#include <QString>

#include <optional>

namespace kv::updater {

// The bar position of DoneBytes out of TotalBytes: 100 / total × done, to the nearest whole
// percent with halves to even, kept within 0..100. None for a total of 0 (or less): the bar
// then stays where it is.
std::optional<int> progressPercent(qint64 doneBytes, qint64 totalBytes);

// IDS_11 of the active language with the sizes of done and total ("1.0 MByte out of ...").
QString progressLabel(qint64 doneBytes, qint64 totalBytes);

} // namespace kv::updater
