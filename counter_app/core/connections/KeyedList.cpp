/*
 * Keeps the adapter reader's entries in the order they were appended and finds entries and
 * "Name=value" lines by scanning from the front, case ignored.
 */
#include "counter_app/core/connections/KeyedList.h"

namespace kv {

KeyedList::Entry& KeyedList::append(const QString& key) {
    m_entries.push_back(Entry{key, QStringList()});
    return m_entries.back();
}

const KeyedList::Entry* KeyedList::find(QStringView key) const {
    for (const Entry& entry : m_entries) {
        if (QStringView(entry.key).compare(key, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

QString KeyedList::value(const QStringList& lines, QStringView name) {
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // For "Speed=10=x" and name "speed" the value is "10=x"; a line without "=" never matches.
        if (equals >= 0 && QStringView(line).left(equals).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1);
    }
    return QString();
}

} // namespace kv
