#pragma once

#include <QList>
#include <QStringList>

struct CListRefreshOptions;
class CColDispInfo;
class CItemIdList;
class CListDetailsView;
class CShellMenuProvider;
class QPoint;
class CShellFolder;
class CShellListDelegate;
class CShellListModel;
class QAbstractItemView;
class QEvent;
class QListView;
class QMouseEvent;
class QWidget;

// What the list's input handling needs of its list: the views and rows it
// hits, the selection, the hooks a derived list overrides, and the commands
// that change the display.
class IListControllerHost
{
public:
    virtual CShellListModel *Model() const = 0;
    virtual QAbstractItemView *ActiveView() const = 0;
    virtual CListDetailsView *DetailsView() const = 0;
    virtual QListView *IconView() const = 0;
    virtual CShellListDelegate *Delegate() const = 0;
    virtual bool ShowsTiles() const = 0;
    virtual QList<int> SelectedRows() const = 0;
    virtual bool HasFolder() const = 0;
    virtual const CItemIdList &Folder() const = 0;
    virtual CShellFolder *FolderObject() const = 0;
    virtual CColDispInfo &ColumnModel() = 0;
    // The parent of the messages and dialogs.
    virtual QWidget *DialogParent() = 0;

    // A key aimed at a view, offered to the list (and to a derived list's
    // own keys first); true when it goes no further.
    virtual bool OfferViewKey(QEvent *event) = 0;
    virtual bool OnLeftButtonDown(QMouseEvent *event) = 0;
    virtual bool OnRightButtonDown(QMouseEvent *event) = 0;
    virtual bool OnMiddleButtonDown(QMouseEvent *event) = 0;
    virtual bool OnDoubleClick(QMouseEvent *event) = 0;
    virtual void StartRenameItem(int row) = 0;
    virtual bool ExecuteCommand(const QString &name) = 0;
    virtual bool OpenItem(int position, bool mayEnterFolders, QStringList *failures) = 0;

    virtual void RefreshItems(const CListRefreshOptions &options) = 0;
    virtual void ApplyColumnVisibility() = 0;
    virtual void FitColumns() = 0;
    virtual bool EnterFolder(const CItemIdList &target) = 0;
    virtual void UndoLastOperation() = 0;
    virtual void ShowProperties() = 0;
    virtual void ShowContextMenu(QWidget *source, const QPoint *globalPos) = 0;
    virtual void StartItemDrag() = 0;
    virtual bool CreateNewItem(CShellMenuProvider &provider, int id) = 0;

protected:
    ~IListControllerHost() = default;
};
