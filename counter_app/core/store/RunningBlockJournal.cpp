#include "counter_app/core/store/RunningBlockJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <limits>

namespace kv {

namespace {
const QByteArray header = QByteArrayLiteral("brimlet running block 1");
const QByteArray keys[] = {"id", "session_id", "session_block", "blockdate", "at", "inbytes", "outbytes"};
constexpr qint64 maxSize = 4096;
const QString unstoredStamp = QStringLiteral("yyyyMMddhhmmsszzz");

QByteArray line(const char* key, const QByteArray& value) {
    QByteArray text(key);
    text.append('=').append(value).append('\n');
    return text;
}
QByteArray line(const char* key, const QString& value) {
    return line(key, value.toUtf8());
}
QByteArray line(const char* key, qint64 value) {
    return line(key, QByteArray::number(value));
}

Error bad(const QString& path, const char* what) {
    return Error::badFormat(path + QStringLiteral(": not a running block journal (") + QLatin1String(what) +
                            QLatin1Char(')'));
}
} // namespace

Result<void> RunningBlockJournal::write(const SessionBlock& block) const {
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        return Error::io(folder + QStringLiteral(": cannot be created"));
    QByteArray text = header + '\n';
    text += line("id", block.id);
    text += line("session_id", block.sessionId);
    text += line("session_block", block.sessionBlock);
    text += line("blockdate", SessionBlock::dateTimeText(block.start));
    text += line("at", SessionBlock::dateTimeText(block.end));
    text += line("inbytes", block.inBytes);
    text += line("outbytes", block.outBytes);

    // QSaveFile writes beside the target, syncs the data to disk and renames it into
    // place only on commit.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return Error::io(m_path + QStringLiteral(": ") + file.errorString());
    return {};
}

Result<std::optional<SessionBlock>> RunningBlockJournal::read() const {
    QFile file(m_path);
    if (!file.exists())
        return std::optional<SessionBlock>();
    if (!file.open(QIODevice::ReadOnly))
        return Error::io(m_path + QStringLiteral(": ") + file.errorString());
    const QByteArray text = file.read(maxSize + 1);
    if (text.size() > maxSize)
        return bad(m_path, "too long");
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.first() != header)
        return bad(m_path, "header");

    QHash<QByteArray, QByteArray> values;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty())
            continue;
        const qsizetype equals = lines.at(i).indexOf('=');
        if (equals <= 0)
            return bad(m_path, "line");
        values.insert(lines.at(i).left(equals), lines.at(i).mid(equals + 1));
    }
    for (const QByteArray& key : keys) {
        if (!values.contains(key))
            return bad(m_path, "missing value");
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
            return bad(m_path, "number");
    }
    if (!block.start.isValid() || !block.end.isValid())
        return bad(m_path, "time");
    if (block.inBytes < 0 || block.outBytes < 0 || block.inBytes > std::numeric_limits<qint64>::max() - block.outBytes)
        return bad(m_path, "totals");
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
    const QStringList names = running.dir().entryList(QDir::Files, QDir::Name);
    for (const QString& entry : names) {
        if (entry.startsWith(prefix) && isStamp(QStringView(entry).mid(prefix.size())))
            paths.append(running.dir().filePath(entry));
    }
    return paths;
}

void RunningBlockJournal::remove() const {
    QFile::remove(m_path);
}

} // namespace kv
