#pragma once

#include <QTreeView>

#include <array>

namespace kv {

// The report page's grid: a read-only tree in a flat frame with vertical lines between the
// columns, sky-blue column headers, whole rows selected by a click and the selection shown
// only while the grid has the focus, without a focus rectangle. Row colours come from the
// model and fill the whole row, the indentation included. The indentation of the group levels
// lies before the columns, and the columns share the rest of the grid's width in the
// proportions of their design widths, so the rows' dates keep their full width in every view;
// the columns cannot be moved, and their order is fixed.
class SessionReportGrid final : public QTreeView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SessionReportGrid)

public:
    // The design widths of the four shown columns (date, in, out, total).
    static constexpr std::array<int, 4> ColumnWidths{131, 84, 84, 83};
    static const QColor gridLineColor;

    explicit SessionReportGrid(QWidget* parent = nullptr);
    ~SessionReportGrid() override;

    void setModel(QAbstractItemModel* model) override;
    // The number of group levels above the rows, for the width of the indentation.
    void setGroupLevels(int levels);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void shareWidth();

    int m_groupLevels = 1;
};

} // namespace kv
