#include "updater_app/gui/pages/StateImageTree.h"

#include "updater_app/gui/pages/CheckboxStateImages.h"

#include <QMouseEvent>
#include <QStyle>

namespace kv::updater {

StateImageTree::StateImageTree(QWidget* parent)
    : QTreeWidget(parent) {
    setIconSize(QSize(CheckboxStateImages::Size, CheckboxStateImages::Size));
    setEditTriggers(NoEditTriggers);
    setSelectionMode(NoSelection);
    setHeaderHidden(true);
    setFrameShape(QFrame::NoFrame);
    setUniformRowHeights(true);
    // Nothing can be collapsed: the user sees every choice at once.
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { item->setExpanded(true); });
}

StateImageTree::~StateImageTree() = default;

// The same layout the item delegate paints with: the decoration rectangle of column 0.
QRect StateImageTree::stateImageRect(QTreeWidgetItem* item) const {
    const QModelIndex index = indexFromItem(item, 0);
    const QRect cell = visualRect(index);
    if (!index.isValid() || cell.isEmpty())
        return {};
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = cell;
    option.features |= QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    option.icon = item->icon(0);
    option.text = item->text(0);
    option.decorationSize = iconSize();
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.index = index;
    return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
}

void StateImageTree::mouseReleaseEvent(QMouseEvent* event) {
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint position = event->position().toPoint();
    QTreeWidgetItem* item = itemAt(position);
    const bool onImage = item && stateImageRect(item).contains(position);
    Q_EMIT treeClicked(item, onImage);
}

// A double click is two clicks to the user: its second release toggles again, and nothing
// opens or collapses.
void StateImageTree::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace kv::updater
