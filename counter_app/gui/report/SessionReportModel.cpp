/*
 * Presents the grouped session report as a read-only Qt tree of group rows, block rows and one
 * footer per group. An index stores no record of its own: its internal id packs its parent node, a
 * level and a group number, and itemOf turns that node plus the index's row back into a subgroup,
 * a block row or the footer by comparing the row with the parent group's counts. reload, setRows
 * and setView replace the report inside a model reset, so views drop every index they hold.
 * setByteFormatter and retranslate only ask views to repaint. displayText reads group sums from
 * the groups, and dates and volumes from the stored rows.
 */
#include "counter_app/gui/report/SessionReportModel.h"

#include "components/i18n/LanguageDispatcher.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPalette>

#include <algorithm>

namespace kv {

namespace {

// Two bits of a packed id hold the level; the group number takes the bits above them.
constexpr int levelBits = 2; // at most three group levels
constexpr quintptr levelMask = (quintptr{1} << levelBits) - 1;

// Indexed by a group's field, so the order follows SessionReportRows' field numbering.
constexpr const char* fieldCaptionIds[SessionReportRows::FieldCount] = {"T_options.columnYear", "T_options.columnMonth",
                                                                        "T_options.columnWeek", "T_options.columnDay"};
// Indexed by grid column in headerData.
constexpr const char* columnCaptionIds[SessionReportModel::ColumnCount] = {
    "T_options.columnDate", "T_options.columnIn", "T_options.columnOut", "T_options.columnTotal"};

// The volume column shown in a grid column; none for the date.
std::optional<SessionReportRows::Volume> volumeOf(int column) {
    switch (column) {
    case SessionReportModel::columnIn:
        return SessionReportRows::In;
    case SessionReportModel::columnOut:
        return SessionReportRows::Out;
    case SessionReportModel::columnTotal:
        return SessionReportRows::Total;
    default:
        return std::nullopt;
    }
}

// The user's short date with the full year, and the time with seconds; ISO dates where the
// locale has no conventions of its own.
QString dateTimeFormat(const QLocale& locale) {
    // The C locale has no date conventions of its own, so it gets ISO dates.
    if (locale.language() == QLocale::C)
        return QStringLiteral("yyyy-MM-dd HH:mm:ss");
    QString date = locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year is widened: "dd/MM/yy" becomes "dd/MM/yyyy", and a pattern that already has
    // "yyyy" is left alone.
    if (!date.contains(QLatin1String("yyyy")))
        date.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return date + QStringLiteral(" HH:mm:ss");
}

} // namespace

const QColor SessionReportModel::shadedRowColor = QColor(0xF0, 0xF0, 0xF0);
const QColor SessionReportModel::headerColor = QColor(0xA6, 0xCA, 0xF0); // sky blue
// The desktop's colour for hot-tracked items, which the group rows used; Linux palettes have
// no such role, so it is the classic value.
const QColor SessionReportModel::groupColor = QColor(0x00, 0x66, 0xCC);

SessionReportModel::SessionReportModel(QObject* parent)
    : QAbstractItemModel(parent) {
    // Fills the captions and the date format before any view asks for them.
    retranslate();
}

SessionReportModel::~SessionReportModel() = default;

void SessionReportModel::setByteFormatter(const ByteFormatter& bytes) {
    // The same formatter again costs no repaint.
    if (bytes == m_bytes)
        return;
    m_bytes = bytes;
    // Skipped for an empty model, where index(0, 0) would be invalid.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

bool SessionReportModel::reload(SqliteDatabase& db) {
    // The reset brackets the load whether or not it succeeds, so views read the model again even
    // after a failed read.
    beginResetModel();
    const bool loaded = m_report.load(db).ok();
    endResetModel();
    return loaded;
}

void SessionReportModel::setRows(SessionReportRows rows) {
    beginResetModel();
    m_report.setRows(std::move(rows));
    endResetModel();
}

bool SessionReportModel::setView(int item) {
    // The range is checked before any reset, so a rejected item costs the views nothing.
    if (item < SessionReport::DayView || item > SessionReport::YearView)
        return false;
    beginResetModel();
    m_report.setView(item);
    endResetModel();
    return true;
}

void SessionReportModel::retranslate() {
    for (int f = 0; f < SessionReportRows::FieldCount; ++f)
        m_fieldCaptions[f] = kv::tr(fieldCaptionIds[f]);
    m_dateFormat = dateTimeFormat(QLocale());
    // headerData translates its captions on each call, so this signal only makes views ask again.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

// The +1 keeps 0 for the root, which level 0 group 0 would otherwise also pack to. For example,
// level 1, group 5 gives ((5 << 2) | 1) + 1 = 22.
quintptr SessionReportModel::nodeId(Node node) {
    if (node.level < 0)
        return 0;
    return ((quintptr{node.group} << levelBits) | quintptr(node.level)) + 1;
}

// Reverses nodeId: 22 becomes 21, so the level is 21 & 3 = 1 and the group is 21 >> 2 = 5.
SessionReportModel::Node SessionReportModel::nodeOf(quintptr id) {
    if (id == 0)
        return {};
    --id;
    return {int(id & levelMask), std::uint32_t(id >> levelBits)};
}

const SessionReport::Group& SessionReportModel::groupOf(Node node) const {
    return m_report.groups(node.level)[node.group];
}

// The root's children are the level-0 groups. A group at the deepest level holds block rows, and
// any other group holds subgroups. A deepest group with 3 rows has 4 children, and row 3 is its
// footer.
int SessionReportModel::childCount(Node node) const {
    if (node.level < 0)
        return m_report.levelCount() > 0 ? int(m_report.groups(0).size()) : 0;
    const SessionReport::Group& group = groupOf(node);
    const bool deepest = node.level == m_report.levelCount() - 1;
    // The footer is the last child.
    return int(deepest ? group.rowCount : group.childCount) + 1;
}

// The index's id names its parent, and the row picks one of that parent's children. Under the
// root, row n is level-0 group n.
SessionReportModel::Item SessionReportModel::itemOf(const QModelIndex& index) const {
    const Node above = nodeOf(index.internalId());
    const auto row = std::uint32_t(index.row());
    Item item;
    if (above.level < 0) {
        item.kind = Kind::Group;
        item.group = {0, row};
        return item;
    }
    const SessionReport::Group& group = groupOf(above);
    item.group = above;
    if (above.level < m_report.levelCount() - 1) {
        // Subgroups are numbered from firstChild. With firstChild 7, row 2 is group 9 one level
        // down, and the row equal to childCount is the footer.
        if (row < group.childCount) {
            item.kind = Kind::Group;
            item.group = {above.level + 1, group.firstChild + row};
        } else {
            item.kind = Kind::Footer;
        }
    } else if (row < group.rowCount) {
        item.kind = Kind::Row;
        item.position = group.firstRow + row;
        item.inGroup = row;
    } else {
        item.kind = Kind::Footer;
    }
    return item;
}

SessionReportModel::Kind SessionReportModel::kind(const QModelIndex& index) const {
    return itemOf(index).kind;
}

const SessionReport::Group* SessionReportModel::group(const QModelIndex& index) const {
    // An invalid index carries id 0 and row -1, which itemOf would read as a level-0 group, so it
    // is turned away first.
    if (!index.isValid())
        return nullptr;
    const Item item = itemOf(index);
    return item.kind == Kind::Group ? &groupOf(item.group) : nullptr;
}

// At each level a binary search finds the last group whose firstRow is not above the position,
// then the search continues among that group's children. For example, with firstRows 0, 10 and 25
// and position 12, upper_bound stops at 25, and one step back gives the group starting at 10.
QModelIndex SessionReportModel::lastBlockIndex() const {
    if (m_report.rowCount() == 0)
        return {};
    const auto position = std::uint32_t(m_report.positionOfLastBlock());
    // Down the levels to the group that holds the position; groups lie in position order.
    Node node{0, 0};
    std::uint32_t first = 0;
    std::uint32_t count = std::uint32_t(m_report.groups(0).size());
    for (int level = 0;; ++level) {
        const std::vector<SessionReport::Group>& groups = m_report.groups(level);
        const auto begin = groups.begin() + first;
        const auto holder =
            std::upper_bound(begin, begin + count, position,
                             [](std::uint32_t p, const SessionReport::Group& g) { return p < g.firstRow; }) -
            1;
        node = {level, std::uint32_t(holder - groups.begin())};
        if (level == m_report.levelCount() - 1)
            break;
        first = holder->firstChild;
        count = holder->childCount;
    }
    // The row within the deepest group is the offset from its firstRow, 12 - 10 = 2 in that
    // example.
    return createIndex(int(position - groupOf(node).firstRow), columnDate, nodeId(node));
}

QModelIndex SessionReportModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= ColumnCount)
        return {};
    Node node;
    if (parent.isValid()) {
        const Item above = itemOf(parent);
        // Only column 0 of a group row has children, matching rowCount, so block rows and footers
        // never become parents.
        if (parent.column() != 0 || above.kind != Kind::Group)
            return {};
        node = above.group;
    }
    // The bound counts the footer as the last child.
    if (row >= childCount(node))
        return {};
    return createIndex(row, column, nodeId(node));
}

QModelIndex SessionReportModel::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return {};
    const Node above = nodeOf(child.internalId());
    if (above.level < 0)
        return {};
    // A level-0 group is a top-level row whose row number is its group number.
    if (above.level == 0)
        return createIndex(int(above.group), 0, quintptr{0});
    const Node grand{above.level - 1, groupOf(above).parent};
    // Inverse of itemOf: group 9 under a parent whose firstChild is 7 is row 2 of that parent.
    return createIndex(int(above.group - groupOf(grand).firstChild), 0, nodeId(grand));
}

int SessionReportModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return childCount({});
    // Columns other than 0 report no children, as index() grants none.
    if (parent.column() != 0)
        return 0;
    const Item item = itemOf(parent);
    return item.kind == Kind::Group ? childCount(item.group) : 0;
}

int SessionReportModel::columnCount(const QModelIndex&) const {
    return ColumnCount;
}

bool SessionReportModel::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

Qt::ItemFlags SessionReportModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Nothing is editable; every valid index is only enabled and selectable.
    const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Telling the view that rows and footers are leaves spares it a question per row when
    // it expands everything.
    return kind(index) == Kind::Group ? shown : shown | Qt::ItemNeverHasChildren;
}

QVariant SessionReportModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const Item item = itemOf(index);
    switch (role) {
    case Qt::DisplayRole:
        return displayText(item, index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(index.column() == columnDate ? Qt::AlignLeft | Qt::AlignVCenter
                                                                : Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        switch (item.kind) {
        case Kind::Group:
            return groupColor;
        case Kind::Footer:
            return headerColor;
        case Kind::Row:
            // Shading counts from each group's first row, because inGroup restarts in every group.
            return SessionReport::isShadedRow(item.inGroup) ? shadedRowColor : QColor(Qt::white);
        }
        return {};
    case Qt::ForegroundRole:
        if (item.kind == Kind::Group)
            return QColor(Qt::white);
        return QColor(Qt::black);
    default:
        return {};
    }
}

QVariant SessionReportModel::displayText(const Item& item, int column) const {
    // Empty for the date column, which every kind handles apart from the volumes.
    const std::optional<SessionReportRows::Volume> volume = volumeOf(column);
    switch (item.kind) {
    case Kind::Group: {
        const SessionReport::Group& group = groupOf(item.group);
        if (column == columnDate)
            return QString(m_fieldCaptions[group.field] + QStringLiteral(": ") + QString::number(group.value));
        // The group row carries the total; the footer carries all three sums.
        if (column == columnTotal)
            return SessionReport::byteText(group.sums[SessionReportRows::Total].value(), m_bytes);
        return {};
    }
    case Kind::Footer:
        if (!volume)
            return {};
        // A footer sums its parent group, whose node itemOf stored in item.group.
        return SessionReport::byteText(groupOf(item.group).sums[*volume].value(), m_bytes);
    case Kind::Row: {
        // rowAt maps the sorted position to the index of the stored row; an invalid date shows as
        // empty text.
        const std::size_t row = m_report.rowAt(item.position);
        if (!volume) {
            const QDateTime when = m_report.rows().date(row);
            return when.isValid() ? QLocale().toString(when, m_dateFormat) : QString();
        }
        return SessionReport::byteText(m_report.rows().volume(*volume, row), m_bytes);
    }
    }
    return {};
}

QVariant SessionReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and out-of-range sections get nothing.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return kv::tr(columnCaptionIds[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(section == columnDate ? Qt::AlignLeft | Qt::AlignVCenter
                                                         : Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

} // namespace kv
