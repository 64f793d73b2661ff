#pragma once

#include <QStringView>

namespace kv::platform {

// Blanks and control characters go at both ends: the one rule by which the system's adapter
// descriptions and the counter's connection names are compared, so both sides must trim alike.
inline QStringView trimmedText(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace kv::platform
