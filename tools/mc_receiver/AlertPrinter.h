#pragma once

#include <QByteArray>
#include <QStringList>

namespace kv {

// One received block as lines of text: its length and checksum and, when it is a
// component stream, the component and its properties, one per line.
QStringList describeBlock(QByteArrayView payload);

} // namespace kv
