#pragma once

#include "platform/CWorkerThread.h"
#include "shellkit/CShellTreeModel.h"

#include <QTreeView>

// The folder tree. Listing runs on the enumeration worker; results come back
// as posted events naming their node by id and are merged on the UI thread,
// so a result for a node removed meanwhile is simply dropped.
class CShellTreeCtrl : public QTreeView
{
    Q_OBJECT
public:
    explicit CShellTreeCtrl(QWidget *parent = nullptr);
    ~CShellTreeCtrl() override;

    // (Re)builds the tree with this folder as its single root.
    void InitializeTree(const QString &rootPath);
    // Reveals and selects a folder below the root, level by level. False
    // when it does not exist or lies outside the tree.
    bool SelectFolder(const QString &path);
    // Lists the root and every expanded folder again; when the root has
    // vanished, rebuilds the tree on its nearest existing ancestor.
    void RefreshTree();

    void SetShowHidden(bool show) { m_showHidden = show; }
    bool ShowHidden() const { return m_showHidden; }
    CShellTreeModel *TreeModel() const { return m_model; }
    QString SelectedPath() const;

Q_SIGNALS:
    // A listing of this node was merged into the tree.
    void ChildrenMerged(quint64 id);
    // The root vanished and the tree now starts at this ancestor.
    void RootRebuilt(const QString &path);

protected:
    bool event(QEvent *event) override;

private:
    struct EnumRequest
    {
        quint64 id = 0;
        QString path;
        bool showHidden = false;
        bool expandAfter = false;
        bool selectAfter = false;
        QString target;
    };
    class CListedEvent;

    static QList<CShellTreeModel::Entry> ListFolders(
        const QString &path, bool showHidden, bool *ok);
    static QString CleanPath(const QString &path);
    void RequestChildren(quint64 id, bool expandAfter, bool selectAfter, const QString &target);
    void RefreshExpanded(quint64 id);
    void OnListed(const CListedEvent &listed);
    void OnExpanded(const QModelIndex &index);
    void ExpandQuietly(quint64 id);

    CShellTreeModel *m_model;
    bool m_showHidden = false;
    bool m_quietExpand = false;
    CWorkerThread<EnumRequest> m_enumWorker;
};
