/*
 * Keeps the running block as a small text file: a header line, then one "key=value" line for each
 * of seven fields. write formats everything into a fixed stack buffer and hands it to the
 * ReplacedFile member, which replaces the file in one step. read checks the entry without
 * following a link, then the size, header, line shape, that every key is present, and the numbers,
 * times and totals, before it gives a SessionBlock. unstoredPath names a failed block's copy
 * beside the journal, and unstoredPaths finds such copies again by their 17-digit stamp.
 */
#include "counter_app/core/store/RunningBlockJournal.h"

#include "platform/FolderEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

namespace kv {

namespace {
const QByteArray header = QByteArrayLiteral("brimlet running block 1");
const QByteArray keys[] = {"id", "session_id", "session_block", "blockdate", "at", "inbytes", "outbytes"};
// Bounds both the write buffer and the read, so an oversized file is refused rather than parsed.
constexpr qint64 maxSize = 4096;
// Four year digits plus six two-digit fields plus three for milliseconds make the 17 digits that
// isStamp requires.
const QString unstoredStamp = QStringLiteral("yyyyMMddhhmmsszzz");
// "yyyy-MM-dd hh:mm:ss.zzz", with room for any int the fields could hold.
using DateTimeText = char[64];

// SessionBlock::dateTimeText, without a string from the heap.
void formatDateTime(DateTimeText& out, const QDateTime& when) {
    const QDate date = when.date();
    const QTime time = when.time();
    // The year is clamped to 0..9999 so that %04d never writes more than four digits for it.
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d.%03d", std::clamp(date.year(), 0, 9999), date.month(),
                  date.day(), time.hour(), time.minute(), time.second(), time.msec());
}

Error bad(const QString& path, const char* what) {
    return Error::badFormat(path + QStringLiteral(": not a running block journal (") + QLatin1String(what) +
                            QLatin1Char(')'));
}
} // namespace

Result<void> RunningBlockJournal::write(const SessionBlock& block, Durability durability) const {
    // Formatted into a buffer of its own: every value has a bounded length.
    DateTimeText start;
    DateTimeText at;
    formatDateTime(start, block.start);
    formatDateTime(at, block.end);
    std::array<char, maxSize> text;
    const int length =
        std::snprintf(text.data(), text.size(),
                      "%s\nid=%lld\nsession_id=%lld\nsession_block=%lld\nblockdate=%s\nat=%s\n"
                      "inbytes=%lld\noutbytes=%lld\n",
                      header.constData(), static_cast<long long>(block.id), static_cast<long long>(block.sessionId),
                      static_cast<long long>(block.sessionBlock), start, at, static_cast<long long>(block.inBytes),
                      static_cast<long long>(block.outBytes));
    // snprintf returns the length the full text would need, so a result of 4096 or more means the
    // text was cut short.
    if (length <= 0 || length >= int(text.size()))
        return Error::failed(path() + QStringLiteral(": the journal does not fit its buffer"));
    // A NotFound failure gets the folder made and exactly one more attempt; any second failure is
    // returned as it is.
    if (Result<void> written = m_file.replace(QByteArrayView(text.data(), length), durability); !written) {
        // The user's folder may not exist yet: made once, then written again.
        if (written.error().code != Error::Code::NotFound)
            return written;
        const QString folder = QFileInfo(path()).absolutePath();
        if (!QDir().mkpath(folder))
            return Error::io(folder + QStringLiteral(": cannot be created"));
        return m_file.replace(QByteArrayView(text.data(), length), durability);
    }
    return {};
}

Result<std::optional<SessionBlock>> RunningBlockJournal::read() const {
    const platform::FolderEntry entry = platform::FolderEntry::at(path());
    if (!entry.exists())
        return std::optional<SessionBlock>();
    if (!entry.isFile())
        return Error::accessDenied(path() + QStringLiteral(": not a file (a symbolic link is not followed)"));
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return Error::io(path() + QStringLiteral(": ") + file.errorString());
    // One byte past the limit is read so that a longer file is caught instead of quietly cut off.
    const QByteArray text = file.read(maxSize + 1);
    if (text.size() > maxSize)
        return bad(path(), "too long");
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.first() != header)
        return bad(path(), "header");

    QHash<QByteArray, QByteArray> values;
    // Parsing starts after the header. The text ends with '\n', so split leaves a last empty
    // element, which is skipped with any other blank line.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty())
            continue;
        const qsizetype equals = lines.at(i).indexOf('=');
        // Catches both a line without '=' (-1) and an empty key (0). A repeated key is allowed,
        // and its last value wins.
        if (equals <= 0)
            return bad(path(), "line");
        values.insert(lines.at(i).left(equals), lines.at(i).mid(equals + 1));
    }
    for (const QByteArray& key : keys) {
        if (!values.contains(key))
            return bad(path(), "missing value");
    }
    SessionBlock block;
    bool ok[5] = {};
    block.id = values.value("id").toLongLong(&ok[0]);
    block.sessionId = values.value("session_id").toLongLong(&ok[1]);
    block.sessionBlock = values.value("session_block").toLongLong(&ok[2]);
    block.inBytes = values.value("inbytes").toLongLong(&ok[3]);
    block.outBytes = values.value("outbytes").toLongLong(&ok[4]);
    block.start = SessionBlock::parseDateTime(QString::fromUtf8(values.value("blockdate")));
    block.end = SessionBlock::parseDateTime(QString::fromUtf8(values.value("at")));
    for (bool converted : ok) {
        if (!converted)
            return bad(path(), "number");
    }
    if (!block.start.isValid() || !block.end.isValid())
        return bad(path(), "time");
    // inBytes greater than the maximum minus outBytes means sumBytes would overflow.
    if (block.inBytes < 0 || block.outBytes < 0 || block.inBytes > std::numeric_limits<qint64>::max() - block.outBytes)
        return bad(path(), "totals");
    return std::optional<SessionBlock>(block);
}

QString RunningBlockJournal::unstoredPath(const QString& runningPath, const QDateTime& blockStart) {
    return runningPath + QLatin1Char('-') + blockStart.toString(unstoredStamp);
}

QStringList RunningBlockJournal::unstoredPaths(const QString& runningPath) {
    const QFileInfo running(runningPath);
    // Exactly the names unstoredPath gives: not the temporary files of a save in progress.
    // Compared by hand: a pattern (or a name filter, which becomes one) would bring in the
    // regular expression engine, at every start, for one folder's names.
    const QString prefix = running.fileName() + QLatin1Char('-');
    const auto isStamp = [](QStringView stamp) {
        return stamp.size() == 17 &&
               std::all_of(stamp.begin(), stamp.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    QStringList paths;
    // Stamps have a fixed width of digits, so name order is time order: oldest first.
    const QStringList names = running.dir().entryList(QDir::Files, QDir::Name);
    for (const QString& entry : names) {
        if (entry.startsWith(prefix) && isStamp(QStringView(entry).mid(prefix.size())))
            paths.append(running.dir().filePath(entry));
    }
    return paths;
}

void RunningBlockJournal::remove() const {
    // A failure to remove it is ignored.
    QFile::remove(path());
}

} // namespace kv
