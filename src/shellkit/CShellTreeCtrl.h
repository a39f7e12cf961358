#pragma once

#include "platform/CPreTranslate.h"
#include "shellkit/CShellTreeDelegate.h"
#include "shellkit/CShellTreeModel.h"
#include "shellkit/CShellTreeWorkers.h"
#include "shellkit/IShellTreeWorkerSink.h"
#include "shellkit/TREEENUMINFO.h"
#include "shellkit/core/CItemIdList.h"
#include "shellkit/core/CShellItem.h"

#include <QEvent>
#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QTreeView>
#include <memory>
#include <optional>

class CSHChangeNotifyRegister;
class CShellClipboardMarks;
class CShellTreeDropTarget;
class CShellChangeEvent;
class QLineEdit;
class QMenu;

// The folder tree: input, menus and commands; CShellTreeModel holds the
// data, CShellTreeWorkers the background work. Results come back naming
// their node by id and are merged on the UI thread, so a result for a node
// removed meanwhile is simply dropped.
//
// The notify window receives UWM_ON_SHELL_TREE_CHANGE_NOTIFY (sent, a
// CMessageEvent whose first parameter points to the folder's CItemIdList,
// valid only during the call) when the user selects a folder, when a folder
// was renamed, and when the root vanished and the tree was rebuilt on its
// nearest existing ancestor. Selections the tree makes itself (InitializeTree,
// SelectFolder, items going away) never notify.
class CShellTreeCtrl : public QTreeView, public CPreTranslate, private IShellTreeWorkerSink
{
    Q_OBJECT
public:
    // The tree's own menu ids; derived classes use 300 and up, the
    // namespace's entries stay below 200.
    enum MenuId : int {
        IdAutoRefresh = 200,
        IdRefresh = 210,
        IdSmallIcon = 221,
        IdLargeIcon = 222,
        IdExtraLarge = 223,
    };

    explicit CShellTreeCtrl(QWidget *parent = nullptr);
    ~CShellTreeCtrl() override;

    static QEvent::Type ChangeNotifyMessage();

    // (Re)builds the tree with this folder as its single root: a local
    // path, or any item of the namespace (the desktop, a virtual or a remote
    // folder). False for an item the namespace cannot name.
    void InitializeTree(const QString &rootPath);
    bool InitializeTree(const CItemIdList &root);
    // Reveals and selects a folder below the root, level by level. False
    // when it does not exist or lies outside the tree.
    bool SelectFolder(const QString &path);
    bool SelectFolder(const CItemIdList &folder);
    // Lists the root and every expanded folder again; when the root has
    // vanished, rebuilds the tree on its nearest existing ancestor.
    void RefreshTree();
    // No item selected afterwards; nobody is notified.
    void ClearSelection();

    void SetNotifyWindow(QObject *window) { m_notifyWindow = window; }
    QObject *NotifyWindow() const { return m_notifyWindow; }
    // When off, change notifications of the file system are ignored until
    // it is on again or the tree is refreshed.
    void SetAutoRefresh(bool on) { m_autoRefresh = on; }
    bool IsAutoRefresh() const { return m_autoRefresh; }
    void SetSelectionNotify(bool on) { m_selectionNotify = on; }
    bool IsSelectionNotify() const { return m_selectionNotify; }
    void SetContextMenusEnabled(bool on) { m_contextMenus = on; }

    // 0 small (16 px, indent 19), 1 large (32, 35), 2 extra large (48, 51).
    void SetIconSize(int size);
    int IconSizeKind() const { return m_iconSizeKind; }

    // Hidden folders follow the desktop's setting unless set here.
    void SetShowHidden(bool show) { m_showHidden = show; }
    bool ShowHidden() const { return IsShowingHidden(); }
    CShellTreeModel *TreeModel() const { return m_model; }
    // The selected folder's parsing name.
    QString SelectedPath() const;
    CItemIdList SelectedFolder() const;
    quint64 SelectedItem() const;
    // The folder a drag hovers over (0: none).
    quint64 DropHighlightItem() const { return m_dropHighlight; }
    // The absolute item of a node (the root list for an unknown id).
    CItemIdList ItemFolder(quint64 item) const;
    // The node under a viewport point (0: none); onLabel tells whether the
    // point lies on its text rather than its icon or the row's empty end.
    quint64 ItemAt(const QPoint &point, bool *onLabel = nullptr) const;

    // Renames a node's folder in place without replacing anything; the same
    // text does nothing. On success the node is re-keyed (its subtree too)
    // and the owner is told the new folder. error gets a Japanese text.
    bool RenameItem(quint64 item, const QString &newName, QString *error = nullptr);
    bool IsRenaming() const { return state() == EditingState; }
    // The text the rename box starts with.
    QString EditingName(quint64 item) const;

    // How a row is drawn (see CShellTreeDelegate::LookOf).
    CShellTreeDelegate::Look LookOfItem(quint64 item, bool plain) const;
    quint32 ClipboardEffectOf(quint64 item) const;
    CShellTreeDelegate::Colors &Colors() { return m_colors; }
    // Asks the icon worker once for a node's icon, newest requests first.
    void RequestIcon(quint64 item);
    // A mount root: never checked in the background, never drawn read-only.
    bool IsDriveRoot(quint64 item) const;
    // Each change of the watched folders moves a refresh to three seconds
    // after it (a change notification calls this while auto refresh is on).
    void NoteChange();
    // Changes noted so far.
    quint64 ChangeCount() const { return m_workers->ChangeCount(); }
    // After moving CShellTreeClock's fake time. WorkersPassedForTest(mark)
    // turns true once each worker has looked and finished what was due.
    using PokeMark = CShellTreeWorkers::PokeMark;
    PokeMark PokeWorkersForTest();
    bool WorkersPassedForTest(const PokeMark &mark) const;

    // The command of a fixed key string ("Ctrl+C" -> "Copy"); empty for
    // other keys. Key strings are exact: nothing is lower-cased.
    static QString FixedKeyCommand(const QString &keyString);
    // Fixed keys aimed at the tree itself run their command through
    // ExecuteCommand, so a derived class can take them over; keys typed in
    // the rename box never do.
    bool PreTranslateKey(QKeyEvent *event) override;
    bool WantsKey(const QKeyEvent *event) const override;

    // Runs one of the tree's commands on the selected item ("Copy", "Cut",
    // "Paste", "Delete", "DeleteComplete", "Undo", "Refresh", "AutoRefresh",
    // "Rename", "SmallIcon", "LargeIcon", "ExtraLarge"). False for others.
    virtual bool ExecuteCommand(const QString &command);
    // The tree's own menu ids (200 to 223) as commands. False for others.
    virtual bool ExecuteMenuId(int id);

Q_SIGNALS:
    // A listing of this node was merged into the tree.
    void ChildrenMerged(quint64 id);
    // The root vanished and the tree now starts at this ancestor (its
    // parsing name).
    void RootRebuilt(const QString &path);

protected:
    friend class CShellTreeDelegate;
    // Called with an item's context menu filled and not yet shown; entries a
    // derived class wants first go before menu->actions().value(0).
    virtual void AddItemMenuItems(QMenu *menu, quint64 item);
    // Presses on an item, before the tree's own handling; true consumes it.
    virtual bool OnItemLeftPress(quint64 item, QMouseEvent *event);
    virtual bool OnItemMiddlePress(quint64 item, QMouseEvent *event);
    // In-place renaming: the box to edit in (a CZEdit unless replaced), and
    // the start and the end of an edit.
    virtual QLineEdit *CreateRenameEditor(QWidget *parent);
    virtual void OnRenameStart(QLineEdit *editor, quint64 item);
    virtual void OnRenameEnd(QLineEdit *editor, quint64 item);

    bool event(QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
        const QList<int> &roles = QList<int>()) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // Runs the drag loop for an item (a drag started on its label with the
    // left or the right button): copy, move and link allowed.
    virtual void StartItemDrag(quint64 item);
    void keyPressEvent(QKeyEvent *event) override;

    // Sends UWM_ON_SHELL_TREE_CHANGE_NOTIFY with this folder.
    void NotifyOwner(const CItemIdList &folder);
    // Opens an item's menu (the namespace's entries and a derived class's)
    // or, for item 0, the tree's own menu; globalPos is where it appears.
    void ShowContextMenu(quint64 item, const QPoint &globalPos);

private:
    // Selections and removals the tree makes itself send no notification.
    class CQuietSelection;
    class CDropHost;

    static QString CleanPath(const QString &path);
    void RequestChildren(quint64 id, const TREEENUMINFO::After &after = {});
    void RefreshExpanded(quint64 id);
    // What the workers tell.
    void OnListed(const TREENOTIFYENUMINFO &listed) override;
    void OnChecked(quint64 item, bool exists, int hasSubfolders) override;
    void OnRootChecked(quint64 root, const QString &existing) override;
    void OnIcon(quint64 item, int iconIndex) override;
    void OnSettled() override;
    void OnWorkerFailed(const QString &worker) override;
    void OnShellChange(const CShellChangeEvent &change);
    void CollectWatched(quint64 id, QSet<QString> *keys) const;
    void SyncWatches();
    void ReadDriveRoots();
    bool IsShowingHidden() const;
    void OnExpanded(const QModelIndex &index);
    void ExpandQuietly(quint64 id);
    void ShowOwnMenu(const QPoint &globalPos);
    void StartRename(quint64 item);
    void ShowItemMenu(quint64 item, const QPoint &globalPos);

    CShellTreeModel *m_model;
    QPointer<QObject> m_notifyWindow;
    std::optional<bool> m_showHidden;
    bool m_quietExpand = false;
    int m_quietSelect = 0;
    bool m_autoRefresh = true;
    bool m_selectionNotify = true;
    bool m_contextMenus = true;
    int m_iconSizeKind = 0;
    quint64 m_dropHighlight = 0;
    quint64 m_rightPressItem = 0;
    bool m_rightPressed = false;
    // A press on a label that may become a drag.
    quint64 m_dragItem = 0;
    QPoint m_dragStart;
    std::unique_ptr<CDropHost> m_dropHost;
    CShellTreeDropTarget *m_dropTarget = nullptr;
    QSet<QString> m_driveRoots;
    CShellClipboardMarks *m_clipboardMarks = nullptr;
    CShellTreeDelegate::Colors m_colors;
    std::unique_ptr<CSHChangeNotifyRegister> m_notify;
    std::unique_ptr<CShellTreeWorkers> m_workers;
};
