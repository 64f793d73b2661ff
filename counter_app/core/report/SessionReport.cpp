#include "counter_app/core/report/SessionReport.h"

#include "counter_app/core/store/SqliteDatabase.h"
#include "counter_app/core/text/ByteFormatter.h"

#include <algorithm>
#include <array>
#include <sqlite3.h>

namespace kv {

namespace {

using Field = SessionReportRows::Field;

// Columns whose values span more than this are sorted by comparison instead of counting.
constexpr qint64 maxCountingRange = qint64{1} << 16;

// The version number SQLite gives the file as this connection sees it; it changes when
// another connection commits a change.
qint64 dataVersion(SqliteDatabase& db) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db.handle(), "PRAGMA data_version", -1, &statement, nullptr) != SQLITE_OK)
        return -1;
    const qint64 version = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    return version;
}

} // namespace

SessionReport::SessionReport() {
    regroup();
}

SessionReport::~SessionReport() = default;

const std::vector<Field>& SessionReport::groupFields(View view) {
    static const std::array<std::vector<Field>, 4> fields{{
        {Field::Year, Field::Month, Field::Day}, // day view
        {Field::Year, Field::Week},              // week view
        {Field::Year, Field::Month},             // month view
        {Field::Year},                           // year view
    }};
    return fields[static_cast<std::size_t>(view)];
}

Result<void> SessionReport::load(SqliteDatabase& db) {
    const qint64 version = dataVersion(db);
    const qint64 changes = db.isOpen() ? qint64{sqlite3_total_changes64(db.handle())} : -1;
    Result<SessionReportRows> rows = SessionReportRows::read(db);
    if (!rows)
        return rows.error();
    setRows(std::move(*rows));
    m_dataVersion = version;
    m_totalChanges = changes;
    return {};
}

bool SessionReport::isStale(SqliteDatabase& db) const {
    if (!db.isOpen())
        return false;
    return dataVersion(db) != m_dataVersion || qint64{sqlite3_total_changes64(db.handle())} != m_totalChanges;
}

void SessionReport::setRows(SessionReportRows rows) {
    m_rows = std::move(rows);
    sortByDate();
    regroup();
}

bool SessionReport::setView(int item) {
    if (item < DayView || item > YearView)
        return false;
    m_view = static_cast<View>(item);
    regroup();
    return true;
}

std::size_t SessionReport::positionOfLastBlock() const {
    if (m_order.empty())
        return 0;
    const auto last = static_cast<std::uint32_t>(m_order.size() - 1);
    return static_cast<std::size_t>(std::find(m_order.begin(), m_order.end(), last) - m_order.begin());
}

QString SessionReport::byteText(std::optional<qint64> bytes, const ByteFormatter& format) {
    return bytes ? format.FormatBytes(*bytes) : QStringLiteral("0");
}

void SessionReport::sortByDate() {
    const std::size_t n = m_rows.size();
    m_byDate.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        m_byDate[i] = static_cast<std::uint32_t>(n - 1 - i);
    // Blocks are numbered as they are written, so the table's order is nearly always the
    // order of their dates, and newest first is simply the reverse. Otherwise (a clock set
    // back, another instance's blocks) sort; equal dates put the higher number first.
    bool ascending = true;
    for (std::size_t i = 1; i < n && ascending; ++i)
        ascending = m_rows.dateKey(i - 1) <= m_rows.dateKey(i);
    if (ascending)
        return;
    std::sort(m_byDate.begin(), m_byDate.end(), [this](std::uint32_t a, std::uint32_t b) {
        const qint64 ka = m_rows.dateKey(a);
        const qint64 kb = m_rows.dateKey(b);
        return ka != kb ? ka > kb : a > b;
    });
}

void SessionReport::regroup() {
    // The full sort key: the grouping columns in their levels' order, then the remaining
    // columns in their own sort order, then the date. Stable passes from the least
    // significant column up, starting from the date order, give exactly that.
    const std::vector<Field>& grouped = groupFields(m_view);
    std::vector<Field> key = grouped;
    for (Field f : {Field::Year, Field::Month, Field::Week, Field::Day}) {
        if (std::find(grouped.begin(), grouped.end(), f) == grouped.end())
            key.push_back(f);
    }
    m_order = m_byDate;
    for (auto f = key.rbegin(); f != key.rend(); ++f)
        sortDescending(*f);
    buildGroups();
}

void SessionReport::sortDescending(Field field) {
    const std::vector<qint32>& values = m_rows.field(field);
    const qint32 highest = m_rows.maximum(field);
    const qint64 range = qint64{highest} - m_rows.minimum(field) + 1;
    if (m_order.empty() || range == 1)
        return;
    if (range > maxCountingRange) {
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&values](std::uint32_t a, std::uint32_t b) { return values[a] > values[b]; });
        return;
    }
    // A counting sort: one pass to count each value, one to place the rows, stable.
    const auto bucket = [&values, highest](std::uint32_t row) {
        return static_cast<std::size_t>(qint64{highest} - values[row]);
    };
    m_counts.assign(static_cast<std::size_t>(range) + 1, 0);
    for (std::uint32_t row : m_order)
        ++m_counts[bucket(row) + 1];
    for (std::size_t b = 1; b < m_counts.size(); ++b)
        m_counts[b] += m_counts[b - 1];
    m_scratch.resize(m_order.size());
    for (std::uint32_t row : m_order)
        m_scratch[m_counts[bucket(row)]++] = row;
    m_order.swap(m_scratch);
}

void SessionReport::buildGroups() {
    const std::vector<Field>& fields = groupFields(m_view);
    const std::size_t levels = fields.size();
    // Keep the levels' memory from one view to the next.
    m_levels.resize(levels);
    for (std::vector<Group>& level : m_levels)
        level.clear();
    if (m_order.empty())
        return;

    const std::vector<qint32>* columns[SessionReportRows::FieldCount] = {};
    for (std::size_t l = 0; l < levels; ++l)
        columns[l] = &m_rows.field(fields[l]);
    const auto close = [this](std::size_t level, std::uint32_t end) {
        Group& group = m_levels[level].back();
        group.rowCount = end - group.firstRow;
        if (level > 0) {
            Group& parent = m_levels[level - 1].back();
            for (int v = 0; v < SessionReportRows::VolumeCount; ++v)
                parent.sums[v].add(group.sums[v]);
        }
    };

    const auto count = static_cast<std::uint32_t>(m_order.size());
    const std::size_t deepest = levels - 1;
    for (std::uint32_t position = 0; position < count; ++position) {
        const std::uint32_t row = m_order[position];
        // The first level whose value differs from the open group's starts new groups
        // there and below.
        std::size_t changed = 0;
        if (position > 0) {
            changed = levels;
            for (std::size_t l = 0; l < levels; ++l) {
                if ((*columns[l])[row] != m_levels[l].back().value) {
                    changed = l;
                    break;
                }
            }
            for (std::size_t l = levels; l-- > changed;)
                close(l, position);
        }
        for (std::size_t l = changed; l < levels; ++l) {
            Group group;
            group.field = fields[l];
            group.value = (*columns[l])[row];
            group.firstRow = position;
            if (l > 0) {
                Group& parent = m_levels[l - 1].back();
                group.parent = static_cast<std::uint32_t>(m_levels[l - 1].size() - 1);
                if (parent.childCount++ == 0)
                    parent.firstChild = static_cast<std::uint32_t>(m_levels[l].size());
            }
            m_levels[l].push_back(group);
        }
        Group& leaf = m_levels[deepest].back();
        for (int v = 0; v < SessionReportRows::VolumeCount; ++v)
            leaf.sums[v].add(m_rows.volume(static_cast<Volume>(v), row));
    }
    for (std::size_t l = levels; l-- > 0;)
        close(l, count);
}

} // namespace kv
