#pragma once

#include <QRect>
#include <QString>

class CItemIdList;
class CShellFolder;
class CShellItem;
class CShellListModel;
class QAbstractItemView;
class QLineEdit;
class QWidget;

// What the in-place rename needs of its list: the rows and the view they are
// shown in, the box's hooks, and the rename itself.
class IListRenameHost
{
public:
    virtual bool HasFolder() const = 0;
    virtual const CItemIdList &Folder() const = 0;
    virtual const CShellFolder *BoundFolder() const = 0;
    virtual CShellListModel *Model() const = 0;
    virtual QAbstractItemView *ActiveView() const = 0;
    // The name text of a row's label in the active view's viewport.
    virtual QRect LabelTextRect(int row) const = 0;
    // The parent of the rename's messages.
    virtual QWidget *DialogParent() = 0;

    // The box, made for each rename with the viewport as parent.
    virtual QLineEdit *CreateRenameEdit(QWidget *parent) = 0;
    virtual void OnRenameBegin(QLineEdit *edit, int row) = 0;
    virtual void OnRenameEnd(QLineEdit *edit, bool accepted) = 0;

    // The folder's calls can block: renames go to a worker.
    virtual bool RenamesOnWorker() const = 0;
    // -1 refused (error says why), 0 the same name, 1 to be renamed.
    virtual int CheckRename(int row, const QString &newName, QString *error) const = 0;
    virtual bool RenameItem(int row, const QString &newName, QString *error) = 0;
    // A rename done elsewhere (on a worker) into the row.
    virtual void ApplyRename(int row, const CShellItem &renamed) = 0;

protected:
    ~IListRenameHost() = default;
};
