/*
 * Turns a request into a background operation and handles, on the UI thread, what its worker sends
 * back. Start sorts the sources into locations and refusals, files the operation in m_running
 * under its id and hands it to the pool. The job does not touch that table: it posts events that
 * carry the id, and customEvent passes them to handlers that look it up, so a late event for an
 * ended operation is dropped. OnDone closes an operation, cancelled or not: it reports failures,
 * records the undo entry, then tells the owner and the callback.
 */
#include "CFileOperationEngine.h"

#include "CShellName.h"
#include "CShellNamespace.h"
#include "CUndoJournal.h"
#include "IShellUi.h"
#include "ShellDefs.h"
#include "platform/CRegisteredMessage.h"
#include "platform/GLibPtr.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <gio/gio.h>

// Raised by Start on the UI thread and lowered by the worker, hence atomic. It can be zero before
// OnDone has run, so it tells that the workers are through, not that their results were handled.
std::atomic<int> CFileOperationEngine::s_running{0};

namespace {

// Posted by workers to the engine; carries the operation by id only.
class CWorkerEvent : public QEvent
{
public:
    static QEvent::Type EventType()
    {
        static const QEvent::Type type
            = CRegisteredMessage::Register(QStringLiteral("CFileOperationEngine::Worker"));
        return type;
    }
    CWorkerEvent(int id, int what) : QEvent(EventType()), m_id(id), m_what(what) { }
    int m_id;
    int m_what;
};

// A function-local static, so the hook exists as soon as it is asked for, whatever the order in
// which static objects are set up.
CFileOperationEngine::ConflictHook &ConflictHookSlot()
{
    static CFileOperationEngine::ConflictHook hook;
    return hook;
}

Q_LOGGING_CATEGORY(lcFileOperation, "kr.fileoperation")

QByteArray LocalPathOf(const QString &uri)
{
    const GCharPtr p(g_filename_from_uri(uri.toUtf8().constData(), nullptr, nullptr));
    return p ? QByteArray(p.get()) : QByteArray();
}

// The program's undo journal keeps local paths; what happened elsewhere
// cannot be undone and is left out.
void RecordForUndo(const FILEOPERATIONRECORD &record)
{
    CUndoJournal::Operation op;
    switch (record.kind) {
    case FILEOPERATIONRECORD::Copy:
    case FILEOPERATIONRECORD::Link: // undone like a copy: what was made goes to the trash
        op.kind = CUndoJournal::Copy;
        break;
    case FILEOPERATIONRECORD::Move:
        op.kind = CUndoJournal::Move;
        break;
    case FILEOPERATIONRECORD::Trash:
        op.kind = CUndoJournal::Trash;
        break;
    case FILEOPERATIONRECORD::Delete:
        return;
    }
    for (const FILEOPERATIONRECORD::Entry &e : record.entries) {
        CUndoJournal::Entry entry;
        entry.from = LocalPathOf(e.from);
        entry.to = e.to.isEmpty() ? QByteArray() : LocalPathOf(e.to);
        // Only the paths an undo has to use must be local. A copy from an sftp URI to /home/u/a is
        // kept with an empty from, as undoing it only removes what was made; a move between the
        // same two places is dropped.
        const bool needsFrom = op.kind != CUndoJournal::Copy;
        const bool needsTo = op.kind != CUndoJournal::Trash;
        if ((needsFrom && entry.from.isEmpty()) || (needsTo && entry.to.isEmpty()))
            continue;
        op.entries.append(entry);
    }
    if (!op.entries.isEmpty())
        CUndoJournal::Instance().Record(op);
}

} // namespace

CFileOperationEngine &CFileOperationEngine::Instance()
{
    static CFileOperationEngine *engine = [] {
        auto *e = new CFileOperationEngine;
        // Goes with the application, after every operation has ended.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, e, &CFileOperationEngine::Shutdown);
        return e;
    }();
    return *engine;
}

CFileOperationEngine::CFileOperationEngine() = default;

CFileOperationEngine::~CFileOperationEngine()
{
    Shutdown();
}

QEvent::Type CFileOperationEngine::NotifyMessage()
{
    static const QEvent::Type type
        = CRegisteredMessage::Register(QStringLiteral("UWM_ON_SHELL_FILE_OPERATION_NOTIFY"));
    return type;
}

// There are codes for move, copy and delete only, so a link is reported as a copy and trashing as
// a delete.
int CFileOperationEngine::OperationCode(Kind kind)
{
    switch (kind) {
    case Kind::Move:
        return FO_MOVE;
    case Kind::Copy:
    case Kind::Link:
        return FO_COPY;
    case Kind::Trash:
    case Kind::Delete:
        return FO_DELETE;
    }
    return FO_COPY;
}

void CFileOperationEngine::SetConflictHook(ConflictHook hook)
{
    // An empty hook brings the dialog back, since OnQuestion tests the slot for each conflict.
    ConflictHookSlot() = std::move(hook);
}

FILELOCATION CFileOperationEngine::LocationOf(const CItemIdList &item)
{
    FILELOCATION l;
    CItemIdList where = item;
    // Pasting onto the desktop means its folder.
    if (where.IsRoot())
        where = CShellNamespace::LocalItem(CShellNamespace::DesktopPath());
    // A local path wins; the URI is asked for only when there is none.
    l.path = CShellNamespace::LocalPath(where);
    if (l.path.isEmpty())
        l.uri = CShellNamespace::Uri(where);
    l.name = CShellNamespace::DisplayName(where, SHGDN_FORADDRESSBAR);
    return l;
}

// Root, computer and items of no kind are refused for every operation. Fixed places are refused
// only for move, trash and delete, because copying or linking a drive leaves it where it is.
CShellError CFileOperationEngine::Refusal(Kind kind, const CItemIdList &item)
{
    using K = CShellNamespace::Kind;
    const K k = CShellNamespace::KindOf(item);
    const QString name = CShellNamespace::DisplayName(item, SHGDN_NORMAL);
    if (k == K::Root || k == K::Computer || k == K::None)
        return {CShellError::NotOperable, {}, name};
    // Drives, the home folder and the virtual folders are places, not items
    // to carry away or throw out.
    const bool place = k == K::Drive
        || (item.Count() == 1 && item.Segments().first().startsWith(QLatin1Char('/')))
        || CShellNamespace::LocalPath(item) == "/"
        || (k == K::Gio && item.Last().contains(QLatin1String("://")));
    if (place && kind != Kind::Copy && kind != Kind::Link)
        return {CShellError::FixedPlace, {}, name};
    return {};
}

int CFileOperationEngine::Start(Request request)
{
    if (request.sources.isEmpty())
        return 0;
    const int id = m_nextId++;
    QList<FILELOCATION> sources;
    QList<CShellError> refused;
    for (const CItemIdList &s : std::as_const(request.sources)) {
        // A refused source does not stop the others. Even when all are refused the operation is
        // queued with an empty list, so OnDone reports the refusals and calls back as usual.
        CShellError why = Refusal(request.kind, s);
        if (!why)
            sources.append(LocationOf(s));
        else
            refused.append(std::move(why));
    }
    FILELOCATION target;
    if (request.kind == Kind::Copy || request.kind == Kind::Move || request.kind == Kind::Link)
        target = LocationOf(request.target);
    // Called on the worker thread; postEvent may be used from any thread and queues the event for
    // the engine's own.
    auto poster = [this](int opId, int what) {
        QCoreApplication::postEvent(this, new CWorkerEvent(opId, what));
    };
    Running r;
    r.operation
        = std::make_shared<CFileOperation>(id, request.kind, sources, target, std::move(poster));
    for (const CShellError &why : std::as_const(refused))
        r.operation->AddRefusal(why);
    // Moved only now, after kind, sources and target have been read from it.
    r.request = std::move(request);
    r.showTimer = new QTimer(this);
    r.showTimer->setSingleShot(true);
    r.showTimer->setInterval(1000);
    // Captures the id, not the entry: the entry may have moved within the hash, or be gone, when
    // the timer fires.
    connect(r.showTimer, &QTimer::timeout, this, [this, id] { ShowDialog(id); });
    r.showTimer->start();
    // The job's own share of the operation: OnDone may drop the table's share while the job is
    // still winding down.
    std::shared_ptr<CFileOperation> op = r.operation;
    m_running.insert(id, std::move(r));
    // Counted before the job is queued, so a fast worker cannot lower the count first.
    ++s_running;
    m_pool.Run([op] {
        // The completion runs on every path, so nobody waits forever.
        struct Finish
        {
            CFileOperation *op;
            ~Finish()
            {
                --CFileOperationEngine::s_running;
                // Posted after the count drops: whoever sees the message sees zero.
                QCoreApplication::postEvent(&CFileOperationEngine::Instance(),
                    new CWorkerEvent(op->Id(), CFileOperation::PostDone));
            }
        } finish{op.get()};
        op->Run();
    });
    return id;
}

void CFileOperationEngine::Cancel(int id)
{
    auto it = m_running.find(id);
    if (it != m_running.end())
        it->operation->Cancel();
}

void CFileOperationEngine::CancelAll()
{
    for (Running &r : m_running)
        r.operation->Cancel();
}

void CFileOperationEngine::Shutdown()
{
    // The order matters. Cancelling first frees workers that wait for an answer, which this thread
    // cannot give while it blocks in WaitForDone. After that every job has posted its PostDone,
    // and sendPostedEvents delivers these without an event loop, so OnDone still runs for them.
    CancelAll();
    m_pool.WaitForDone();
    QCoreApplication::sendPostedEvents(this);
}

void CFileOperationEngine::customEvent(QEvent *event)
{
    if (event->type() != CWorkerEvent::EventType())
        return;
    auto *e = static_cast<CWorkerEvent *>(event);
    switch (e->m_what) {
    case CFileOperation::PostProgress:
        OnProgress(e->m_id);
        break;
    case CFileOperation::PostQuestion:
        OnQuestion(e->m_id);
        break;
    case CFileOperation::PostDone:
        OnDone(e->m_id);
        break;
    }
}

void CFileOperationEngine::ShowDialog(int id)
{
    auto it = m_running.find(id);
    IShellUi *ui = IShellUi::Get();
    if (it == m_running.end() || it->shown || !ui)
        return;
    it->shown = true;
    ui->ShowProgress(id, it->request.kind, it->request.owner, [this, id] { Cancel(id); });
    // OnProgress drops events until the window is shown, so the window gets the present counts at
    // once.
    ui->SetProgress(id, it->operation->Progress());
}

void CFileOperationEngine::OnProgress(int id)
{
    auto it = m_running.find(id);
    if (it != m_running.end() && it->shown && IShellUi::Get())
        IShellUi::Get()->SetProgress(id, it->operation->Progress());
}

void CFileOperationEngine::OnQuestion(int id)
{
    auto it = m_running.find(id);
    if (it == m_running.end())
        return;
    // A dialog may run an event loop in which the table changes, so operation and owner are copied
    // out and the iterator is not used again.
    std::shared_ptr<CFileOperation> op = it->operation;
    QObject *owner = it->request.owner;
    if (op->IsCancelled())
        return;
    // The worker sleeps until it is answered, so each path from here on answers. Without a UI a
    // conflict gets the default answer, Cancel, and an untrashable item is kept: nothing is
    // overwritten or deleted unasked.
    IShellUi *ui = IShellUi::Get();
    if (op->PendingQuestion() == CFileOperation::ConflictQuestion) {
        const FILECONFLICT c = op->PendingConflict();
        if (ConflictHookSlot())
            op->AnswerConflict(ConflictHookSlot()(c));
        else
            op->AnswerConflict(ui ? ui->AskConflict(id, owner, c) : FILECONFLICTANSWER{});
        return;
    }
    op->AnswerTrash(ui ? ui->AskDeleteUntrashable(id, owner, op->PendingTrashName())
                       : CFileOperation::KeepThis);
}

void CFileOperationEngine::OnDone(int id)
{
    auto it = m_running.find(id);
    if (it == m_running.end())
        return;
    // Taken out of the table first, so a dialog or callback below that starts or cancels
    // operations cannot disturb this one.
    Running r = std::move(*it);
    m_running.erase(it);
    delete r.showTimer;
    IShellUi *ui = IShellUi::Get();
    if (r.shown && ui)
        ui->CloseProgress(id);
    const CFileOperation &op = *r.operation;
    if (!op.Errors().isEmpty()) {
        if (ui) {
            ui->ReportFailures(r.request.owner, r.request.kind, op.Errors());
        } else {
            for (const CShellError &e : op.Errors())
                qCWarning(lcFileOperation) << e.item << e.code << e.systemText;
        }
    }
    // Tests the entries, not Succeeded(): items completed before a failure or a cancel can still
    // be undone.
    if (!op.Record().entries.isEmpty()) {
        if (CFileOperationJournal::Journal())
            CFileOperationJournal::Journal()->RecordOperation(op.Record());
        else
            RecordForUndo(op.Record());
    }
    // Only queued here; the callback below does not wait for its delivery.
    if (r.request.owner)
        QCoreApplication::postEvent(r.request.owner,
            new CMessageEvent(NotifyMessage(), quintptr(OperationCode(r.request.kind)), 0));
    if (r.request.finished)
        r.request.finished(op.Succeeded());
}
