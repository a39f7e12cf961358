#pragma once

#include "CListClock.h"
#include "CThumbnailImageList.h"
#include "LISTITEMICONINFO.h"
#include "LISTITEMTEXTINFO.h"

#include "platform/CJobPool.h"
#include "platform/CWorkerThread.h"
#include "shellkit/core/CItemIdList.h"
#include "shellkit/core/CShellItem.h"
#include "shellkit/core/CSystemImageList.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QList>
#include <QThread>
#include <QTimer>
#include <QVariant>
#include <array>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CShellChangeEvent;
class CShellFolder;
class IListWorkerSink;
struct LISTITEMINFO;

// The background work of one file list: validation (update worker), icons
// (icon worker handing jobs to a pool of the list's own), detail texts (text
// worker), thumbnails (at most five extractions at once), folder sizes (one
// cancellable walk each) and the settling of change bursts. Workers hold
// copies only and report by events posted to the list, naming rows by id;
// everything that touches the list runs here on the UI thread, through the
// sink. The list owns this object and stops it before anything of the list
// goes.
class CShellListWorkers
{
public:
    // Posted to the list, each as a registered message of its own.
    enum EventType : int {
        IconEvent,
        DeleteEvent,
        UpdateEvent,
        TextEvent,
        OverlayEvent,
        SettledEvent,
        ThumbnailEvent,
        FolderSizeEvent,
        ErrorEvent,
        // A check of the shown folder's existence: generation, 1 when it exists.
        ExistenceEvent,
        EventTypeCount
    };
    // Overlay word of a record: ghosted, overlay index 2 (link) under the
    // overlay mask, and a read-only emblem of our own outside it.
    enum Overlay : int {
        OverlayGhosted = 0x4,
        OverlayLink = 0x200,
        OverlayMask = 0x0F00,
        OverlayReadOnly = 0x1000,
    };
    static constexpr std::chrono::milliseconds RevalidationDelay{3000};
    static constexpr std::chrono::milliseconds SettleDelay{1000};
    static constexpr int TextReportEvery = 11;
    static constexpr int TextBatch = 100;
    static constexpr int ThumbnailExtractions = 5;

    explicit CShellListWorkers(IListWorkerSink *list,
        std::chrono::milliseconds idleTimeout = std::chrono::milliseconds(2000));
    ~CShellListWorkers();
    CShellListWorkers(const CShellListWorkers &) = delete;
    CShellListWorkers &operator=(const CShellListWorkers &) = delete;

    // Stops every worker and waits for every job; walks are cancelled.
    void Stop();
    // The folder changes: queued requests are dropped, walks cancelled, a
    // pending settle forgotten. Results already posted name ids that are gone.
    void Clear();

    void QueueText(const LISTITEMTEXTINFO &request);
    void QueueIcon(const LISTITEMICONINFO &request);
    // Every row, in position order: the items given (item, id per row), or
    // copies of the rows when none are.
    void QueueValidation(bool keepTexts, std::vector<std::pair<CShellItem, int>> items = {});
    // One row, checked and given new texts no earlier than the delay.
    void QueueRevalidation(int row);
    // "...   " into the row's Size cell, then the walk's result.
    bool StartFolderSize(int row);

    void OnShellChange(const CShellChangeEvent &event);
    void SetAutoRefresh(bool on) { m_autoRefresh = on; }
    bool AutoRefresh() const { return m_autoRefresh; }

    // The list's event(): true when e was one of the workers' events.
    bool HandleEvent(QEvent *e);

    CThumbnailImageList &Thumbnails() { return m_thumbnails; }
    // False when extractions still run after msecs.
    bool WaitForThumbnails(int msecs) { return m_thumbnailPool.WaitForDone(msecs); }
    // Test seam: workers sleeping until a due time look at the clock again;
    // HavePassedForTest(mark) turns true once each has looked and finished
    // what was due (its results are then posted).
    using PokeMark = std::array<std::uint64_t, 4>;
    PokeMark PokeForTest()
    {
        return {m_update.Poke(), m_settle.Poke(), m_text.Poke(), m_icon.Poke()};
    }
    bool HavePassedForTest(const PokeMark &mark) const
    {
        return m_update.HasPassedSince(mark[0]) && m_settle.HasPassedSince(mark[1])
            && m_text.HasPassedSince(mark[2]) && m_icon.HasPassedSince(mark[3]);
    }
    // Test seam: runs on the icon worker before each request is handed on.
    static void SetIconDispatchHookForTest(std::function<void()> hook);
    QVariant ThumbnailImage(const LISTITEMINFO &info) const;
    static QPixmap IconPixmap(int image, CSystemImageList::Size size, int overlay);
    static int OverlayBits(const CShellItem &item);

private:
    struct IconRequest
    {
        LISTITEMICONINFO info;
        int mode = 0; // the icon mode it was asked in
        bool thumbnail = false; // that mode shows thumbnails
    };
    // Items of one folder to check, in position order: a whole list's worth
    // for a re-read, one item for a change.
    struct UpdateRequest
    {
        CItemIdList folder;
        std::vector<std::pair<CShellItem, int>> items; // item, id
        bool keepTexts = true;
        int generation = 0;
    };
    struct Gone
    {
        int id = 0;
        QString name; // the item's name when it was found missing
    };
    struct Updated
    {
        int id = 0;
        CShellItem fresh; // null when no fresh snapshot could be taken
    };
    struct TextResult
    {
        int id = 0;
        int column = 0; // folder column number
        QString text;
    };
    struct ThumbnailResult
    {
        int id = 0;
        QImage picture;
        int index = -1; // system icon index; -2 for none
    };

    void Update(UpdateRequest &request);
    void DispatchIcon(IconRequest &request);
    void IconJob(const LISTITEMICONINFO &request, int mode, bool thumbnail);
    void Text(LISTITEMTEXTINFO &request);
    void Settle(int &generation);
    void NoteChange();
    void StartThumbnail(const LISTITEMINFO &info);
    void Post(EventType type, quintptr wParam = 0, qintptr lParam = 0);
    void ReportError(const char *text);

    void OnDelete();
    void OnUpdate();
    void OnText(bool partial);
    void OnThumbnails();
    void OnFolderSize(int id, int unit, qint64 valueTimes1000);
    static bool FolderStillExists(const CItemIdList &folder);
    // Asks on a job whether the shown folder still exists (its calls can
    // wait on a server); the answer empties the list when it is gone.
    void CheckFolderExists();
    void OnFolderExists(int generation, bool exists);
    int ShownModelColumn(int folderColumn) const;

    IListWorkerSink *m_list;
    // Taken once: worker threads post to it and call nothing of the list.
    QObject *const m_receiver;
    std::atomic<bool> m_stopping{false};
    bool m_autoRefresh = true;
    int m_generation = 0;
    std::atomic<int> m_workGeneration{0};
    QElapsedTimer m_existenceChecked;
    QTimer m_existenceTimer;
    // One check at a time; a change meanwhile asks again after its answer.
    bool m_existencePending = false;
    bool m_existenceAgain = false;
    std::atomic<int> m_changeGeneration{0};

    CWorkerThread<UpdateRequest, CListClock> m_update;
    CWorkerThread<IconRequest> m_icon;
    CWorkerThread<LISTITEMTEXTINFO> m_text;
    CWorkerThread<int, CListClock> m_settle;
    CJobPool m_iconPool{QThread::idealThreadCount()};
    CJobPool m_thumbnailPool{ThumbnailExtractions};
    CJobPool m_sizePool{4};
    std::atomic<int> m_iconPriority{0};
    int m_thumbnailPriority = 0; // UI thread only

    std::atomic<CListClock::rep> m_lastChange{0};
    std::atomic<bool> m_settlePending{false};
    std::shared_ptr<std::atomic<bool>> m_sizeCancel;

    // Folders bound by the update and text workers (one thread each at a time).
    std::unique_ptr<CShellFolder> m_updateFolder;
    std::unique_ptr<CShellFolder> m_textFolder;
    int m_textsSinceReport = 0;

    std::mutex m_resultMutex;
    QList<Gone> m_deleted;
    QList<Updated> m_updated;
    std::deque<TextResult> m_texts;
    std::deque<ThumbnailResult> m_thumbnailResults;

    CThumbnailImageList m_thumbnails;
};
