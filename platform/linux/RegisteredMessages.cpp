/*
 * Gives each message name one number for every program of the session by keeping the names, one a
 * line, in the window folder's messages file; a name's number is 0xC000 plus its position among
 * the non-empty lines. number() takes an exclusive flock on the file, reads it whole, finds the
 * name by case-folded comparison and appends it when it is missing, so the returned position is
 * where the name sits from then on.
 */
#include "platform/linux/RegisteredMessages.h"

#include "platform/UniqueFd.h"

#include <QList>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace kv::platform::RegisteredMessages {

namespace {

// Registered messages are numbered from 0xC000 up, above every fixed message number.
constexpr quint32 firstRegisteredMessage = 0xC000;
// At most 0x4000 names fit: index 16383 gives 0xFFFF, while index 16384 gives 0x10000 and the call
// returns 0.
constexpr quint32 lastRegisteredMessage = 0xFFFF;

// The whole file from its current offset; nullopt when it cannot be read.
std::optional<QByteArray> readAll(int fd) {
    QByteArray contents;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return contents;
        contents.append(buffer, n);
    }
}

} // namespace

quint32 number(const WindowSocketFolder& folder, const QString& name) {
    const QString folded = name.toCaseFolded();
    // The lock keeps two programs from giving one line number to two names.
    const UniqueFd file = folder.openFile("messages");
    if (!file.valid() || ::flock(file.get(), LOCK_EX) != 0)
        return 0;
    const std::optional<QByteArray> contents = readAll(file.get());
    if (!contents)
        return 0;
    const QList<QByteArray> lines = contents->split('\n');
    qsizetype index = 0;
    // Blank lines are not counted, so in the text "a", "", "b" the name b has index 1 and number
    // 0xC001.
    for (const QByteArray& line : lines) {
        if (line.isEmpty())
            continue;
        if (QString::fromUtf8(line).toCaseFolded() == folded)
            break;
        ++index;
    }
    // When no line matched, index equals the count of non-empty lines, so a new name takes the
    // next number.
    const bool known = index < std::count_if(
                                   lines.cbegin(), lines.cend(), [](const QByteArray& l) { return !l.isEmpty(); });
    const quint32 number = firstRegisteredMessage + static_cast<quint32>(index);
    // Checked before the append, so a full table gains no name that has no number.
    if (number > lastRegisteredMessage)
        return 0;
    if (!known) {
        QByteArray line = name.toUtf8() + '\n';
        if (!contents->isEmpty() && !contents->endsWith('\n'))
            line.prepend('\n');
        if (::lseek(file.get(), 0, SEEK_END) < 0 ||
            ::write(file.get(), line.constData(), static_cast<size_t>(line.size())) != line.size())
            return 0;
    }
    return number;
}

} // namespace kv::platform::RegisteredMessages
