#pragma once

#include "platform/Result.h"

#include <QDateTime>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace kv {

class SqliteDatabase;

// The columns of the table sessions that the report shows, read in one pass in the order
// of the block numbers, one vector per column. A million rows take about 40 MB this way;
// the grouping sorts and sums them without touching the database again.
class SessionReportRows final {
public:
    // The grouping columns, in the order of their sort priority.
    enum Field { Year, Month, Week, Day, FieldCount };
    // The volume columns.
    enum Volume { In, Out, Total, VolumeCount };

    // blockdate as one comparable number (yyyyMMddhhmmsszzz); rows without a readable date
    // get the smallest, so they sort last in the report's descending order.
    static constexpr qint64 NoDate = std::numeric_limits<qint64>::min();

    // Every row of the table, the last block number's row last.
    static Result<SessionReportRows> read(SqliteDatabase& db);

    std::size_t size() const { return m_date.size(); }
    bool empty() const { return m_date.empty(); }

    const std::vector<qint32>& field(Field f) const { return m_fields[f]; }
    // The smallest and largest value of a grouping column (0 and 0 for no rows).
    qint32 minimum(Field f) const { return m_min[f]; }
    qint32 maximum(Field f) const { return m_max[f]; }

    qint64 dateKey(std::size_t row) const { return m_date[row]; }
    QDateTime date(std::size_t row) const { return unpackDate(m_date[row]); }

    // A volume cell: empty where the table holds no number.
    std::optional<qint64> volume(Volume v, std::size_t row) const {
        if ((m_missing[row] & (1u << v)) != 0)
            return std::nullopt;
        return m_volumes[v][row];
    }

    // Appends one row; for building a report without a database.
    void append(const qint32 (&fields)[FieldCount], qint64 dateKey,
                const std::optional<qint64> (&volumes)[VolumeCount]);

    // The stored text of blockdate ("yyyy-MM-dd hh:mm:ss.zzz", milliseconds optional) as a
    // date key; NoDate for anything else.
    static qint64 packDate(const char* text, std::size_t length);
    static qint64 packDate(const QDateTime& when);
    static QDateTime unpackDate(qint64 key);

private:
    void resize(std::size_t rows);
    void set(std::size_t row, const qint32 (&fields)[FieldCount], qint64 dateKey,
             const std::optional<qint64> (&volumes)[VolumeCount]);
    void findRanges();

    std::vector<qint32> m_fields[FieldCount];
    qint32 m_min[FieldCount] = {};
    qint32 m_max[FieldCount] = {};
    std::vector<qint64> m_date;
    std::vector<qint64> m_volumes[VolumeCount];
    std::vector<std::uint8_t> m_missing; // bit v set: volume v is empty
};

} // namespace kv
