#pragma once

#include <QTreeWidget>

namespace kv::updater {

// A selection tree of the selection page: nodes carry a state image before their title,
// every node stays expanded, and a click reports whether it hit a node's state image.
class StateImageTree final : public QTreeWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StateImageTree)

public:
    explicit StateImageTree(QWidget* parent = nullptr);
    ~StateImageTree() override;

    // Where the state image of item is drawn, in viewport coordinates; empty when the item
    // is not shown.
    QRect stateImageRect(QTreeWidgetItem* item) const;

Q_SIGNALS:
    // Every click on the tree: the node under the mouse (or none) and whether the click
    // lay on its state image.
    void treeClicked(QTreeWidgetItem* item, bool onStateImage);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace kv::updater
