#include "CListUndo.h"

#include "CShellListCtrl.h"

#include "platform/CJobPool.h"
#include "platform/CMessageBox.h"
#include "platform/CRegisteredMessage.h"
#include "platform/Tr.h"
#include "shellkit/CFileOperationDialog.h"
#include "shellkit/CShellErrorText.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/CUndoJournal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <mutex>

namespace {

QEvent::Type UndoDoneEvent()
{
    static const QEvent::Type type
        = CRegisteredMessage::Register(QStringLiteral("CListUndo::Done"));
    return type;
}

struct CUndoDoneEvent : QEvent
{
    CUndoDoneEvent() : QEvent(UndoDoneEvent()) { }
    QList<CShellError> left;
};

CListUndo::Work &WorkSlot()
{
    static CListUndo::Work work;
    return work;
}

// The undos of the process still running, with what each one reverts, and
// the wait of the exit when there is one.
struct Running
{
    std::mutex mutex;
    QStringList labels;
    QEventLoop *waiter = nullptr;
};

Running &RunningUndos()
{
    static Running running;
    return running;
}

// Of its own, so an undo (and the exit's wait for it) never queues behind
// jobs of the shared pool that wait on a server. Never destroyed, like the
// shared pool: the exit waits for the undos, not for the pool.
CJobPool &UndoPool()
{
    static CJobPool *const pool = new CJobPool(4);
    return *pool;
}

} // namespace

CListUndo::CListUndo(CShellListCtrl *list)
    : QObject(list), m_list(list), m_channel(CJobChannel::Open(this))
{ }

CListUndo::~CListUndo()
{
    m_channel->Close();
}

void CListUndo::SetWorkForTest(Work work)
{
    WorkSlot() = std::move(work);
}

int CListUndo::RunningCount()
{
    Running &r = RunningUndos();
    std::lock_guard<std::mutex> lock(r.mutex);
    return int(r.labels.size());
}

bool CListUndo::Start()
{
    if (m_running || !CUndoJournal::Instance().CanUndo())
        return false;
    (void)UndoDoneEvent(); // registered on the UI thread, before the job runs
    const QString label = CUndoJournal::Instance().UndoText();
    Work work = WorkSlot() ? WorkSlot() : [] { return CUndoJournal::Instance().UndoLast(); };
    {
        Running &r = RunningUndos();
        std::lock_guard<std::mutex> lock(r.mutex);
        r.labels.append(label);
    }
    m_running = true;
    // The job answers by itself and counts itself out only after its answer
    // is posted, so once the exit's wait is over no answer is on its way. It
    // is never cancelled: an undo cut off would leave items half moved back.
    UndoPool().Start(nullptr, [channel = m_channel, work = std::move(work), label](const CJob &) {
        auto answer = std::make_unique<CUndoDoneEvent>();
        answer->left = work();
        channel->Post(std::move(answer));
        Running &r = RunningUndos();
        std::lock_guard<std::mutex> lock(r.mutex);
        r.labels.removeOne(label);
        if (r.waiter)
            QMetaObject::invokeMethod(r.waiter, &QEventLoop::quit, Qt::QueuedConnection);
        return std::unique_ptr<QEvent>();
    });
    return true;
}

void CListUndo::WaitForAll()
{
    Running &r = RunningUndos();
    QEventLoop loop;
    int total = 0;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        total = int(r.labels.size());
        if (total == 0)
            return;
        r.waiter = &loop;
    }
    QPointer<CFileOperationDialog> dialog;
    auto showProgress = [&] {
        std::lock_guard<std::mutex> lock(r.mutex);
        if (!dialog) {
            dialog = new CFileOperationDialog(FILEOPERATIONRECORD::Move);
            dialog->setWindowTitle(Tr("元に戻しています"));
            dialog->SetCancellable(false);
            dialog->show();
        }
        FILEOPERATIONPROGRESS progress;
        progress.itemsTotal = total;
        progress.itemsDone = total - r.labels.size();
        progress.current = r.labels.value(0);
        dialog->SetProgress(progress);
    };
    QTimer::singleShot(DialogDelay, &loop, showProgress);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(r.mutex);
            if (r.labels.isEmpty()) {
                r.waiter = nullptr;
                break;
            }
        }
        if (dialog)
            showProgress();
        loop.exec();
    }
    delete dialog.data();
}

bool CListUndo::event(QEvent *event)
{
    if (event->type() != UndoDoneEvent())
        return QObject::event(event);
    m_running = false;
    const auto *answer = static_cast<CUndoDoneEvent *>(event);
    m_list->RefreshItems({.updateTexts = true});
    if (!answer->left.isEmpty())
        CMessageBox::Show(
            m_list, Tr("元に戻せませんでした。\n") + CShellErrorText::UndoMessage(answer->left));
    return true;
}
