#pragma once

#include "counter_app/core/report/SessionReport.h"
#include "counter_app/core/text/ByteFormatter.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QString>

namespace kv {

// The report grid's tree over the grouped session blocks: the year groups at the top, below
// each group its subgroups or its rows and, last, its footer with the group's three sums.
// Group rows show their column's caption and value, and the group's total in the total
// column. Nothing can be edited.
//
// An index carries its parent's node (the root or one group) and its row, so rows and
// footers need no record of their own and the tree costs nothing per stored block.
class SessionReportModel final : public QAbstractItemModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SessionReportModel)

public:
    enum Column { columnDate, columnIn, columnOut, columnTotal, ColumnCount };
    enum class Kind { Group, Row, Footer };

    // The colours of the grid: shaded rows, group rows (the desktop's hot-track colour)
    // and, as the grid draws them, its header and footers.
    static const QColor shadedRowColor;
    static const QColor headerColor;
    static const QColor groupColor;

    explicit SessionReportModel(QObject* parent = nullptr);
    ~SessionReportModel() override;

    const SessionReport& report() const { return m_report; }
    // Reads the table again; false (and the rows as they were) when it cannot be read.
    bool reload(SqliteDatabase& db);
    bool isStale(SqliteDatabase& db) const { return m_report.isStale(db); }
    void setRows(SessionReportRows rows);
    // The view choice's grouping; any other item changes nothing.
    bool setView(int item);
    // Captions and date texts in the active language and the user's date format.
    void retranslate();
    // How volumes are written; none are shown before the data module hands its formatter.
    void setByteFormatter(const ByteFormatter& bytes);

    Kind kind(const QModelIndex& index) const;
    // The group a group row shows; nullptr for other rows.
    const SessionReport::Group* group(const QModelIndex& index) const;
    // The index of the row with the highest block number.
    QModelIndex lastBlockIndex() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // A node is the root or a group, packed into an index's internal id.
    struct Node {
        int level = -1; // -1: the root
        std::uint32_t group = 0;
    };
    // What an index stands for.
    struct Item {
        Kind kind = Kind::Row;
        Node group;               // Group: the group itself; Row, Footer: the group above
        std::size_t position = 0; // Row: position in the sorted order
        std::size_t inGroup = 0;  // Row: position within its group
    };

    static quintptr nodeId(Node node);
    static Node nodeOf(quintptr id);
    const SessionReport::Group& groupOf(Node node) const;
    int childCount(Node node) const;
    Item itemOf(const QModelIndex& index) const;
    QVariant displayText(const Item& item, int column) const;

    SessionReport m_report;
    QString m_fieldCaptions[SessionReportRows::FieldCount];
    QString m_dateFormat;
    ByteFormatter m_bytes;
};

} // namespace kv
