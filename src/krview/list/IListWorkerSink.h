#pragma once

#include <QList>
#include <QString>
#include <memory>

class CItemIdList;
class CJobChannel;
class CShellFolder;
class CShellItem;
class CShellListModel;
class QObject;

// What the list's workers see of the list: the shown folder and its rows to
// read and fill, where their answers go, and what they tell it. Called on the
// UI thread only; worker threads hold copies.
class IListWorkerSink
{
public:
    // The object the workers' events are posted to; it hands them back
    // through CShellListWorkers::HandleEvent.
    virtual QObject *WorkerEventReceiver() = 0;
    // The way back of the jobs the workers start for the list.
    virtual const std::shared_ptr<CJobChannel> &JobChannel() const = 0;

    virtual bool HasFolder() const = 0;
    virtual const CItemIdList &Folder() const = 0;
    virtual const CShellFolder *BoundFolder() const = 0;
    virtual CShellListModel *Model() const = 0;
    virtual QString ItemKey(const CShellItem *item) const = 0;
    virtual int GetIconMode() const = 0;
    virtual bool ShowsThumbnails() const = 0;
    // The folder column of the Size details, -1 when the folder has none.
    virtual int SizeColumn() const = 0;
    // The model column of a folder column, -1 for none; shown or not.
    virtual int ModelColumnOf(int folderColumn) const = 0;
    virtual bool IsColumnShown(int modelColumn) const = 0;
    virtual bool IsRowVisible(int row) const = 0;

    // false when the id is no longer in the list.
    virtual bool SetItemTextById(int id, int modelColumn, const QString &text) = 0;
    virtual int DeleteItemsById(const QList<int> &ids) = 0;
    // A burst of changes in the folder is over: it is read again.
    virtual void OnChangesSettled() = 0;
    // The shown folder is gone (deleted or renamed).
    virtual void OnFolderGone() = 0;
    virtual void ShowWorkerError(const QString &text) = 0;

protected:
    ~IListWorkerSink() = default;
};
