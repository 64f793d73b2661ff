#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace kv {

// What the network adapter reader returns: entries in the order the adapters were listed,
// each a key (the adapter's index as text) with its lines "Name=value". The list owns the
// lines; copying or dropping the list copies or frees them with it.
class KeyedList {
public:
    struct Entry {
        QString key;
        QStringList lines;
    };

    Entry& append(const QString& key);
    // The first entry whose key equals key, letter case ignored; null when there is none.
    const Entry* find(QStringView key) const;

    qsizetype size() const { return static_cast<qsizetype>(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    const Entry& at(qsizetype i) const { return m_entries.at(static_cast<std::size_t>(i)); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    // The value of the first line named name (letter case ignored): the text after its
    // first "=". Empty when no line has that name.
    static QString value(const QStringList& lines, QStringView name);

private:
    std::vector<Entry> m_entries;
};

} // namespace kv
