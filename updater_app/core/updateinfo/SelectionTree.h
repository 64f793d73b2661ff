#pragma once

#include "platform/Result.h"
#include "updater_app/core/updateinfo/UpdateGroup.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kv::updater {

class UpdateInfoDocument;

// What the selection page offers of one application, and what it counts and writes back.
//
// A group becomes a node when it is optional or holds an optional group somewhere below
// it; workaround groups and everything below them get no node. One rule decides what is
// chosen, for the total and for the write-back alike, so the total shown is what the
// install engine will load:
// - every visible group that is not optional (a required container shown as a node too)
//   is installed with its application, and the write-back marks it required;
// - an optional node is installed while its node is chosen or partly chosen;
// - a hidden (workaround) group is left as the server sent it: installed and counted when
//   its <required> reads "1".
class SelectionTree final {
public:
    enum class NodeState { NotChosen = 0, Chosen = 1, PartlyChosen = 2 };

    struct Node {
        QString title;
        QString gid; // the attribute's text as read
        qint64 size = 0;
        bool optional = false;
        NodeState state = NodeState::NotChosen;
        int parent = -1;
        QList<int> children;
    };

    // The tree of a document that has passed validate(). Its sizes, and any selection's
    // total, then fit in 64 bits.
    static kv::Result<SelectionTree> fromDocument(const UpdateInfoDocument& document);

    // Nodes in tree order: each node before its children, siblings in document order.
    const QList<Node>& nodes() const { return m_nodes; }
    QList<int> topLevelNodes() const;
    int nodeCount() const { return int(m_nodes.size()); }

    // Bytes installed with the application whatever is chosen in its tree.
    qint64 requiredSize() const { return m_requiredSize; }
    // Bytes of the chosen optional nodes of the subtree at node.
    qint64 SumCheckedSizes(int node) const;
    // requiredSize plus every chosen optional node.
    qint64 chosenSize() const;
    // The most the application can load: requiredSize plus every optional node; -1 when
    // that does not fit in 64 bits (fromDocument refuses such a document).
    qint64 largestSize() const;

    // A click on a node's state image: a chosen node and its subtree become not chosen,
    // any other becomes chosen with its subtree; the ancestors follow.
    void toggle(int node);
    void SetSubtreeState(int node, NodeState state);
    // Recomputes the node from its children, then each ancestor up to the top level.
    void UpdateParentState(int node);

    // The write-back for a chosen application: the lines with every group this tree
    // installs marked required and the application marked for update. A chosen node whose
    // group cannot be found again by its gid (not plain decimal, missing, or shared by two
    // groups) is an error, and nothing is written.
    kv::Result<QStringList> StoreSelection(const QStringList& lines) const;

private:
    kv::Result<qint64> AddGroupNodes(int parent, const GroupList& groups);
    QStringList chosenGids() const;

    QList<Node> m_nodes;
    qint64 m_requiredSize = 0;
};

} // namespace kv::updater
