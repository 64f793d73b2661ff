#include "counter_app/gui/report/SessionReportGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace kv {

namespace {

constexpr int levelIndent = 10;

// Cells without a focus rectangle, with a vertical line on their right, and selected only
// while the grid has the focus.
class CellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        cell.state &= ~QStyle::State_HasFocus;
        if (option.widget == nullptr || !option.widget->hasFocus())
            cell.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, cell, index);
        painter->save();
        painter->setPen(SessionReportGrid::gridLineColor);
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }
};

} // namespace

const QColor SessionReportGrid::gridLineColor = QColor(0xC0, 0xC0, 0xC0);

SessionReportGrid::SessionReportGrid(QWidget* parent)
    : QTreeView(parent) {
    setItemDelegate(new CellDelegate(this));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    // Every row has the same height, which spares the view measuring a million of them.
    setUniformRowHeights(true);
    setIndentation(levelIndent);
    setRootIsDecorated(true);
    setSortingEnabled(false);
    setDragEnabled(false);
    setAcceptDrops(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::NoContextMenu);

    QHeaderView* columns = header();
    columns->setSectionsMovable(false);
    columns->setSectionsClickable(false);
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setStretchLastSection(false);
    columns->setHighlightSections(false);
    columns->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #A6CAF0; color: black;"
                                          " border: none; border-right: 1px solid #C0C0C0;"
                                          " border-bottom: 1px solid #C0C0C0; padding: 1px 3px; }"));
}

SessionReportGrid::~SessionReportGrid() = default;

void SessionReportGrid::setModel(QAbstractItemModel* model) {
    QTreeView::setModel(model);
    shareWidth();
}

void SessionReportGrid::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The row's colour runs under the indentation and the expand marks too, so group rows
    // and footers read as bands across the grid.
    const QVariant background = index.siblingAtColumn(0).data(Qt::BackgroundRole);
    QStyleOptionViewItem row = option;
    if (background.canConvert<QColor>()) {
        const QColor colour = background.value<QColor>();
        painter->fillRect(option.rect, colour);
        if (!hasFocus()) {
            // No highlight in the indentation either while the grid has no focus.
            row.palette.setColor(QPalette::Active, QPalette::Highlight, colour);
            row.palette.setColor(QPalette::Inactive, QPalette::Highlight, colour);
        }
    }
    QTreeView::drawRow(painter, row, index);
}

void SessionReportGrid::setGroupLevels(int levels) {
    m_groupLevels = levels;
    shareWidth();
}

void SessionReportGrid::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    shareWidth();
}

void SessionReportGrid::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    viewport()->update();
}

void SessionReportGrid::focusOutEvent(QFocusEvent* event) {
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

void SessionReportGrid::shareWidth() {
    int designTotal = 0;
    for (int width : ColumnWidths)
        designTotal += width;
    // The rows sit below the group levels, each indented once more, and the year rows have
    // their expand mark too.
    const int indent = indentation() * (m_groupLevels + 1);
    const int available = std::max(0, viewport()->width() - indent);
    int used = 0;
    for (std::size_t column = 0; column < ColumnWidths.size(); ++column) {
        const bool last = column + 1 == ColumnWidths.size();
        const int width = last ? available - used : available * ColumnWidths[column] / designTotal;
        header()->resizeSection(int(column), column == 0 ? indent + width : width);
        used += width;
    }
}

} // namespace kv
