/*
 * Holds the folder tree as nodes by id, with a second map from key to id, and shows them to Qt
 * views under one root row. A model index carries the node's id, so a node keeps its identity when
 * its row, name or key changes. Children arrive from listings through MergeChildren or singly
 * through EnsureChild; both create them with NewNode, and removals use EraseSubtree. Neither
 * helper touches the parent's child list, so callers update it between the matching begin and end
 * calls. Reset has to come first, as the other calls need a node to act on.
 */
#include "shellkit/CShellTreeModel.h"

#include "shellkit/CShellTreeKey.h"
#include "shellkit/core/CNameSortKey.h"
#include "shellkit/core/CShellName.h"
#include "shellkit/core/CSystemImageList.h"

#include <QSet>
#include <algorithm>

CShellTreeModel::CShellTreeModel(QObject *parent) : QAbstractItemModel(parent)
{ }

// Ids count on through a reset, so an id kept from the old tree finds no node instead of naming a
// new one.
quint64 CShellTreeModel::Reset(const Entry &root)
{
    beginResetModel();
    m_nodes.clear();
    m_keys.clear();
    m_rootId = NewNode(0, root);
    endResetModel();
    return m_rootId;
}

quint64 CShellTreeModel::NewNode(quint64 parentId, const Entry &entry)
{
    const quint64 id = m_nextId++;
    Node node;
    node.parent = parentId;
    node.key = entry.key;
    node.name = entry.name;
    node.attributes = entry.attributes;
    m_nodes.emplace(id, std::move(node));
    m_keys.insert(entry.key, id);
    return id;
}

void CShellTreeModel::EraseSubtree(quint64 id)
{
    auto it = m_nodes.find(id);
    if (it == m_nodes.end())
        return;
    // A copy, as the recursion erases from the map that holds the list; the node is then looked up
    // anew.
    const std::vector<quint64> children = it->second.children;
    for (quint64 child : children)
        EraseSubtree(child);
    it = m_nodes.find(id);
    // A key that has since passed to another node must stay, or that node could no longer be found
    // by it.
    if (m_keys.value(it->second.key) == id)
        m_keys.remove(it->second.key);
    m_nodes.erase(it);
}

// Takes the row of the first child sorting after the name, so equal names go behind those present:
// c among b and d gives row 1. The children are assumed to be in name order already.
int CShellTreeModel::InsertPosition(const Node &parent, const QString &name) const
{
    int row = 0;
    for (quint64 child : parent.children) {
        if (CNameSortKey::CompareNames(name, m_nodes.at(child).name) < 0)
            break;
        ++row;
    }
    return row;
}

// Brings the children in line with a fresh listing in three passes: drop the unlisted, reorder the
// rest, insert the new. From A B C D, the listing A E D removes rows 1 to 2 in one run, keeps A
// and D, then inserts E at row 1. Nodes that stay keep their id and their own subtree. Returns
// false when the folder is already gone. The listing must hold each key once.
bool CShellTreeModel::MergeChildren(quint64 id, const QList<Entry> &listing)
{
    if (!Contains(id))
        return false;
    QSet<QString> listed;
    listed.reserve(listing.size());
    for (const Entry &entry : listing)
        listed.insert(entry.key);
    const QModelIndex parentIndex = IndexOf(id);

    // Removals first, in runs from the end so rows stay valid.
    {
        // This copy keeps the old ids and rows: erasing a run shifts only the rows behind it,
        // which are done.
        const std::vector<quint64> children = m_nodes.at(id).children;
        int row = int(children.size()) - 1;
        while (row >= 0) {
            if (listed.contains(m_nodes.at(children[row]).key)) {
                --row;
                continue;
            }
            int first = row;
            while (first > 0 && !listed.contains(m_nodes.at(children[first - 1]).key))
                --first;
            beginRemoveRows(parentIndex, first, row);
            auto &kids = m_nodes.at(id).children;
            kids.erase(kids.begin() + first, kids.begin() + row + 1);
            for (int r = first; r <= row; ++r)
                EraseSubtree(children[r]);
            endRemoveRows();
            row = first - 1;
        }
    }

    // The listing is in the folder's own order: the children that stay
    // follow it, new ones go in at their place, a run at a time.
    std::vector<quint64> staying;
    staying.reserve(m_nodes.at(id).children.size());
    for (const Entry &entry : listing) {
        const quint64 existing = m_keys.value(entry.key, 0);
        if (existing == 0 || m_nodes.at(existing).parent != id)
            continue;
        Node &node = m_nodes.at(existing);
        if (node.name != entry.name || node.attributes != entry.attributes) {
            node.name = entry.name;
            node.attributes = entry.attributes;
            const QModelIndex index = IndexOf(existing);
            Q_EMIT dataChanged(index, index);
        }
        staying.push_back(existing);
    }
    // Every child left is listed, so this is a reordering only.
    if (staying != m_nodes.at(id).children) {
        Q_EMIT layoutAboutToBeChanged({QPersistentModelIndex(parentIndex)});
        const QModelIndexList before = persistentIndexList();
        // Rows are about to change but ids are not, so each persistent index is remembered by id
        // and looked up again in the new order.
        QList<quint64> ids;
        for (const QModelIndex &index : before)
            ids.append(IdOf(index));
        m_nodes.at(id).children = staying;
        QModelIndexList after;
        for (quint64 node : ids)
            after.append(IndexOf(node));
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged({QPersistentModelIndex(parentIndex)});
    }
    // row counts children of this folder and i entries of the listing; they part where a listed
    // key belongs to another parent.
    int row = 0;
    for (qsizetype i = 0; i < listing.size();) {
        const quint64 existing = m_keys.value(listing[i].key, 0);
        if (existing != 0) {
            // The same key under another parent cannot happen; keep the first.
            if (m_nodes.at(existing).parent == id)
                ++row;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < listing.size() && !m_keys.contains(listing[end].key))
            ++end;
        const int count = int(end - i);
        beginInsertRows(parentIndex, row, row + count - 1);
        std::vector<quint64> added;
        added.reserve(count);
        for (qsizetype k = i; k < end; ++k)
            added.push_back(NewNode(id, listing[k]));
        auto &kids = m_nodes.at(id).children;
        kids.insert(kids.begin() + row, added.begin(), added.end());
        endInsertRows();
        row += count;
        i = end;
    }
    Node &node = m_nodes.at(id);
    const bool had = node.hasChildren;
    // An empty listing takes the expander away, since hasChildren() then finds neither the flag
    // nor a child.
    node.hasChildren = !listing.isEmpty();
    if (had != node.hasChildren) {
        const QModelIndex index = IndexOf(id);
        Q_EMIT dataChanged(index, index);
    }
    return true;
}

// Places one child by name, without a full listing. A known key returns its node unchanged, under
// whichever parent it hangs; an unknown parent gives 0.
quint64 CShellTreeModel::EnsureChild(quint64 parentId, const Entry &entry)
{
    if (!Contains(parentId))
        return 0;
    if (const quint64 existing = m_keys.value(entry.key, 0))
        return existing;
    const int row = InsertPosition(m_nodes.at(parentId), entry.name);
    beginInsertRows(IndexOf(parentId), row, row);
    const quint64 child = NewNode(parentId, entry);
    Node &parent = m_nodes.at(parentId);
    parent.children.insert(parent.children.begin() + row, child);
    parent.hasChildren = true;
    endInsertRows();
    return child;
}

bool CShellTreeModel::RemoveNode(quint64 id)
{
    const auto it = m_nodes.find(id);
    // The root has no parent to be taken out of; only Reset replaces it.
    if (it == m_nodes.end() || it->second.parent == 0)
        return false;
    const quint64 parentId = it->second.parent;
    const int row = RowOf(id);
    beginRemoveRows(IndexOf(parentId), row, row);
    auto &siblings = m_nodes.at(parentId).children;
    siblings.erase(siblings.begin() + row);
    EraseSubtree(id);
    endRemoveRows();
    return true;
}

void CShellTreeModel::SetHasChildren(quint64 id, bool hasChildren)
{
    const auto it = m_nodes.find(id);
    if (it == m_nodes.end() || it->second.hasChildren == hasChildren)
        return;
    it->second.hasChildren = hasChildren;
    const QModelIndex index = IndexOf(id);
    Q_EMIT dataChanged(index, index);
}

void CShellTreeModel::SetIconIndex(quint64 id, int iconIndex)
{
    const auto it = m_nodes.find(id);
    if (it == m_nodes.end() || it->second.iconIndex == iconIndex)
        return;
    it->second.iconIndex = iconIndex;
    const QModelIndex index = IndexOf(id);
    Q_EMIT dataChanged(index, index, {Qt::DecorationRole});
}

int CShellTreeModel::IconIndex(quint64 id) const
{
    const auto it = m_nodes.find(id);
    return it == m_nodes.end() ? -1 : it->second.iconIndex;
}

// Lets the caller ask for a node's icon once: a granted call marks the node, and later ones give
// false until SetAttributes changes the attributes and clears the mark.
bool CShellTreeModel::TakeIconRequest(quint64 id)
{
    const auto it = m_nodes.find(id);
    if (it == m_nodes.end() || it->second.iconRequested)
        return false;
    it->second.iconRequested = true;
    return true;
}

void CShellTreeModel::SetAttributes(quint64 id, quint32 attributes)
{
    const auto it = m_nodes.find(id);
    if (it == m_nodes.end() || it->second.attributes == attributes)
        return;
    it->second.attributes = attributes;
    // Different attributes may mean a different icon, so the next TakeIconRequest succeeds; the
    // old icon index stays in use meanwhile.
    it->second.iconRequested = false;
    const QModelIndex index = IndexOf(id);
    Q_EMIT dataChanged(index, index);
}

quint32 CShellTreeModel::AttributesOf(quint64 id) const
{
    const auto it = m_nodes.find(id);
    return it == m_nodes.end() ? 0 : it->second.attributes;
}

quint64 CShellTreeModel::ParentOf(quint64 id) const
{
    const auto it = m_nodes.find(id);
    return it == m_nodes.end() ? 0 : it->second.parent;
}

QString CShellTreeModel::KeyOf(quint64 id) const
{
    const auto it = m_nodes.find(id);
    return it == m_nodes.end() ? QString() : it->second.key;
}

quint64 CShellTreeModel::IdOf(const QModelIndex &index) const
{
    return index.isValid() ? index.internalId() : 0;
}

// The id must exist, as at() throws otherwise. The row is searched for among the siblings, so
// IndexOf costs a scan of that folder.
int CShellTreeModel::RowOf(quint64 id) const
{
    const Node &node = m_nodes.at(id);
    if (node.parent == 0)
        return 0;
    const auto &siblings = m_nodes.at(node.parent).children;
    return int(std::find(siblings.begin(), siblings.end(), id) - siblings.begin());
}

QModelIndex CShellTreeModel::IndexOf(quint64 id) const
{
    if (!Contains(id))
        return {};
    return createIndex(RowOf(id), 0, quintptr(id));
}

std::vector<quint64> CShellTreeModel::ChildrenOf(quint64 id) const
{
    const auto it = m_nodes.find(id);
    return it == m_nodes.end() ? std::vector<quint64>() : it->second.children;
}

QModelIndex CShellTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return (row == 0 && m_rootId != 0) ? createIndex(0, 0, quintptr(m_rootId)) : QModelIndex();
    const auto it = m_nodes.find(parent.internalId());
    if (it == m_nodes.end() || row >= int(it->second.children.size()))
        return {};
    return createIndex(row, 0, quintptr(it->second.children[row]));
}

QModelIndex CShellTreeModel::parent(const QModelIndex &child) const
{
    const auto it = child.isValid() ? m_nodes.find(child.internalId()) : m_nodes.end();
    if (it == m_nodes.end() || it->second.parent == 0)
        return {};
    return IndexOf(it->second.parent);
}

int CShellTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_rootId != 0 ? 1 : 0;
    const auto it = m_nodes.find(parent.internalId());
    return it == m_nodes.end() ? 0 : int(it->second.children.size());
}

int CShellTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

// The flag can be set while no child is loaded, so a folder can show its expander before it is
// listed; rowCount counts only loaded children.
bool CShellTreeModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_rootId != 0;
    const auto it = m_nodes.find(parent.internalId());
    return it != m_nodes.end() && (it->second.hasChildren || !it->second.children.empty());
}

QVariant CShellTreeModel::data(const QModelIndex &index, int role) const
{
    const auto it = index.isValid() ? m_nodes.find(index.internalId()) : m_nodes.end();
    if (it == m_nodes.end())
        return {};
    if (role == Qt::DisplayRole)
        return it->second.name;
    if (role == Qt::DecorationRole && it->second.iconIndex >= 0)
        return CSystemImageList::Instance().Icon(it->second.iconIndex);
    if (role == Qt::ToolTipRole)
        return CShellName::ForDisplay(CShellTreeKey::ParsingName(it->second.key));
    return {};
}

Qt::ItemFlags CShellTreeModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractItemModel::flags(index);
    // The root is renamed through its parent, which the tree does not show.
    if (index.isValid() && index.internalId() != m_rootId)
        f |= Qt::ItemIsEditable;
    return f;
}

// Swaps the leading part of each key and registers it again: renaming /a/old to /a/new turns
// /a/old/x into /a/new/x.
void CShellTreeModel::RekeySubtree(quint64 id, const QString &oldPrefix, const QString &newPrefix)
{
    Node &node = m_nodes.at(id);
    if (m_keys.value(node.key) == id)
        m_keys.remove(node.key);
    node.key = newPrefix + node.key.mid(oldPrefix.size());
    m_keys.insert(node.key, id);
    for (quint64 child : node.children)
        RekeySubtree(child, oldPrefix, newPrefix);
}

// Applies a rename without a new node, so persistent indexes and the loaded subtree survive. The
// keys change first, then the row moves to fit the new name; the root has no siblings and only
// gets a new key and name.
bool CShellTreeModel::Rekey(quint64 id, const Entry &entry)
{
    if (!Contains(id))
        return false;
    const QString oldKey = m_nodes.at(id).key;
    RekeySubtree(id, oldKey, entry.key);
    m_nodes.at(id).name = entry.name;
    const quint64 parentId = m_nodes.at(id).parent;
    if (parentId != 0) {
        Node &parent = m_nodes.at(parentId);
        const int from = RowOf(id);
        // The node is taken out so that the position is counted among the others, then put back,
        // since beginMoveRows must see the old order.
        parent.children.erase(parent.children.begin() + from);
        const int to = InsertPosition(parent, entry.name);
        parent.children.insert(parent.children.begin() + from, id);
        // Renaming a to cc in a b c d gives from 0 and to 2 among b c d; Qt is told 3, and the
        // result is b c cc d. An unchanged row is skipped, as Qt refuses a move onto itself.
        if (to != from) {
            const QModelIndex parentIndex = IndexOf(parentId);
            // Qt counts the destination before the move.
            beginMoveRows(parentIndex, from, from, parentIndex, to > from ? to + 1 : to);
            parent.children.erase(parent.children.begin() + from);
            parent.children.insert(parent.children.begin() + to, id);
            endMoveRows();
        }
    }
    const QModelIndex index = IndexOf(id);
    Q_EMIT dataChanged(index, index);
    return true;
}
