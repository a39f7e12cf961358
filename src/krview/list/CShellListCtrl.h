#pragma once

#include "CColDispInfo.h"
#include "CListRefreshOptions.h"
#include "IListControllerHost.h"
#include "IListFolderView.h"
#include "IListRenameHost.h"
#include "LISTITEMICONINFO.h"
#include "LISTITEMINFO.h"
#include "LISTITEMTEXTINFO.h"

#include "platform/CPreTranslate.h"
#include "shellkit/core/CItemIdList.h"

#include <QEvent>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <memory>

class CKRColorSettings;
class CListContextMenu;
class CListController;
class CMenuCommand;
class CShellListDropTarget;
class CShellMenuProvider;
class CListUndo;
class CShellClipboardMarks;
class CListDetailsView;
class CListInfoTip;
class CListStatusText;
class CShellChangeEvent;
class IShellBrowser;
class CShellFolder;
class CShellListDelegate;
class CShellListFolder;
class CShellListWorkers;
class CJobChannel;
class CShellListModel;
class QAbstractItemView;
class QHeaderView;
class QLineEdit;
class QListView;
class QMouseEvent;
class QMenu;
class QStackedWidget;

// The file list: one folder's items in five layouts over one table model.
// Details is a table; icon, small icon, list and tile are a list view;
// a separate header stands above the list view so every layout has one.
// Texts other than the name and all images come from the workers, asked for
// only by cells that are painted.
class CShellListCtrl : public QWidget,
                       public CPreTranslate,
                       private IListFolderView,
                       private IListRenameHost,
                       private IListControllerHost
{
    Q_OBJECT

public:
    enum Layout {
        LayoutIcon = 0,
        LayoutDetails = 1,
        LayoutSmallIcon = 2,
        LayoutList = 3,
        LayoutTile = 4
    };
    enum IconMode { IconSmall = 0, IconLarge = 1, IconExtraLarge = 2, IconThumbnail = 3 };
    // The registered message that carries the list's change notifications.
    static QEvent::Type ChangeNotifyEvent();

    explicit CShellListCtrl(QWidget *parent = nullptr);
    // The message the list sends its owner when it shows another folder
    // (wParam: the folder's CItemIdList, valid during the call).
    static QEvent::Type FolderChangedMessage();
    ~CShellListCtrl() override;

    bool NavigateTo(const CItemIdList &folder);
    // With none it only releases the folder and returns false.
    bool BindFolder(const CItemIdList *folder);
    void RefreshItems(const CListRefreshOptions &options) override;
    void SortByHeader(int position, bool currentAscending);
    void SortByColumn(int column, bool ascending);
    void SetIconMode(int mode);
    void ApplyColumnVisibility() override;
    // failures: when given, an item that cannot be opened is added to it
    // ("name: reason") instead of being told in a message box of its own.
    bool OpenItem(int position, bool mayEnterFolders, QStringList *failures = nullptr) override;
    QString ItemKey(const CShellItem *item) const;
    bool PassesFilter(const CShellItem &item) const;

    // The owner sets the patterns and then navigates to the folder again.
    void SetFilterPatterns(const QStringList &patterns);
    const QStringList &FilterPatterns() const;

    void SetLayout(int layout);
    int Layout() const { return m_layout; }
    int GetIconMode() const override { return m_iconMode; }
    int ThumbnailSize() const { return m_thumbnailSize; }
    void SetThumbnailSize(int size);
    // Receives UWM_ON_SHELL_LIST_CHANGE_NOTIFY.
    void SetOwnerWindow(QObject *owner) { m_owner = owner; }

    bool HasFolder() const override;
    const CItemIdList &Folder() const override;
    CShellFolder *FolderObject() const override;
    // The shown folder: its rows, reading, sorting and change tracking.
    CShellListFolder *FolderModel() const { return m_folderModel.get(); }
    const CColDispInfo &ColumnModel() const;
    CColDispInfo &ColumnModel() override;
    int SizeColumn() const override { return m_sizeColumn; }
    int SortPosition() const { return m_sortPosition; }
    int SortColumn() const;
    bool IsAscending() const;
    // Model columns in header position order.
    const QList<int> &HeaderColumns() const { return m_headerColumns; }
    // Folder column number at a header position, -1 when none.
    int ColumnAtPosition(int position) const;
    // An enumeration on a worker has not answered yet.
    bool IsEnumerating() const;
    QString LastError() const;
    // "フォルダーを開けません。", the folder and the last error, in a box.
    void ReportOpenFailure(const CItemIdList &folder);

    CShellListModel *Model() const override { return m_model; }
    CListDetailsView *DetailsView() const override { return m_details; }
    QListView *IconView() const override { return m_listView; }
    QAbstractItemView *ActiveView() const override;
    // The header of the active layout.
    QHeaderView *Header() const;

    // Worker results, by id: false when the id is no longer in the list.
    bool SetItemTextById(int id, int modelColumn, const QString &text);
    bool SetItemImageById(int id, int image, int overlay);
    int DeleteItemsById(const QList<int> &ids);

    // Commands of the layouts and icon sizes; false when name is none of them.
    bool ExecuteLayoutCommand(const QString &name);
    // Selection, check mark and column commands; false for any other name.
    bool ExecuteSelectionCommand(const QString &name);
    // Selects the rows of exactly these item names, focusing and showing the
    // first of them; names a running enumeration has not listed yet are
    // selected when it ends. Showing another folder forgets them.
    void SelectNames(const QStringList &names);

    // A menu id of the list: 0 does nothing, 300 to 600 sort by that header
    // position, others run their command; false when the id has none.
    virtual bool ExecuteMenuId(int menuId);
    bool ExecuteCommand(const QString &name) override;
    // Fills the menu table (the list's own entries by default).
    virtual void BuildMenuCommands();
    const CMenuCommand &MenuCommands() const;
    virtual void AddOpenMenus(QMenu *menu);
    virtual void AddViewMenus(QMenu *menu);
    virtual void AddListMenus(QMenu *menu);

    // The one way a context menu opens: source is a header (header menu) or
    // a view's viewport (item or background menu); no point for a key (the
    // menu goes to the chosen item's icon). The right button's release, the
    // Menu key and Shift+F10 come here; so may the gesture engine.
    void ShowContextMenu(QWidget *source, const QPoint *globalPos) override;
    // A right drag that became something else (a gesture): its release
    // opens no menu. The next right press clears it.
    void SuppressContextMenu();
    CListContextMenu *ContextMenu() const { return m_contextMenu.get(); }
    CShellListDropTarget *DropTarget() const { return m_dropTarget; }
    // A "new" entry of the provider's background menu, then the created item
    // in the rename box; false (after saying why) when nothing was made.
    bool CreateNewItem(CShellMenuProvider &provider, int id) override;
    // Drags the selection (copy, move and link offered).
    virtual void StartItemDrag() override;
    // The icon of a row in the active view's viewport; empty for none.
    QRect IconRect(int row) const;

    // The row whose name label (the name cell's check box, icon and text) is
    // under a point of the active view's viewport; -1 for none. Other cells
    // of a details row count as empty space.
    int HitTestLabel(const QPoint &viewportPos) const;
    // That label's rectangle in the active view's viewport; empty for none.
    QRect LabelRect(int row) const;
    // The name text alone, without check box and icon.
    QRect LabelTextRect(int row) const override { return LabelGeometry(row, true); }

    // Key presses aimed at either view, before the view handles them; true
    // when the key goes no further. A derived list offers keys elsewhere
    // first and then calls this.
    bool PreTranslateKey(QKeyEvent *event) override;
    bool WantsKey(const QKeyEvent *event) const override;

    // Enter: the selected items other than the focused one in position
    // order, folders through the system like files, then the focused one,
    // entering it when it is a folder. Items that cannot be opened are told
    // in one message at the end.
    void OpenSelection();
    // Renames a row's item through the folder (never replacing anything);
    // the same name does nothing. false with a Japanese error on failure,
    // the item then keeping its name.
    bool RenameItem(int row, const QString &newName, QString *error = nullptr) override;
    bool IsRenaming() const;
    // The open rename box; none when no rename runs.
    QLineEdit *RenameEdit() const;
    // Ends a running rename, renaming when accept is set.
    void EndRename(bool accept);
    // The time a click on the single selected item waits before renaming.
    static int RenameClickDelay();

    // Called by the delegate for every painted cell.
    void OnCellPainted(const QModelIndex &index);

    // The folder size of a row into its Size cell (hover on an empty cell);
    // false when the row has none to measure or no Size column is shown.
    bool StartFolderSize(int row);
    // Follow change notifications; the view clears it while its tab is hidden.
    void SetAutoRefresh(bool on);
    bool AutoRefresh() const;
    CShellListWorkers *Workers() const;
    // Background jobs answer the list through it.
    const std::shared_ptr<CJobChannel> &JobChannel() const;

    // The host's status bar; the list holds a reference to it, given back
    // when another one (or none) is set and when the list goes.
    void SetShellBrowser(IShellBrowser *browser);
    IShellBrowser *ShellBrowser() const { return m_shellBrowser; }
    // Selected rows in position order.
    QList<int> SelectedRows() const override;
    // The row's clipboard mark (1 copy, 2 move), 0 when it has none.
    int ClipboardMarkOf(const LISTITEMINFO &info) const;
    CShellClipboardMarks *ClipboardMarks() const { return m_clipboardMarks; }
    CListStatusText *StatusText() const { return m_statusText; }
    CListInfoTip *InfoTip() const { return m_infoTip; }
    CShellListDelegate *Delegate() const override { return m_delegate; }

    // The state and extension colours the items are drawn with. The list
    // keeps its own copy: the view hands it one when it first shows, and
    // later changes of the plug-in's maps leave it alone.
    const CKRColorSettings &ItemColors() const;
    void SetItemColors(const CKRColorSettings &colors);

Q_SIGNALS:
    // An enumeration on a worker has filled the list (or failed).
    void EnumerationFinished(bool ok);

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Presses on the active view's viewport; true when the press goes no
    // further. Right: selects an unselected item under the pointer's label.
    bool OnLeftButtonDown(QMouseEvent *event) override;
    bool OnRightButtonDown(QMouseEvent *event) override;
    bool OnMiddleButtonDown(QMouseEvent *event) override;
    // Opens the item, or goes up one level on empty space.
    bool OnDoubleClick(QMouseEvent *event) override;
    // The rename box, made for each rename with the viewport as parent.
    QLineEdit *CreateRenameEdit(QWidget *parent) override;
    // The box holds the editing name and is about to be shown.
    void OnRenameBegin(QLineEdit *edit, int row) override;
    // The box is about to go; accepted tells whether a rename was asked for.
    void OnRenameEnd(QLineEdit *edit, bool accepted) override;

    // Hooks of the workers, change tracking, display and thumbnails.
    virtual void QueueTextRequest(const LISTITEMTEXTINFO &request);
    virtual void QueueIconRequest(const LISTITEMICONINFO &request);
    void WakeTextWorker() override;
    void ClearWorkerQueues() override;
    void QueueValidation(bool keepTexts) override;
    void StopDirectoryWatcher() override;
    void OnShellChangeNotify(const CShellChangeEvent &event) override;
    virtual bool MarkRequested(int id);
    virtual void RebuildThumbnailList();
    virtual QVariant ThumbnailImage(const LISTITEMINFO &info) const;
    void StartRenameItem(int row) override;
    // Folders whose enumeration can block go to a worker.
    bool EnumeratesOnWorker(const CItemIdList &folder) const override;

    // The shared icon mode and thumbnail edge the icon worker reads.
    std::atomic<int> m_sharedIconMode{0};
    std::atomic<int> m_sharedThumbnailWidth{64};
    std::atomic<int> m_sharedThumbnailHeight{64};

private:
    // What the rename sees of the list.
    QWidget *DialogParent() override { return this; }
    bool RenamesOnWorker() const override;
    const CShellFolder *BoundFolder() const override;
    // What the input handling sees of the list.
    bool ShowsTiles() const override { return m_layout == LayoutTile; }
    bool OfferViewKey(QEvent *event) override;
    // What the folder sees of the list.
    bool ShowsThumbnails() const override { return m_iconMode == IconThumbnail; }
    bool IsColumnShown(int modelColumn) const override;
    bool IsRowVisible(int row) const override;
    void OnNewRowToName(int row) override;
    void OnEnumerationFinished(bool ok) override;
    void OnFolderGone() override;
    void ShowFolderMessage(const QString &text, bool critical) override;
    void SetRedraw(bool on) override;
    void SetupColumns();
    void SetSortArrow();
    int PositionOfColumn(int column) const;
    void AppendHeaderColumn(int modelColumn, int width);
    void OnHeaderClicked(int logical);
    void UpdateViewGeometry();
    void SyncHeaders(QHeaderView *from, QHeaderView *to);
    bool EnterFolder(const CItemIdList &target) override;
    void NotifyOwner();
    QRect LabelGeometry(int row, bool textOnly) const;
    int CheckRename(int row, const QString &newName, QString *error) const override;
    void ApplyRename(int row, const CShellItem &renamed) override;
    void UndoLastOperation() override;
    void ShowProperties() override;
    void FitColumns() override;

    // Gone last: the views' events reach it until the widget goes.
    std::unique_ptr<CListController> m_controller;
    std::unique_ptr<CListContextMenu> m_contextMenu;
    mutable std::unique_ptr<CMenuCommand> m_menuCommands;
    CShellListDropTarget *m_dropTarget = nullptr;
    // Before the views, so that events reaching the widget while it is built find it.
    std::unique_ptr<CShellListFolder> m_folderModel;
    QStringList m_pendingSelection;
    // The folder's, kept at hand.
    CShellListModel *m_model = nullptr;
    CShellListDelegate *m_delegate = nullptr;
    QStackedWidget *m_stack = nullptr;
    CListDetailsView *m_details = nullptr;
    QListView *m_listView = nullptr;
    QHeaderView *m_allViewsHeader = nullptr;
    CListUndo *m_undo = nullptr;
    QObject *m_owner = nullptr;
    QList<int> m_headerColumns;
    int m_sizeColumn = -1;
    int m_sortPosition = 0;
    int m_iconMode = IconSmall;
    int m_thumbnailSize = 64;
    int m_layout = LayoutDetails;
    CShellClipboardMarks *m_clipboardMarks = nullptr;
    CListStatusText *m_statusText = nullptr;
    CListInfoTip *m_infoTip = nullptr;
    IShellBrowser *m_shellBrowser = nullptr;
};
