#pragma once

#include "counter_app/core/report/SessionReportRows.h"
#include "platform/Result.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kv {

class ByteFormatter;
class SqliteDatabase;

// The report page's grouped view of the stored session blocks. The rows are always grouped
// by blockyear first; the chosen view adds the month and day, the week, the month, or
// nothing below it. Groups and rows are sorted descending: the grouping columns in their
// order, then the remaining ones by the columns' sort order (year, month, week, day) and
// finally blockdate. Every group carries the sums of the three volume columns.
//
// Only the groups exist as records; a row is addressed by its position in the sorted order,
// so switching the view re-sorts and re-sums a million rows without building anything per
// row.
class SessionReport final {
    Q_DISABLE_COPY_MOVE(SessionReport)

public:
    using Field = SessionReportRows::Field;
    using Volume = SessionReportRows::Volume;

    // The items of the view choice, in their order.
    enum View { DayView = 0, WeekView = 1, MonthView = 2, YearView = 3 };

    // A group's sum of one volume column. It has no value while no row of the group has
    // one, nor once it no longer fits 64 bits; the report shows "0" then.
    class ByteSum {
    public:
        void add(std::optional<qint64> bytes) {
            if (bytes)
                addBytes(*bytes);
        }
        void add(const ByteSum& other) {
            m_failed = m_failed || other.m_failed;
            if (other.m_hasValue)
                addBytes(other.m_bytes);
        }
        std::optional<qint64> value() const {
            if (!m_hasValue || m_failed)
                return std::nullopt;
            return m_bytes;
        }

    private:
        void addBytes(qint64 bytes) {
            m_hasValue = true;
            if (__builtin_add_overflow(m_bytes, bytes, &m_bytes))
                m_failed = true;
        }

        qint64 m_bytes = 0;
        bool m_hasValue = false;
        bool m_failed = false;
    };

    struct Group {
        Field field = Field::Year;
        qint32 value = 0;
        std::uint32_t parent = 0;     // in the level above; 0 for the year groups
        std::uint32_t firstChild = 0; // the groups of the level below
        std::uint32_t childCount = 0;
        std::uint32_t firstRow = 0; // positions in the sorted order
        std::uint32_t rowCount = 0;
        ByteSum sums[SessionReportRows::VolumeCount];
    };

    SessionReport();
    ~SessionReport();

    // Reads the table again and groups it for the current view. On failure the report
    // keeps what it showed.
    Result<void> load(SqliteDatabase& db);
    // Whether the table may have changed since the last load: a row written, changed or
    // deleted through this connection, or by another program that shares the file.
    bool isStale(SqliteDatabase& db) const;
    // Groups rows that come from elsewhere than the table.
    void setRows(SessionReportRows rows);

    // The view choice's grouping; any other item leaves the grouping as it is (false).
    bool setView(int item);
    View view() const { return m_view; }
    // The grouping columns of a view, top level first.
    static const std::vector<Field>& groupFields(View view);

    int levelCount() const { return static_cast<int>(m_levels.size()); }
    const std::vector<Group>& groups(int level) const { return m_levels[static_cast<std::size_t>(level)]; }

    const SessionReportRows& rows() const { return m_rows; }
    std::size_t rowCount() const { return m_order.size(); }
    // The row (in the table's order) shown at a position of the sorted order.
    std::size_t rowAt(std::size_t position) const { return m_order[position]; }
    // Where the row with the highest block number is shown; rowCount() when there is none.
    std::size_t positionOfLastBlock() const;

    // The text of a volume cell or sum: FormatBytes, or "0" when there is no number.
    static QString byteText(std::optional<qint64> bytes, const ByteFormatter& format);
    // Rows alternate in colour, counted from the first row of their group: the even ones
    // (the first, the third, ...) are shaded, the odd ones white.
    static bool isShadedRow(std::size_t positionInGroup) { return positionInGroup % 2 == 0; }

private:
    void sortByDate();
    void regroup();
    void sortDescending(Field field);
    void buildGroups();

    SessionReportRows m_rows;
    View m_view = WeekView;
    std::vector<std::uint32_t> m_byDate; // newest first, the same for every view
    std::vector<std::uint32_t> m_order;
    std::vector<std::uint32_t> m_scratch;
    std::vector<std::uint32_t> m_counts;
    std::vector<std::vector<Group>> m_levels;

    // What the connection had seen when the rows were read.
    qint64 m_dataVersion = -1;
    qint64 m_totalChanges = -1;
};

} // namespace kv
