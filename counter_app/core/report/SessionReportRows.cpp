/*
 * Reads the sessions table into column vectors using two queries: a count that sizes every column
 * once, then one select that fills the columns row by row. Each cell is converted on the way in.
 * Block numbers are clamped to 32 bits, byte counts are kept only when they are whole numbers, and
 * blockdate text becomes a packed decimal key that sorts like the time it encodes. After the last
 * row, the smallest and largest value of each grouping column are recomputed over all rows. The
 * date key can be packed from text or from a QDateTime, and unpacked back into a QDateTime.
 */
#include "counter_app/core/report/SessionReportRows.h"

#include "counter_app/core/store/SqliteDatabase.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sqlite3.h>

namespace kv {

namespace {

// The columns in the order of the statement.
enum Column { colYear, colMonth, colWeek, colDay, colDate, colIn, colOut, colTotal };

// Only what the report shows, in the order of the primary key, which is the row id and
// costs no sorting.
constexpr const char* selectRows = "SELECT blockyear, blockmonth, blockweek, blockday, blockdate, inbytes, outbytes,"
                                   " sumbytes FROM sessions ORDER BY id";

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// Prepares one statement whose text runs to its terminating NUL (length -1). On failure the error
// carries the SQL text; on success the statement is owned by a pointer that finalizes it when it
// goes out of scope.
Result<Statement> prepare(SqliteDatabase& db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(db.handle(), sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK)
        return db.error(rc, QString::fromLatin1(sql));
    return Statement(statement, &sqlite3_finalize);
}

// The cells are read as the statement's own values: each sqlite3_column_* call takes the
// connection's lock, a value read through sqlite3_value_* does not, which halves the cost of a
// million rows. This is sound only because the connection is used by one thread, the main one.
sqlite3_value* cell(sqlite3_stmt* row, int column) {
    return sqlite3_column_value(row, column);
}

// SMALLINT columns hold whatever was stored; out-of-range values are pinned to 32 bits.
qint32 smallInt(sqlite3_stmt* row, int column) {
    const sqlite3_int64 value = sqlite3_value_int64(cell(row, column));
    // For example, a stored 5000000000 comes back as 2147483647, and -5000000000 comes back as
    // -2147483648.
    if (value > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    if (value < std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(value);
}

// A byte count as a 64-bit integer: a number, a whole-number text, a real within range.
// Anything else has no count, which the report shows as "0".
std::optional<qint64> byteCount(sqlite3_stmt* row, int column) {
    sqlite3_value* value = cell(row, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return qint64{sqlite3_value_int64(value)};
    case SQLITE_FLOAT: {
        // The value is rounded before the range test, so 2.5 counts as 3. The bound of ±9.2e18
        // stays under the qint64 limit of about 9.22e18, which keeps the cast below defined.
        const double real = std::round(sqlite3_value_double(value));
        if (!std::isfinite(real) || real < -9.2e18 || real > 9.2e18)
            return std::nullopt;
        return static_cast<qint64>(real);
    }
    case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        if (text == nullptr || *text == '\0')
            return std::nullopt;
        char* end = nullptr;
        errno = 0;
        // strtoll must stop exactly at the terminating NUL, so "123" counts while "12 KB" and
        // "1.5" do not. A value beyond the 64-bit range sets ERANGE and also counts as none.
        const long long number = std::strtoll(text, &end, 10);
        if (errno != 0 || *end != '\0')
            return std::nullopt;
        return qint64{number};
    }
    default:
        return std::nullopt;
    }
}

// The digits text[from, from + count) as a number; -1 when one is not a digit.
int digits(const char* text, std::size_t from, std::size_t count) {
    int value = 0;
    // Reads exactly count characters without looking for a terminator, so the caller must have
    // checked the length first. Each step multiplies by ten, so "0042" gives 42.
    for (std::size_t i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

constexpr qint64 pack(qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute, qint64 second, qint64 ms) {
    // Each field shifts the earlier ones two decimal places (milliseconds three), so keys compare
    // in time order. Year 9999 yields a key near 10^17, far below the qint64 limit.
    return ((((((year * 100 + month) * 100 + day) * 100 + hour) * 100 + minute) * 100 + second) * 1000) + ms;
}

} // namespace

Result<SessionReportRows> SessionReportRows::read(SqliteDatabase& db) {
    if (!db.isOpen())
        return Error::failed(QStringLiteral("the database is not open"));
    SessionReportRows rows;
    std::size_t expected = 0;
    {
        // Counting first lets every column take its memory once.
        Result<Statement> count = prepare(db, "SELECT count(*) FROM sessions");
        if (!count)
            return count.error();
        const int rc = sqlite3_step(count->get());
        if (rc != SQLITE_ROW)
            return db.error(rc, QStringLiteral("SELECT count(*) FROM sessions"));
        // The max with 0 keeps a negative value from wrapping into a huge size_t. The block ends
        // here, so the count statement is finalized before the select is prepared.
        expected = static_cast<std::size_t>(std::max<sqlite3_int64>(0, sqlite3_column_int64(count->get(), 0)));
    }
    // Every column is sized to the count up front, so set() writes in place instead of growing the
    // vectors.
    rows.resize(expected);
    Result<Statement> select = prepare(db, selectRows);
    if (!select)
        return select.error();
    sqlite3_stmt* row = select->get();
    std::size_t read = 0;
    // read counts the rows stepped so far. The loop ends only at SQLITE_DONE; any other result
    // that is not a row returns the error and discards what was read.
    for (;; ++read) {
        const int rc = sqlite3_step(row);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            return db.error(rc, QString::fromLatin1(selectRows));
        const qint32 fields[FieldCount] = {smallInt(row, colYear), smallInt(row, colMonth), smallInt(row, colWeek),
                                           smallInt(row, colDay)};
        qint64 date = NoDate;
        // Only a text value can become a date; NULL, numbers and blobs keep NoDate. The byte
        // length is passed because packDate checks it instead of scanning for a terminator.
        if (sqlite3_value* stored = cell(row, colDate); sqlite3_value_type(stored) == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_value_text(stored));
            date = packDate(text, static_cast<std::size_t>(sqlite3_value_bytes(stored)));
        }
        const std::optional<qint64> volumes[VolumeCount] = {byteCount(row, colIn), byteCount(row, colOut),
                                                            byteCount(row, colTotal)};
        // Rows that another program added after the count are simply appended.
        if (read < expected)
            rows.set(read, fields, date, volumes);
        else
            rows.append(fields, date, volumes);
    }
    // When fewer rows arrive than were counted, for instance after deletions between the two
    // queries, every column is trimmed to what was filled.
    if (read < expected)
        rows.resize(read);
    // The ranges are recomputed over all rows, including those that append() already folded in.
    rows.findRanges();
    return rows;
}

void SessionReportRows::resize(std::size_t rows) {
    for (std::vector<qint32>& f : m_fields)
        f.resize(rows);
    m_date.resize(rows);
    for (std::vector<qint64>& v : m_volumes)
        v.resize(rows);
    m_missing.resize(rows);
}

void SessionReportRows::set(std::size_t row, const qint32 (&fields)[FieldCount], qint64 dateKey,
                            const std::optional<qint64> (&volumes)[VolumeCount]) {
    for (int f = 0; f < FieldCount; ++f)
        m_fields[f][row] = fields[f];
    m_date[row] = dateKey;
    // missing gets bit v for each volume without a number, and that volume's stored value is 0.
    // With In and Total absent, for example, the byte is 0b101.
    std::uint8_t missing = 0;
    for (int v = 0; v < VolumeCount; ++v) {
        m_volumes[v][row] = volumes[v].value_or(0);
        if (!volumes[v])
            missing = static_cast<std::uint8_t>(missing | (1u << v));
    }
    m_missing[row] = missing;
}

void SessionReportRows::append(const qint32 (&fields)[FieldCount], qint64 dateKey,
                               const std::optional<qint64> (&volumes)[VolumeCount]) {
    // first is taken before the resize. The new row then seeds the range instead of being compared
    // against the zero initial values.
    const bool first = empty();
    resize(size() + 1);
    set(size() - 1, fields, dateKey, volumes);
    for (int f = 0; f < FieldCount; ++f) {
        m_min[f] = first ? fields[f] : std::min(m_min[f], fields[f]);
        m_max[f] = first ? fields[f] : std::max(m_max[f], fields[f]);
    }
}

void SessionReportRows::findRanges() {
    for (int f = 0; f < FieldCount; ++f) {
        const auto [lowest, highest] = std::minmax_element(m_fields[f].begin(), m_fields[f].end());
        // With no rows, minmax_element returns end() for both, and the range becomes 0 to 0.
        m_min[f] = lowest != m_fields[f].end() ? *lowest : 0;
        m_max[f] = highest != m_fields[f].end() ? *highest : 0;
    }
}

qint64 SessionReportRows::packDate(const char* text, std::size_t length) {
    // yyyy-MM-dd hh:mm:ss, then optionally .zzz
    if (text == nullptr || (length != 19 && length != 23))
        return NoDate;
    // The separators sit at fixed places. Between date and time, both a space and the ISO "T" are
    // accepted.
    if (text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T') || text[13] != ':' || text[16] != ':')
        return NoDate;
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    const int hour = digits(text, 11, 2);
    const int minute = digits(text, 14, 2);
    const int second = digits(text, 17, 2);
    int ms = 0;
    if (length == 23) {
        if (text[19] != '.')
            return NoDate;
        ms = digits(text, 20, 3);
    }
    // digits yields -1 for a non-digit, and every lower bound here rejects -1. The day is checked
    // only against 31 at this point.
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59 || ms < 0)
        return NoDate;
    return pack(year, month, day, hour, minute, second, ms);
}

qint64 SessionReportRows::packDate(const QDateTime& when) {
    if (!when.isValid())
        return NoDate;
    const QDate d = when.date();
    const QTime t = when.time();
    // msec() lies in 0..999, so the three-digit millisecond place never carries into the seconds.
    return pack(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

QDateTime SessionReportRows::unpackDate(qint64 key) {
    // NoDate is the smallest qint64 and also fails the second test; no negative key has a date.
    if (key == NoDate || key < 0)
        return {};
    // The fields come off the low end in the reverse order of pack: three digits of milliseconds,
    // then two digits each, and the year is what remains.
    const int ms = static_cast<int>(key % 1000);
    key /= 1000;
    const int second = static_cast<int>(key % 100);
    key /= 100;
    const int minute = static_cast<int>(key % 100);
    key /= 100;
    const int hour = static_cast<int>(key % 100);
    key /= 100;
    const int day = static_cast<int>(key % 100);
    key /= 100;
    const int month = static_cast<int>(key % 100);
    const int year = static_cast<int>(key / 100);
    // QDate checks the day against the month. A key packed from text with day 31 in a 30-day month
    // therefore unpacks to an empty, invalid QDateTime.
    const QDate date(year, month, day);
    if (!date.isValid())
        return {};
    return QDateTime(date, QTime(hour, minute, second, ms));
}

} // namespace kv
