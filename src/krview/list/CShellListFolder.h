#pragma once

#include "CColDispInfo.h"
#include "CListRefreshOptions.h"
#include "IListWorkerSink.h"
#include "LISTITEMINFO.h"

#include "shellkit/core/CItemIdList.h"

#include <QEvent>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CListEnumEvent;
class CSHChangeNotifyRegister;
class CShellCancel;
class CShellFolder;
class CShellListModel;
class CShellListWorkers;
class IListFolderView;

// The folder a file list shows: the bound folder object, its rows and
// columns, reading them (at once or on a worker), merging re-reads, sorting
// and following changes. The workers fill it; the view it tells through
// IListFolderView draws it.
class CShellListFolder : public QObject, private IListWorkerSink
{
    Q_OBJECT

public:
    // The registered message that carries the folder's change notifications.
    static QEvent::Type ChangeNotifyEvent();

    explicit CShellListFolder(IListFolderView *view, QObject *parent = nullptr);
    ~CShellListFolder() override;

    // No worker may outlive the list, nor post to it while it goes.
    void Close();

    // Drops the folder and its rows; nothing is shown afterwards.
    void Release();
    // false with LastError() when the folder cannot be bound.
    bool Bind(const CItemIdList &folder);
    // Reads the bound folder's items into the rows; false with LastError().
    bool Enumerate();
    void RefreshItems(const CListRefreshOptions &options);
    void RegisterChangeNotify();

    void SetSortOrder(int column, bool ascending);
    void SortItems();
    int SortColumn() const { return m_sortColumn; }
    bool IsAscending() const { return m_ascending; }

    QString ItemKey(const CShellItem *item) const override;
    bool PassesFilter(const CShellItem &item) const;
    void SetFilterPatterns(const QStringList &patterns) { m_filterPatterns = patterns; }
    const QStringList &FilterPatterns() const { return m_filterPatterns; }

    bool HasFolder() const override { return m_hasFolder; }
    const CItemIdList &Folder() const override { return m_folder; }
    CShellFolder *FolderObject() const { return m_folderObject.get(); }
    CShellListModel *Model() const override { return m_model; }
    const CColDispInfo &Columns() const { return m_columns; }
    CColDispInfo &Columns() { return m_columns; }
    CShellListWorkers *Workers() const { return m_workers.get(); }
    const std::shared_ptr<CJobChannel> &JobChannel() const override { return m_channel; }

    bool IsEnumerating() const { return m_enumerating; }
    QString LastError() const { return m_lastError; }
    void SetLastError(const QString &error) { m_lastError = error; }

    // The rows a merge has prepared for the next validation, taken once.
    std::vector<std::pair<CShellItem, int>> TakePreparedValidation()
    {
        return std::move(m_preparedValidation);
    }

    // The folder's own events (workers, enumeration, change notifications);
    // false for any other.
    bool HandleEvent(QEvent *e);

protected:
    bool event(QEvent *e) override;

private:
    // What the workers see of the list.
    QObject *WorkerEventReceiver() override { return this; }
    const CShellFolder *BoundFolder() const override { return m_folderObject.get(); }
    int GetIconMode() const override;
    bool ShowsThumbnails() const override;
    int SizeColumn() const override;
    int ModelColumnOf(int folderColumn) const override;
    bool IsColumnShown(int modelColumn) const override;
    bool IsRowVisible(int row) const override;
    bool SetItemTextById(int id, int modelColumn, const QString &text) override;
    int DeleteItemsById(const QList<int> &ids) override;
    void OnChangesSettled() override;
    void OnFolderGone() override;
    void ShowWorkerError(const QString &text) override;

    std::unique_ptr<CShellFolder> BindFolderObject(const CItemIdList &folder) const;
    bool UsesNameKeys() const;
    quint32 EnumFlags() const;
    void InsertEnumerated(QList<CShellItem> &items);
    void MergeEnumerated(QList<CShellItem> &items, const CListRefreshOptions &options);
    struct MergeState
    {
        std::vector<std::unique_ptr<LISTITEMINFO>> added;
        QStringList keys;
        // The validation request by row, filled from the re-read itself.
        std::vector<std::pair<CShellItem, int>> validation;
        std::vector<bool> seen;
    };
    MergeState BeginMerge(bool noValidation) const;
    void MergeBatch(QList<CShellItem> &batch, MergeState &state);
    void FinishMerge(MergeState &state, const CListRefreshOptions &options);
    void OnEnumerated(CListEnumEvent *event);
    void StartWorkerEnumeration();
    void CancelWorkerEnumeration();
    // Sorts rows that are in order but for a short tail by placing the tail
    // rows; false when the rows are not like that. threadSafe: compare may
    // run on helper threads.
    bool SortAppendedRows(
        const std::function<int(const LISTITEMINFO &, const LISTITEMINFO &)> &compare,
        bool threadSafe);

    IListFolderView *m_view;
    // First, so that events reaching the folder while it is built find it.
    std::unique_ptr<CShellListWorkers> m_workers;
    CColDispInfo m_columns;
    CShellListModel *m_model = nullptr;
    std::unique_ptr<CSHChangeNotifyRegister> m_notify;
    // The way back of the list's background jobs, closed when the list goes.
    std::shared_ptr<CJobChannel> m_channel;
    // Of the enumeration running on a worker, if any.
    std::shared_ptr<CShellCancel> m_enumCancel;

    CItemIdList m_folder;
    bool m_hasFolder = false;
    std::unique_ptr<CShellFolder> m_folderObject;
    QStringList m_filterPatterns;
    int m_sortColumn = 0;
    bool m_ascending = false;
    int m_serial = 0;
    bool m_enumerating = false;
    std::optional<CListRefreshOptions> m_pendingRefresh;
    // What a merge hands the next QueueValidation instead of copying every row.
    std::vector<std::pair<CShellItem, int>> m_preparedValidation;
    QString m_lastError;
};
