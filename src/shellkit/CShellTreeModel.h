#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QString>
#include <unordered_map>
#include <vector>

// The folder tree's data. Every node has an id that is never handed out
// again, so a worker result that names a node removed meanwhile (a rebuild,
// a vanished folder) finds nothing instead of a stranger. Keys are
// CShellTreeKey's, exact (file systems are case-sensitive here).
class CShellTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    struct Entry
    {
        QString key; // CShellTreeKey
        QString name; // in-folder display name
        quint32 attributes = 0; // SFGAO_ flags of the listing's snapshot
    };

    explicit CShellTreeModel(QObject *parent = nullptr);

    // Empties the tree and puts one root node in it; returns its id.
    quint64 Reset(const Entry &root);
    // Brings a node's children in line with a listing in the folder's own
    // order: children whose key is still listed keep their node (and so
    // expansion and selection) and follow that order, others go, new ones go
    // in at their place. The node shows
    // an expand button exactly when the listing was not empty. False when the
    // node no longer exists.
    bool MergeChildren(quint64 id, const QList<Entry> &listing);
    // Adds one child unless its key is present; returns its id (0 when the
    // parent is gone).
    quint64 EnsureChild(quint64 parentId, const Entry &entry);

    // Gives a node a new key and name (after a rename): the keys of its
    // subtree follow, ids stay, and the node moves to its place in name order.
    bool Rekey(quint64 id, const Entry &entry);

    // Removes a node that has vanished (never the root); false when absent.
    bool RemoveNode(quint64 id);
    // The expand button as a check of the folder found it.
    void SetHasChildren(quint64 id, bool hasChildren);
    void SetIconIndex(quint64 id, int index);
    int IconIndex(quint64 id) const;
    // True the first time for a node: its icon is to be asked for.
    bool TakeIconRequest(quint64 id);
    quint32 AttributesOf(quint64 id) const;
    // A node's attributes from a fresh look at the item; a change repaints
    // the row and asks for its icon again, which may depend on them.
    void SetAttributes(quint64 id, quint32 attributes);
    quint64 ParentOf(quint64 id) const;

    quint64 RootId() const { return m_rootId; }
    quint64 IdOfKey(const QString &key) const { return m_keys.value(key, 0); }
    bool Contains(quint64 id) const { return m_nodes.count(id) != 0; }
    QString KeyOf(quint64 id) const;
    quint64 IdOf(const QModelIndex &index) const;
    QModelIndex IndexOf(quint64 id) const;
    std::vector<quint64> ChildrenOf(quint64 id) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Node
    {
        quint64 parent = 0;
        QString key;
        QString name;
        std::vector<quint64> children;
        quint32 attributes = 0;
        int iconIndex = -1;
        bool iconRequested = false;
        // Optimistic until a listing says otherwise.
        bool hasChildren = true;
    };

    quint64 NewNode(quint64 parentId, const Entry &entry);
    void EraseSubtree(quint64 id);
    void RekeySubtree(quint64 id, const QString &oldPrefix, const QString &newPrefix);
    int RowOf(quint64 id) const;
    int InsertPosition(const Node &parent, const QString &name) const;

    std::unordered_map<quint64, Node> m_nodes;
    QHash<QString, quint64> m_keys;
    quint64 m_rootId = 0;
    quint64 m_nextId = 1;
};
