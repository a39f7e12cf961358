#pragma once

class CItemIdList;
class CShellChangeEvent;
class QString;

// What the list's folder sees of the view that shows it: the hooks of the
// view's workers and display it drives while binding, reading and sorting,
// what it tells the view, and what the workers ask of the display. Called on
// the UI thread only.
class IListFolderView
{
public:
    // Folders whose enumeration can block go to a worker.
    virtual bool EnumeratesOnWorker(const CItemIdList &folder) const = 0;
    virtual void StopDirectoryWatcher() = 0;
    virtual void ClearWorkerQueues() = 0;
    virtual void WakeTextWorker() = 0;
    // The rows to check are waiting in the folder's prepared validation.
    virtual void QueueValidation(bool keepTexts) = 0;
    virtual void OnShellChangeNotify(const CShellChangeEvent &event) = 0;
    // Off while rows are added or reordered in bulk.
    virtual void SetRedraw(bool on) = 0;

    // A re-read added a row the user is to name.
    virtual void OnNewRowToName(int row) = 0;
    // An enumeration on a worker has filled the rows (or failed).
    virtual void OnEnumerationFinished(bool ok) = 0;
    // The shown folder is gone (deleted or renamed).
    virtual void OnFolderGone() = 0;
    virtual void ShowFolderMessage(const QString &text, bool critical) = 0;

    virtual int GetIconMode() const = 0;
    virtual bool ShowsThumbnails() const = 0;
    // The folder column of the Size details, -1 when the folder has none.
    virtual int SizeColumn() const = 0;
    virtual bool IsColumnShown(int modelColumn) const = 0;
    virtual bool IsRowVisible(int row) const = 0;

protected:
    ~IListFolderView() = default;
};
