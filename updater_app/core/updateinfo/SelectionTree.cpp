/*
 * Builds the selection page's flat node list from a document's group tree and keeps each node's
 * choice state. fromDocument runs AddGroupNodes over the top-level groups. AddGroupNodes appends
 * nodes in pre-order, linked by parent and child indices, and returns the bytes installed whatever
 * is chosen; the full total must then pass largestSize. toggle sets a subtree's state and
 * recomputes its ancestors, and the size totals read those states. StoreSelection parses the lines
 * afresh, marks the visible required groups, and hands chosenGids to storeChoice.
 */
#include "updater_app/core/updateinfo/SelectionTree.h"

#include "updater_app/core/updateinfo/UpdateInfoDocument.h"
#include "updater_app/core/updateinfo/UpdateInfoRoutines.h"

#include <QDomDocument>

namespace kv::updater {

namespace {

// Sizes come from the server; a sum that leaves 64 bits is refused rather than wrapped.
kv::Result<qint64> checkedSum(qint64 a, qint64 b) {
    qint64 sum = 0;
    // __builtin_add_overflow returns true on overflow and stores the wrapped sum, which is never
    // returned.
    if (__builtin_add_overflow(a, b, &sum))
        return Error::badFormat(
            QStringLiteral("The update information is bad: its file sizes add up to more than 64 bits can hold."));
    return sum;
}

// What the install engine loads of a hidden subtree: each group whose <required> reads "1",
// at any depth, whatever its parent says.
kv::Result<qint64> hiddenInstalledSize(const UpdateGroup& group) {
    qint64 sum = 0;
    // A group's own modules count only when it reads "1", but its nested groups are still walked.
    // So a "0" group holding a "1" subgroup of 10 bytes adds 10.
    if (group.isMarkedRequired()) {
        const auto own = SumModuleSizes(group.modules());
        if (!own)
            return own.error();
        sum = *own;
    }
    for (const UpdateGroup nested : group.subgroups()) {
        const auto size = hiddenInstalledSize(nested);
        if (!size)
            return size.error();
        const auto total = checkedSum(sum, *size);
        if (!total)
            return total.error();
        sum = *total;
    }
    return sum;
}

// Marks every visible group that is not optional as required, so the install engine, which
// installs exactly the groups reading "1", installs what the page counted as required. A
// missing or unusual <required> is required to the page and becomes "1" here.
void requireVisibleGroups(const GroupList& groups) {
    for (const UpdateGroup group : groups) {
        // The continue comes before the recursion below, so nothing under a workaround group is
        // touched.
        if (group.isWorkaround())
            continue;
        if (!group.isOptional() && !group.isMarkedRequired()) {
            QDomElement element = group.element();
            QDomDocument document = element.ownerDocument();
            QDomElement required = element.firstChildElement(QStringLiteral("required"));
            if (required.isNull())
                required = element.appendChild(document.createElement(QStringLiteral("required"))).toElement();
            // Old text such as "yes" or " 1" is removed rather than left next to the new "1".
            while (required.hasChildNodes())
                required.removeChild(required.firstChild());
            required.appendChild(document.createTextNode(QStringLiteral("1")));
        }
        requireVisibleGroups(group.subgroups());
    }
}

} // namespace

kv::Result<SelectionTree> SelectionTree::fromDocument(const UpdateInfoDocument& document) {
    SelectionTree tree;
    // Parent -1 marks the top-level nodes; the returned bytes are the ones installed whatever is
    // chosen.
    const auto required = tree.AddGroupNodes(-1, document.groups());
    if (!required)
        return required.error();
    tree.m_requiredSize = *required;
    // The per-branch checks bound only the required bytes, and adding every optional node can
    // still overflow. This full total is what bounds the unchecked additions in chosenSize and
    // SumCheckedSizes.
    if (tree.largestSize() < 0)
        return Error::badFormat(
            QStringLiteral("The update information is bad: its file sizes add up to more than 64 bits can hold."));
    return tree;
}

kv::Result<qint64> SelectionTree::AddGroupNodes(int parent, const GroupList& groups) {
    qint64 sum = 0;
    for (const UpdateGroup group : groups) {
        qint64 added = 0;
        if (group.isWorkaround()) {
            const auto hidden = hiddenInstalledSize(group);
            if (!hidden)
                return hidden.error();
            added = *hidden;
        } else if (group.isOptional() || HasOptionalSubgroup(group)) {
            const auto size = SumModuleSizes(group.modules());
            if (!size)
                return size.error();
            Node node;
            node.title = group.title();
            node.gid = group.gid();
            node.size = *size;
            node.optional = group.isOptional();
            node.parent = parent;
            // The index is taken before the append, and the node is stored before its subgroups
            // are walked, which gives the order that nodes() promises.
            const int index = int(m_nodes.size());
            m_nodes.append(node);
            // The local node is a copy, so the child index is recorded in the stored parent.
            if (parent >= 0)
                m_nodes[parent].children.append(index);
            // below holds only the required bytes under this node; optional nodes add theirs only
            // when chosen.
            const auto below = AddGroupNodes(index, group.subgroups());
            if (!below)
                return below.error();
            // A required container is installed whether or not its node is chosen.
            const auto own = checkedSum(node.optional ? 0 : *size, *below);
            if (!own)
                return own.error();
            added = *own;
        } else {
            // Required with nothing optional below: installed with everything below it,
            // none of which becomes a node.
            const auto own = SumModuleSizes(group.modules());
            if (!own)
                return own.error();
            // The same parent is passed on, so nested groups follow the same rules; a workaround
            // group below is still counted through hiddenInstalledSize.
            const auto below = AddGroupNodes(parent, group.subgroups());
            if (!below)
                return below.error();
            const auto both = checkedSum(*own, *below);
            if (!both)
                return both.error();
            added = *both;
        }
        const auto total = checkedSum(sum, added);
        if (!total)
            return total.error();
        sum = *total;
    }
    return sum;
}

QList<int> SelectionTree::topLevelNodes() const {
    QList<int> result;
    for (int i = 0; i < m_nodes.size(); ++i) {
        if (m_nodes[i].parent < 0)
            result.append(i);
    }
    return result;
}

// Within the 64-bit bound that fromDocument checked through largestSize.
qint64 SelectionTree::SumCheckedSizes(int node) const {
    const Node& n = m_nodes.at(node);
    // A required node's size is already in m_requiredSize, so only optional nodes that are chosen
    // or partly chosen add bytes here.
    qint64 sum = (n.optional && n.state != NodeState::NotChosen) ? n.size : 0;
    for (int child : n.children)
        sum += SumCheckedSizes(child);
    return sum;
}

qint64 SelectionTree::chosenSize() const {
    qint64 sum = m_requiredSize;
    for (int node : topLevelNodes())
        sum += SumCheckedSizes(node);
    return sum;
}

// -1 when it does not fit in 64 bits.
qint64 SelectionTree::largestSize() const {
    qint64 sum = m_requiredSize;
    for (const Node& node : m_nodes) {
        // On overflow, sum holds a wrapped value, so -1 is returned at once.
        if (node.optional && __builtin_add_overflow(sum, node.size, &sum))
            return -1;
    }
    return sum;
}

void SelectionTree::toggle(int node) {
    // Only Chosen flips to NotChosen; NotChosen and PartlyChosen both become Chosen.
    const NodeState state = m_nodes.at(node).state == NodeState::Chosen ? NodeState::NotChosen : NodeState::Chosen;
    SetSubtreeState(node, state);
    // The toggled node's state comes from the click, not from its children, so the recomputation
    // starts at its parent.
    if (const int parent = m_nodes.at(node).parent; parent >= 0)
        UpdateParentState(parent);
}

void SelectionTree::SetSubtreeState(int node, NodeState state) {
    m_nodes[node].state = state;
    for (int child : m_nodes.at(node).children)
        SetSubtreeState(child, state);
}

void SelectionTree::UpdateParentState(int node) {
    for (int current = node; current >= 0; current = m_nodes.at(current).parent) {
        Node& n = m_nodes[current];
        int chosen = 0;
        int partly = 0;
        for (int child : n.children) {
            chosen += m_nodes.at(child).state == NodeState::Chosen;
            partly += m_nodes.at(child).state == NodeState::PartlyChosen;
        }
        // For example, children Chosen and NotChosen give PartlyChosen, and so do NotChosen and
        // PartlyChosen; children that are all NotChosen give NotChosen.
        if (chosen == n.children.size())
            n.state = NodeState::Chosen;
        else if (chosen == 0 && partly == 0)
            n.state = NodeState::NotChosen;
        else
            n.state = NodeState::PartlyChosen;
    }
}

QStringList SelectionTree::chosenGids() const {
    QStringList gids;
    for (const Node& node : m_nodes) {
        // Partly chosen nodes are included, so a group is required along with the chosen groups
        // below it; a required container's node counts the same way.
        if (node.state != NodeState::NotChosen)
            gids.append(node.gid);
    }
    return gids;
}

kv::Result<QStringList> SelectionTree::StoreSelection(const QStringList& lines) const {
    UpdateInfoDocument document;
    // A separate document is parsed from the lines, so an error returns before anything is
    // produced, and the caller keeps its lines.
    if (auto loaded = document.load(lines); !loaded)
        return loaded.error();
    // This runs before storeChoice, so required groups read "1" even where no node of theirs was
    // chosen.
    requireVisibleGroups(document.groups());
    return document.storeChoice(chosenGids());
}

} // namespace kv::updater
