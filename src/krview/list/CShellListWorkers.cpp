/*
 * Keeps a file list's rows up to date from background threads: icons, thumbnails, column texts,
 * folder sizes, and whether the items and the folder itself still exist. The UI thread queues
 * requests stamped with a list id; workers store bulky results in queues under m_resultMutex and
 * then post a message, while small results travel inside the message. HandleEvent, back on the UI
 * thread, takes the results and writes them to the model, looking up each row by id because rows
 * may have moved or gone. Clear starts a new generation for another folder, and answers that carry
 * an older one are dropped. Stop must run before the members go, as the worker functions use them.
 */
#include "CShellListWorkers.h"

#include "CListItemColors.h"

#include "CFolderSizeWalk.h"
#include "CShellListModel.h"
#include "IListWorkerSink.h"

#include "platform/CRegisteredMessage.h"
#include "shellkit/core/CShellChangeEvent.h"
#include "shellkit/core/CShellFolder.h"
#include "shellkit/core/CShellNamespace.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSet>
#include <array>
#include <exception>

namespace {

// Any attribute every existing item has: asked with SFGAO_VALIDATE, a
// non-zero answer means the item is there.
constexpr quint32 kValidate
    = SFGAO_VALIDATE | SFGAO_HASPROPSHEET | SFGAO_CANCOPY | SFGAO_FOLDER | SFGAO_FILESYSTEM;
// Layout of a packed wParam: the list id in the low 32 bits, the icon mode or size unit in the
// high 32.
constexpr int kModeShift = 32;
constexpr quint64 kIdMask = 0xFFFFFFFFu;

// The types are registered together on the first call, from whichever thread makes it; the static
// initialiser runs once even if several arrive together. kind indexes the array directly, so it
// must lie between 0 and EventTypeCount - 1.
QEvent::Type EventTypeOf(int kind)
{
    static const auto types = [] {
        std::array<QEvent::Type, CShellListWorkers::EventTypeCount> registered;
        for (int i = 0; i < CShellListWorkers::EventTypeCount; ++i)
            registered[i]
                = CRegisteredMessage::Register(QStringLiteral("CShellListWorkers::%1").arg(i));
        return registered;
    }();
    return types[kind];
}

// The kind of a message posted by the workers; -1 for any other event.
int EventKindOf(QEvent::Type type)
{
    for (int i = 0; i < CShellListWorkers::EventTypeCount; ++i) {
        if (EventTypeOf(i) == type)
            return i;
    }
    return -1;
}

// Carries the error text in the event itself, since a CMessageEvent has room for two numbers only.
// HandleEvent casts to this class on the type alone, so ErrorEvent must not be posted through
// Post.
class CListErrorEvent : public QEvent
{
public:
    explicit CListErrorEvent(QString text)
        : QEvent(EventTypeOf(CShellListWorkers::ErrorEvent)), m_text(std::move(text))
    { }
    const QString &Text() const { return m_text; }

private:
    QString m_text;
};

// The parent folder of absolute, bound once for a run of items that share it.
CShellFolder *ParentOf(const CItemIdList &absolute, std::unique_ptr<CShellFolder> &cache)
{
    // A failed bind leaves the cache null, so the next call tries again. The returned pointer
    // belongs to the cache and lasts until a call for another parent replaces it.
    const CItemIdList parent = absolute.Parent();
    if (!cache || cache->Id() != parent)
        cache = CShellFolder::Bind(parent);
    return cache.get();
}

// Id 7 with high 2 gives 2 * 4294967296 + 7 = 8589934599, from which IdOf reads 7 and HighOf reads
// 2. Both values go through quint32 first: a negative id would otherwise be sign-extended and
// overwrite the high half. The layout needs a quintptr of 64 bits.
quintptr PackId(int id, int high)
{
    return quintptr((quint64(quint32(high)) << kModeShift) | quint64(quint32(id)));
}

int IdOf(quintptr w)
{
    return int(quint32(quint64(w) & kIdMask));
}

// Called by DispatchIcon before each icon job is started; empty unless a test sets it. Set it
// while no icon request is under way, because the icon thread reads it without a lock.
std::function<void()> g_iconDispatchHook;

int HighOf(quintptr w)
{
    return int(quint32(quint64(w) >> kModeShift));
}

// A time as a plain number, so that m_lastChange can be stored and loaded atomically; Settle turns
// it back into a time_point.
CListClock::rep Ticks(CListClock::time_point t)
{
    return t.time_since_epoch().count();
}

} // namespace

// The receiver is fetched here once, so the list must be able to name it while it is still being
// built. Each worker thread gets a function of this object, which is why the object must outlive
// them.
CShellListWorkers::CShellListWorkers(IListWorkerSink *list, std::chrono::milliseconds idleTimeout)
    : m_list(list)
    , m_receiver(list->WorkerEventReceiver())
    , m_update([this](UpdateRequest &r) { Update(r); }, idleTimeout)
    , m_icon([this](IconRequest &r) { DispatchIcon(r); }, idleTimeout)
    , m_text([this](LISTITEMTEXTINFO &r) { Text(r); }, idleTimeout)
    , m_settle([this](int &generation) { Settle(generation); }, idleTimeout)
    , m_sizeCancel(std::make_shared<std::atomic<bool>>(false))
{
    m_existenceTimer.setSingleShot(true);
    m_existenceTimer.callOnTimeout([this] {
        // The folder may have been released between the start of the timer and its end.
        if (m_list->HasFolder())
            CheckFolderExists();
    });
}

CShellListWorkers::~CShellListWorkers()
{
    Stop();
}

// The order matters. The flags go up first so that running jobs can end early. The request threads
// stop before the pools are emptied, because the icon thread feeds m_iconPool and could otherwise
// add a job after Clear. The existence check runs in the shared pool and is not waited for here:
// it uses copies and answers through the job channel.
void CShellListWorkers::Stop()
{
    m_stopping.store(true);
    m_sizeCancel->store(true);
    m_update.Stop();
    m_icon.Stop();
    m_text.Stop();
    m_settle.Stop();
    for (CJobPool *pool : {&m_iconPool, &m_thumbnailPool, &m_sizePool}) {
        pool->Clear();
        pool->WaitForDone();
    }
}

// Results already queued are left in place: their ids are not given out again, so the handlers
// find no row for them and skip them.
void CShellListWorkers::Clear()
{
    m_update.Clear();
    m_icon.Clear();
    m_text.Clear();
    m_iconPool.Clear();
    m_thumbnailPool.Clear();
    m_sizePool.Clear();
    m_sizeCancel->store(true);
    // A running walk holds its own reference to the old flag, which stays true. Setting the same
    // flag back to false could let that walk carry on, so new walks get a new one.
    m_sizeCancel = std::make_shared<std::atomic<bool>>(false);
    ++m_generation;
    // The copy of m_generation for the update thread; the plain counter is used on the UI thread.
    m_workGeneration.store(m_generation);
    m_existenceChecked.invalidate();
    m_existenceTimer.stop();
    m_existencePending = false;
    m_existenceAgain = false;
}

// May be called from any thread: postEvent is thread-safe and the event queue takes ownership of
// the message. A worker must store its result before posting, so that the handler finds it.
void CShellListWorkers::Post(EventType type, quintptr wParam, qintptr lParam)
{
    QCoreApplication::postEvent(m_receiver, new CMessageEvent(EventTypeOf(type), wParam, lParam));
}

void CShellListWorkers::ReportError(const char *text)
{
    QCoreApplication::postEvent(m_receiver, new CListErrorEvent(QString::fromLatin1(text)));
}

// ---- requests (UI thread) ---------------------------------------------------

void CShellListWorkers::QueueText(const LISTITEMTEXTINFO &request)
{
    // Newest first: the rows the user looks at now come first.
    m_text.Push(request, CWorkerThread<LISTITEMTEXTINFO>::Order::Front);
}

void CShellListWorkers::QueueIcon(const LISTITEMICONINFO &request)
{
    // Mode and thumbnail setting are read here, on the UI thread, and travel with the request.
    // HandleEvent later compares the mode with the current one to recognise an outdated icon.
    m_icon.Push({request, m_list->GetIconMode(), m_list->ShowsThumbnails()},
        CWorkerThread<IconRequest>::Order::Front);
}

// Checks that the rows' items still exist. With keepTexts only missing items are reported; without
// it, each item found also gets a fresh snapshot and its texts are dropped. Pairs of item and id
// handed in by the caller are used as they are; an empty vector means every row of the model,
// copied here because the worker must not touch the model.
void CShellListWorkers::QueueValidation(
    bool keepTexts, std::vector<std::pair<CShellItem, int>> items)
{
    const CShellFolder *folder = m_list->BoundFolder();
    const CShellListModel *model = m_list->Model();
    if (!folder || model->RowCount() == 0)
        return;
    // One request for all rows.
    UpdateRequest request{folder->Id(), std::move(items), keepTexts, m_generation};
    if (!request.items.empty()) {
        m_update.Push(std::move(request));
        return;
    }
    request.items.reserve(size_t(model->RowCount()));
    for (int row = 0; row < model->RowCount(); ++row) {
        const LISTITEMINFO *info = model->At(row);
        request.items.emplace_back(info->item, info->id);
    }
    m_update.Push(std::move(request));
}

// A single-row check that waits RevalidationDelay before it may run. It goes to the back of the
// queue and drops the row's texts if the item is still there.
void CShellListWorkers::QueueRevalidation(int row)
{
    const CShellFolder *folder = m_list->BoundFolder();
    const LISTITEMINFO *info = m_list->Model()->At(row);
    if (!folder || !info)
        return;
    m_update.Push({folder->Id(), {{info->item, info->id}}, false, m_generation},
        CWorkerThread<UpdateRequest, CListClock>::Order::Back,
        CListClock::now() + RevalidationDelay);
}

// Returns true when a walk was queued, not when a size is known: the size arrives as a
// FolderSizeEvent. It refuses when the size column is not shown or the item has no local path. The
// job captures id, path and cancel flag by value, since the row may move or vanish meanwhile.
bool CShellListWorkers::StartFolderSize(int row)
{
    const CShellFolder *folder = m_list->BoundFolder();
    const LISTITEMINFO *info = m_list->Model()->At(row);
    if (!folder || !info)
        return false;
    const int modelColumn = ShownModelColumn(m_list->SizeColumn());
    const QByteArray path = CShellNamespace::LocalPath(folder->ChildId(info->item));
    if (modelColumn < 0 || path.isEmpty())
        return false;
    m_list->SetItemTextById(info->id, modelColumn, QStringLiteral("...   "));
    const int id = info->id;
    const QString name = QFile::decodeName(path);
    std::shared_ptr<std::atomic<bool>> cancel = m_sizeCancel;
    m_sizePool.Run([this, id, name, cancel] {
        try {
            const std::optional<qint64> bytes = CFolderSizeWalk::Measure(name, *cancel);
            // A cancelled walk posts nothing; the second test catches a cancel that came just as
            // the measuring ended.
            if (!bytes || cancel->load())
                return;
            const CFolderSizeWalk::Scaled s = CFolderSizeWalk::Scale(*bytes);
            Post(FolderSizeEvent, PackId(id, s.unit), qintptr(s.valueTimes1000));
        } catch (...) {
            ReportError("CShellListCtrl::FolderSizeThread");
        }
    });
    return true;
}

// ---- worker side ------------------------------------------------------------

void CShellListWorkers::Update(UpdateRequest &request)
{
    // Counts items checked, not results: 600 items are reported after 256, after 512 and once more
    // for the last 88.
    constexpr size_t kReportEvery = 256;
    QList<Gone> deleted;
    QList<Updated> updated;
    // Stores a batch under the lock, then posts. The handler swaps out everything waiting, so it
    // may take two batches at one message and find nothing at the next, which is harmless.
    auto report = [&] {
        if (!deleted.isEmpty()) {
            {
                std::lock_guard lock(m_resultMutex);
                m_deleted.append(deleted);
            }
            deleted.clear();
            Post(DeleteEvent);
        }
        if (!updated.isEmpty()) {
            {
                std::lock_guard lock(m_resultMutex);
                m_updated.append(updated);
            }
            updated.clear();
            Post(UpdateEvent);
        }
    };
    try {
        // Mounted drives are not checked: a sleeping disk would be woken, and
        // the drive list shows their removal itself.
        const QStringList &s = request.folder.Segments();
        if (s.size() == 1 && s[0] == CShellNamespace::ComputerSegment)
            return;
        // The bound folder is kept between requests, so repeated checks of the same folder bind it
        // once.
        if (!m_updateFolder || m_updateFolder->Id() != request.folder)
            m_updateFolder = CShellFolder::Bind(request.folder);
        CShellFolder *parent = m_updateFolder.get();
        if (!parent)
            return;
        size_t done = 0;
        for (auto &[item, id] : request.items) {
            // The list went, or shows another folder: the rest is for nothing.
            if (m_stopping.load() || m_workGeneration.load() != request.generation)
                return;
            if (!parent->GetAttributesOf(item, kValidate)) {
                // The name goes along so that OnDelete can tell whether the row still stands for
                // the item found missing.
                deleted.append({id, item.Name()});
            } else if (!request.keepTexts) {
                // Reported even when the snapshot fails: fresh then stays null, and OnUpdate keeps
                // the old item but still drops the texts.
                Updated u{id, {}};
                CShellItem fresh;
                if (CShellNamespace::Snapshot(parent->ChildId(item), &fresh))
                    u.fresh = std::move(fresh);
                updated.append(std::move(u));
            }
            if (++done % kReportEvery == 0)
                report();
        }
        report();
    } catch (...) {
        ReportError("CShellListCtrl::UpdateThread");
    }
}

// Runs on the icon thread and only passes the work on to the pool, where several icons can be
// looked up side by side.
void CShellListWorkers::DispatchIcon(IconRequest &request)
{
    try {
        if (g_iconDispatchHook)
            g_iconDispatchHook();
        // Newer requests get a higher priority, so the pool stays close to
        // newest first as well.
        m_iconPool.Run([this, info = std::move(request.info), mode = request.mode,
                           thumbnail = request.thumbnail] { IconJob(info, mode, thumbnail); },
            ++m_iconPriority);
    } catch (...) {
        ReportError("CShellListCtrl::IconThread");
    }
}

void CShellListWorkers::SetIconDispatchHookForTest(std::function<void()> hook)
{
    g_iconDispatchHook = std::move(hook);
}

void CShellListWorkers::IconJob(const LISTITEMICONINFO &request, int mode, bool thumbnail)
{
    if (m_stopping.load())
        return;
    try {
        int index = CSystemImageList::Instance().IndexOfItem(request.absolute, request.item);
        // In a row, -1 means an image still to be fetched. A failed lookup therefore needs a value
        // of its own, or the row would ask again and again.
        if (index < 0)
            index = -2;
        // For thumbnails the icon index is queued without a picture: OnThumbnails makes a
        // placeholder of it and then starts the extraction.
        if (thumbnail) {
            {
                std::lock_guard lock(m_resultMutex);
                m_thumbnailResults.push_back({request.id, {}, index});
            }
            Post(ThumbnailEvent);
        } else {
            Post(IconEvent, PackId(request.id, mode), index);
        }
        Post(OverlayEvent, PackId(request.id, 0), OverlayBits(request.item));
    } catch (...) {
        ReportError("IconFunc");
    }
}

// Column 0 is the name as shown inside the folder; any other column is asked of the folder as a
// detail. If the parent cannot be bound, an empty text is still stored, so the request gets an
// answer.
void CShellListWorkers::Text(LISTITEMTEXTINFO &request)
{
    try {
        TextResult result{request.id, request.column, {}};
        if (CShellFolder *parent = ParentOf(request.absolute, m_textFolder)) {
            result.text = request.column == 0
                ? parent->GetDisplayNameOf(request.item, SHGDN_INFOLDER)
                : parent->GetDetailsOf(&request.item, request.column);
        }
        {
            std::lock_guard lock(m_resultMutex);
            m_texts.push_back(std::move(result));
        }
        // Two kinds of message: 1 after every TextReportEvery texts, for which OnText takes a
        // limited batch, and 0 when no request is waiting, for which it takes all that is left.
        if (++m_textsSinceReport % TextReportEvery == 0)
            Post(TextEvent, 1);
        if (m_text.Pending() == 0)
            Post(TextEvent, 0);
    } catch (...) {
        ReportError("CShellListCtrl::TextThread");
    }
}

// Starts or extends the quiet time after a change. The first change of a burst queues a check;
// later ones just move m_lastChange.
void CShellListWorkers::NoteChange()
{
    const CListClock::time_point now = CListClock::now();
    // Stored before the mark is tested. If the mark is still set, Settle has yet to clear it and
    // will then read this newer time; in the other order a change could be missed.
    m_lastChange.store(Ticks(now));
    m_changeGeneration.store(m_generation);
    if (!m_settlePending.exchange(true))
        m_settle.Push(m_generation, CWorkerThread<int, CListClock>::Order::Back, now + SettleDelay);
}

// Posts SettledEvent once SettleDelay has passed without a change. With a delay of D and changes
// at 0 and 0.4 D, the check at D finds the end moved to 1.4 D and queues itself again for then.
// The queued number is not read; the generation comes from m_changeGeneration.
void CShellListWorkers::Settle(int &)
{
    // Clear the mark before looking at the time: a change noted meanwhile
    // then queues a check of its own.
    m_settlePending.store(false);
    const CListClock::time_point due
        = CListClock::time_point(CListClock::duration(m_lastChange.load())) + SettleDelay;
    if (CListClock::now() < due) {
        // A change noted since the mark was cleared has already queued its own check, and one is
        // enough.
        if (!m_settlePending.exchange(true))
            m_settle.Push(0, CWorkerThread<int, CListClock>::Order::Back, due);
        return;
    }
    // Named by the folder the last change was for: a burst in a folder
    // left meanwhile re-reads nothing.
    Post(SettledEvent, quintptr(m_changeGeneration.load()));
}

// Folders and items without a local path keep their icon placeholder. The size is read here
// because m_thumbnails belongs to the UI thread.
void CShellListWorkers::StartThumbnail(const LISTITEMINFO &info)
{
    const CShellFolder *folder = m_list->BoundFolder();
    if (!folder)
        return;
    const QByteArray path = CShellNamespace::LocalPath(folder->ChildId(info.item));
    if (path.isEmpty() || info.item.IsFolder())
        return;
    const int id = info.id;
    const int width = m_thumbnails.Width();
    const int height = m_thumbnails.Height();
    const QString name = QFile::decodeName(path);
    // Newest first: rows scrolled past wait behind the ones shown now.
    m_thumbnailPool.Run(
        [this, id, name, width, height] {
            if (m_stopping.load())
                return;
            try {
                QImage picture = CThumbnailImageList::Extract(name, width, height);
                // No picture could be made: nothing is posted and the placeholder stays.
                if (picture.isNull())
                    return;
                {
                    std::lock_guard lock(m_resultMutex);
                    m_thumbnailResults.push_back({id, std::move(picture), -1});
                }
                Post(ThumbnailEvent);
            } catch (...) {
                ReportError("ThumbnailFunc");
            }
        },
        ++m_thumbnailPriority);
}

// ---- UI thread ----------------------------------------------------------------

bool CShellListWorkers::HandleEvent(QEvent *e)
{
    const int type = EventKindOf(e->type());
    if (type == ExistenceEvent) {
        const auto *m = static_cast<const CMessageEvent *>(e);
        OnFolderExists(int(m->WParam()), m->LParam() != 0);
        return true;
    }
    if (type == ErrorEvent) {
        m_list->ShowWorkerError(static_cast<CListErrorEvent *>(e)->Text());
        return true;
    }
    // Also turns away -1, the answer of EventKindOf for foreign events.
    if (type < IconEvent || type > FolderSizeEvent)
        return false;
    const auto *m = static_cast<const CMessageEvent *>(e);
    CShellListModel *model = m_list->Model();
    switch (type) {
    case IconEvent: {
        // An answer for another icon mode is stale: the images were reset.
        if (HighOf(m->WParam()) != m_list->GetIconMode() || m_list->ShowsThumbnails())
            return true;
        const int id = IdOf(m->WParam());
        // Icon and overlay arrive in separate messages, so each handler passes the other's current
        // value back to SetImage.
        if (const LISTITEMINFO *info = model->At(model->RowOfId(id)))
            model->SetImage(id, int(m->LParam()), info->overlay);
        return true;
    }
    case OverlayEvent: {
        const int id = IdOf(m->WParam());
        const LISTITEMINFO *info = model->At(model->RowOfId(id));
        // Repaint only on a change: painting asks for overlays again.
        if (info && info->overlay != int(m->LParam()))
            model->SetImage(id, info->image, int(m->LParam()));
        return true;
    }
    case DeleteEvent:
        OnDelete();
        return true;
    case UpdateEvent:
        OnUpdate();
        return true;
    case TextEvent:
        OnText(m->WParam() == 1);
        return true;
    case SettledEvent:
        if (int(m->WParam()) == m_generation && m_list->HasFolder()) {
            m_list->OnChangesSettled();
        }
        return true;
    case ThumbnailEvent:
        OnThumbnails();
        return true;
    case FolderSizeEvent:
        OnFolderSize(IdOf(m->WParam()), HighOf(m->WParam()), qint64(m->LParam()));
        return true;
    default:
        return false;
    }
}

void CShellListWorkers::OnDelete()
{
    // Swapping keeps the lock short: rows are removed after it is released, and workers need not
    // wait for that.
    QList<Gone> gone;
    {
        std::lock_guard lock(m_resultMutex);
        gone.swap(m_deleted);
    }
    // A row renamed since it was checked (a new folder named in its box)
    // is no longer the item found missing.
    QList<int> ids;
    const CShellListModel *model = m_list->Model();
    for (const Gone &g : gone) {
        const LISTITEMINFO *info = model->At(model->RowOfId(g.id));
        if (info && info->item.Name() == g.name)
            ids.append(g.id);
    }
    if (!ids.isEmpty())
        m_list->DeleteItemsById(ids);
}

void CShellListWorkers::OnUpdate()
{
    QList<Updated> updated;
    {
        std::lock_guard lock(m_resultMutex);
        updated.swap(m_updated);
    }
    CShellListModel *model = m_list->Model();
    QSet<int> seen;
    for (Updated &u : updated) {
        if (seen.contains(u.id))
            continue;
        seen.insert(u.id);
        const int row = model->RowOfId(u.id);
        LISTITEMINFO *info = model->At(row);
        if (!info)
            continue;
        // A snapshot under another name is not put in: the row was renamed since, and the model
        // finds it by a key made from its item.
        if (!u.fresh.IsNull() && u.fresh.Name() == info->item.Name())
            info->item = std::move(u.fresh);
        // Every text is asked for again when the row is next painted.
        model->ResetTexts(row);
        model->RowChanged(row);
    }
}

// Translates a folder column into a model column; -1 when the folder column is negative, has no
// model column or is hidden.
int CShellListWorkers::ShownModelColumn(int folderColumn) const
{
    if (folderColumn < 0)
        return -1;
    const int modelColumn = m_list->ModelColumnOf(folderColumn);
    if (modelColumn < 0 || !m_list->IsColumnShown(modelColumn))
        return -1;
    return modelColumn;
}

// A partial message takes at most TextBatch results from the front, which keeps the UI responsive
// while many texts come in. The rest waits for a later message, at the latest the one that takes
// everything.
void CShellListWorkers::OnText(bool partial)
{
    std::deque<TextResult> results;
    {
        std::lock_guard lock(m_resultMutex);
        if (!partial || m_texts.size() <= size_t(TextBatch)) {
            results.swap(m_texts);
        } else {
            for (int i = 0; i < TextBatch; ++i) {
                results.push_back(std::move(m_texts.front()));
                m_texts.pop_front();
            }
        }
    }
    CShellListModel *model = m_list->Model();
    for (TextResult &r : results) {
        LISTITEMINFO *info = model->At(model->RowOfId(r.id));
        if (!info)
            continue;
        // The cell is found by the folder column the text was made for, as
        // the header is now; a column no longer shown takes nothing and asks
        // again once it is shown.
        const int modelColumn = ShownModelColumn(r.column);
        if (modelColumn < 0) {
            // The column exists but is hidden: its request mark is cleared, without which the cell
            // would count as asked for and stay empty.
            const int stale = m_list->ModelColumnOf(r.column);
            if (stale >= 0)
                model->Texts().ClearRequest(r.id, stale);
            continue;
        }
        // A folder measured on hover keeps its size: the text worker has
        // none for a folder, and its answer may come after the walk's.
        if (r.text.isEmpty() && r.column == m_list->SizeColumn()
            && !model->Texts().Text(r.id, modelColumn).isEmpty())
            continue;
        model->SetText(r.id, modelColumn, r.text);
    }
}

void CShellListWorkers::OnThumbnails()
{
    CShellListModel *model = m_list->Model();
    // The cache is trimmed before new results are placed. Rebuild makes the indexes held by rows
    // invalid, so ResetImages has to follow it each time.
    if (m_thumbnails.Count()
        > CThumbnailImageList::CacheLimit(m_thumbnails.Width(), m_thumbnails.Height())) {
        m_thumbnails.Rebuild();
        model->ResetImages();
    }
    // The lock is taken anew for each result, so workers can add more while rows are updated. One
    // message may drain what several announced.
    for (;;) {
        ThumbnailResult r;
        {
            std::lock_guard lock(m_resultMutex);
            if (m_thumbnailResults.empty())
                break;
            r = std::move(m_thumbnailResults.front());
            m_thumbnailResults.pop_front();
        }
        // Results are still taken off the queue when the list no longer shows thumbnails; they are
        // just thrown away.
        if (!m_list->ShowsThumbnails())
            continue;
        const int row = model->RowOfId(r.id);
        LISTITEMINFO *info = model->At(row);
        if (!info)
            continue;
        // A row scrolled out of view gives up its image and its request mark, so no extraction is
        // spent on it and it asks again when next painted.
        if (!m_list->IsRowVisible(row)) {
            info->imageRequested = false;
            model->SetImage(r.id, -1, info->overlay);
            m_thumbnails.ForgetRequest(r.id);
            continue;
        }
        if (!r.picture.isNull()) {
            // A picture for an image that was reset meanwhile (a change, a
            // rebuild) is dropped: the row asks again when painted, and must
            // not start a second extraction from here.
            if (info->image < 0)
                continue;
            int index = m_thumbnails.AddThumbnail(r.id, r.picture);
            // The add failed although many images are held: the list is rebuilt, all rows go back
            // to on demand, and this picture is dropped.
            if (index < 0 && m_thumbnails.Count() > 50) {
                m_thumbnails.Rebuild();
                model->ResetImages();
                continue;
            }
            if (index >= 0)
                model->SetImage(r.id, index, info->overlay);
            continue;
        }
        // The icon answer counts only for a row still waiting. A row that already has an image
        // keeps it, and no second extraction starts.
        if (info->image != -1)
            continue;
        if (r.index == -2) {
            model->SetImage(r.id, -2, info->overlay);
            continue;
        }
        // The placeholder comes before the extraction because a finished picture is accepted only
        // by a row whose image is 0 or more.
        const int placeholder = m_thumbnails.AddPlaceholder(r.index);
        if (placeholder >= 0)
            model->SetImage(r.id, placeholder, info->overlay);
        StartThumbnail(*info);
    }
}

// The column is looked up again, as the header may have changed during the walk.
void CShellListWorkers::OnFolderSize(int id, int unit, qint64 valueTimes1000)
{
    const int modelColumn = ShownModelColumn(m_list->SizeColumn());
    if (modelColumn < 0)
        return;
    m_list->SetItemTextById(id, modelColumn, CFolderSizeWalk::Format({unit, valueTimes1000}));
}

// At most one check runs at a time. Calls made meanwhile set m_existenceAgain, so three of them
// lead to one further check after the answer. The timer is stopped because this check covers the
// delayed one.
void CShellListWorkers::CheckFolderExists()
{
    m_existenceTimer.stop();
    m_existenceChecked.start();
    if (m_existencePending) {
        m_existenceAgain = true;
        return;
    }
    const CItemIdList folder = m_list->Folder();
    // The root has no parent to ask: it always exists.
    if (folder.IsRoot())
        return;
    m_existencePending = true;
    const int generation = m_generation;
    // The job captures copies and not this object, so it may still be running when the list has
    // gone.
    CJobPool::Shared().Start(
        m_list->JobChannel(), [folder, generation](const CJob &) -> std::unique_ptr<QEvent> {
            return std::make_unique<CMessageEvent>(EventTypeOf(ExistenceEvent),
                quintptr(generation), qintptr(FolderStillExists(folder) ? 1 : 0));
        });
}

// An outdated answer leaves the pending marks alone: Clear has reset them, and they may now belong
// to a check of the new folder.
void CShellListWorkers::OnFolderExists(int generation, bool exists)
{
    // An answer about a folder the list has left says nothing.
    if (generation != m_generation || !m_list->HasFolder())
        return;
    // Cleared before the repeat below, as CheckFolderExists would otherwise take the finished
    // check for a running one.
    m_existencePending = false;
    if (!exists) {
        // Deleted or renamed: show nothing rather than a folder that is gone.
        m_list->OnFolderGone();
        return;
    }
    if (m_existenceAgain) {
        m_existenceAgain = false;
        CheckFolderExists();
    }
}

// Runs on a pool thread and binds the parent itself, sharing nothing with the list. A parent that
// cannot be bound counts as a missing folder. The folder must not be the root.
bool CShellListWorkers::FolderStillExists(const CItemIdList &folder)
{
    const std::unique_ptr<CShellFolder> parent = CShellFolder::Bind(folder.Parent());
    return parent && parent->GetAttributesOf(CShellItem(folder.Last()), kValidate) != 0;
}

// Does two separate things: checks that the shown folder still exists, which happens even without
// auto refresh, and, with it, notes the change and renews the row concerned.
void CShellListWorkers::OnShellChange(const CShellChangeEvent &event)
{
    if (!m_list->HasFolder())
        return;
    // A change of the folder itself (or above it) is checked at once; a
    // burst of changes among its children at most once a second, the last
    // one of the burst late rather than never: each check is a job and may
    // read the mount table or wait on a server.
    const CItemIdList &shown = m_list->Folder();
    const auto concernsFolder
        = [&shown](const CItemIdList &item) { return item == shown || item.IsParentOf(shown); };
    // Clear invalidates the clock, so the first change after a folder switch is checked at once.
    const bool now = concernsFolder(event.Item1())
        || (event.HasItem2() && concernsFolder(event.Item2())) || !m_existenceChecked.isValid()
        || m_existenceChecked.hasExpired(1000);
    if (!now) {
        // With the last check 300 ms ago the timer gets 700 ms. A running timer is not restarted,
        // or a steady stream of changes would put the check off forever. The minimum of 1 covers
        // the clock passing 1000 ms since the test above.
        if (!m_existenceTimer.isActive())
            m_existenceTimer.start(int(qMax<qint64>(1, 1000 - m_existenceChecked.elapsed())));
    } else {
        CheckFolderExists();
    }
    if (!m_autoRefresh)
        return;
    const CItemIdList &folder = m_list->Folder();
    const bool child1 = event.Item1().Parent() == folder && !event.Item1().IsRoot();
    const bool child2
        = event.HasItem2() && event.Item2().Parent() == folder && !event.Item2().IsRoot();
    const bool relevant = child1 || child2 || event.Item1() == folder
        || (event.HasItem2() && event.Item2() == folder);
    if (!relevant)
        return;
    // Noted before the row is looked up: a newly created item has no row yet, but must still lead
    // to a re-read.
    NoteChange();

    CShellListModel *model = m_list->Model();
    LISTITEMINFO *info = nullptr;
    if (child1) {
        const CShellItem item(event.Item1().Last());
        info = model->Find(m_list->ItemKey(&item));
    }
    // The second item is tried when the first has no row, for instance when a renamed row is
    // already mapped under its new name.
    if (!info && child2) {
        const CShellItem item(event.Item2().Last());
        info = model->Find(m_list->ItemKey(&item));
    }
    if (!info)
        return;
    // The old picture, the request mark and the image go together, so the next painting asks for a
    // new one. The overlay stays until its own answer comes.
    m_thumbnails.ForgetItem(info->id);
    info->imageRequested = false;
    model->SetImage(info->id, -1, info->overlay);
    QueueRevalidation(model->RowOfId(info->id));
}

// info.image is an index into the thumbnail list here, not into the system image list. An empty
// QVariant means there is nothing to draw.
QVariant CShellListWorkers::ThumbnailImage(const LISTITEMINFO &info) const
{
    const QPixmap pixmap = m_thumbnails.Image(info.image);
    return pixmap.isNull() ? QVariant() : QVariant(pixmap);
}

// The link overlay is a value within OverlayMask and is compared as a whole; read-only and ghosted
// are single flags that can be added to it.
QPixmap CShellListWorkers::IconPixmap(int image, CSystemImageList::Size size, int overlay)
{
    int emblems = CSystemImageList::OverlayNone;
    if ((overlay & OverlayMask) == OverlayLink)
        emblems |= CSystemImageList::OverlayLink;
    if (overlay & OverlayReadOnly)
        emblems |= CSystemImageList::OverlayReadOnly;
    const QPixmap pixmap = CSystemImageList::Instance().Pixmap(image, size, emblems);
    if (!(overlay & OverlayGhosted) || pixmap.isNull())
        return pixmap;
    // Hidden items are drawn faded; one faded copy per icon, size and emblems.
    static QHash<quint64, QPixmap> ghosts;
    // The three parts occupy separate bits as long as size and emblems stay below 256: image 5,
    // size value 1 and no emblems give 5 * 65536 + 256 = 327936.
    const quint64 key = (quint64(quint32(image)) << 16) | (quint64(size) << 8) | quint64(emblems);
    auto it = ghosts.constFind(key);
    if (it != ghosts.constEnd())
        return *it;
    const QPixmap faded = CListItemColors::Dimmed(pixmap);
    ghosts.insert(key, faded);
    return faded;
}

// Reads nothing but the item, so IconJob can call it on a pool thread. The bits are independent: a
// hidden, read-only link gets all three.
int CShellListWorkers::OverlayBits(const CShellItem &item)
{
    int bits = 0;
    if (item.Attributes() & (SFGAO_GHOSTED | SFGAO_HIDDEN))
        bits |= OverlayGhosted;
    if (item.IsLink())
        bits |= OverlayLink;
    if (item.Attributes() & SFGAO_READONLY)
        bits |= OverlayReadOnly;
    return bits;
}
