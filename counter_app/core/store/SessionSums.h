#pragma once

#include <QtGlobal>

namespace kv {

// The three sums of one sum statement: total, inbound and outbound bytes.
struct SessionSums {
    qint64 sum = 0;
    qint64 in = 0;
    qint64 out = 0;
};

} // namespace kv
