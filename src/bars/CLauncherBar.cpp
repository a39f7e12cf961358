#include "CLauncherBar.h"

#include "bars/CItemBarButton.h"
#include "platform/CJobPool.h"
#include "platform/CMessageBox.h"
#include "platform/CRegisteredMessage.h"
#include "platform/Tr.h"
#include "shellkit/CShellErrorText.h"
#include "shellkit/core/CShellExecute.h"
#include "shellkit/core/CShellItem.h"
#include "shellkit/core/CShellNamespace.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QPointer>

Q_LOGGING_CATEGORY(lcLauncher, "kr.launcher")

namespace {

constexpr std::chrono::milliseconds kDefaultTimeout{5000};

QMutex g_seamMutex;
std::function<void(const CItemIdList &)> g_checkHook;
std::chrono::milliseconds g_timeout = kDefaultTimeout;

// The bar whose launch waits for its checks; one at a time, as clicks were
// while a start ran.
CLauncherBar *g_waiting = nullptr;

const QEvent::Type kCheckedEvent
    = CRegisteredMessage::Register(QStringLiteral("CLauncherBar::Checked"));

// What the checks found: nothing to start, a prepared start, or why not.
struct Plan
{
    enum Outcome { Nothing, Start, Failed, NotAnswering } outcome = Nothing;
    CShellExecute::Request request;
    CShellError error;
};

class CCheckedEvent : public QEvent
{
public:
    CCheckedEvent(quint64 serial, Plan plan)
        : QEvent(kCheckedEvent), serial(serial), plan(std::move(plan))
    { }
    const quint64 serial;
    const Plan plan;
};

// Checks that hang on a dead mount keep a thread of this pool, not one of
// the shared pool; once all are held, launches answer "not answering" at
// once. Never destroyed: the exit does not wait for a hung check.
CJobPool &CheckPool()
{
    static CJobPool *const pool = new CJobPool(4);
    return *pool;
}

bool IsFolder(const CItemIdList &item, bool *known = nullptr, bool *symlink = nullptr)
{
    CShellItem snap;
    const bool ok = CShellNamespace::Snapshot(item, &snap);
    if (known)
        *known = ok;
    if (symlink)
        *symlink = ok && snap.IsLink();
    return ok && snap.IsFolder();
}

// Every file-system call of a launch, off the UI thread.
Plan Check(const CItemIdList &item, const QList<CItemIdList> &arguments)
{
    bool known = false;
    bool symlink = false;
    if (IsFolder(item, &known, &symlink) || !known)
        return {};
    CItemIdList start = item;
    if (CShellExecute::IsShortcut(item)) {
        const std::optional<CItemIdList> target = CShellExecute::ResolveLink(item);
        if (!target || IsFolder(*target))
            return {};
        // A symbolic link runs as itself (in its own folder); a link file
        // opens what it names.
        if (!symlink)
            start = *target;
    }
    Plan plan;
    std::optional<CShellExecute::Request> request
        = CShellExecute::RequestFor(start, arguments, &plan.error);
    plan.outcome = request ? Plan::Start : Plan::Failed;
    if (request)
        plan.request = std::move(*request);
    return plan;
}

} // namespace

CLauncherBar::CLauncherBar(bool editable, QWidget *parent)
    : CItemBar("ランチャー バー", Id, QStringLiteral("Launcher Bar"), QStringLiteral("Launcher"),
        editable, parent)
    , m_channel(CJobChannel::Open(this))
{ }

CLauncherBar::~CLauncherBar()
{
    // Checks still waiting on a server answer into nothing.
    m_channel->Close();
    if (g_waiting == this)
        g_waiting = nullptr;
}

void CLauncherBar::SetCheckHookForTest(std::function<void(const CItemIdList &item)> hook)
{
    QMutexLocker lock(&g_seamMutex);
    g_checkHook = std::move(hook);
}

void CLauncherBar::SetAnswerTimeoutForTest(std::chrono::milliseconds timeout)
{
    QMutexLocker lock(&g_seamMutex);
    g_timeout = timeout.count() > 0 ? timeout : kDefaultTimeout;
}

bool CLauncherBar::IsLaunchPending()
{
    return g_waiting;
}

QString CLauncherBar::AddTip() const
{
    return Tr("ここにドラッグ＆ドロップでランチャーバーに追加");
}

void CLauncherBar::Launch(const CItemIdList &item, const QList<CItemIdList> &arguments)
{
    if (g_waiting)
        return;
    g_waiting = this;
    m_item = item;
    const quint64 serial = ++m_serial;
    std::function<void(const CItemIdList &)> hook;
    std::chrono::milliseconds timeout;
    {
        QMutexLocker lock(&g_seamMutex);
        hook = g_checkHook;
        timeout = g_timeout;
    }
    CJobPool::Shared().Start(m_channel,
        [item, arguments, serial, hook, timeout](const CJob &job) -> std::unique_ptr<QEvent> {
            if (job.IsCancelled())
                return nullptr;
            std::optional<Plan> plan = CheckPool().Call<Plan>(
                [item, arguments, hook] {
                    if (hook)
                        hook(item);
                    return Check(item, arguments);
                },
                timeout);
            if (plan == CJobPool::NotAnswering)
                plan = Plan{Plan::NotAnswering, {}, {}};
            return std::make_unique<CCheckedEvent>(serial, std::move(*plan));
        });
}

void CLauncherBar::customEvent(QEvent *event)
{
    if (event->type() != kCheckedEvent)
        return CItemBar::customEvent(event);
    const auto *checked = static_cast<CCheckedEvent *>(event);
    if (checked->serial != m_serial || g_waiting != this)
        return;
    const Plan &plan = checked->plan;
    CShellError error = plan.error;
    switch (plan.outcome) {
    case Plan::Nothing:
        return EndLaunch(false);
    case Plan::Start:
        if (CShellExecute::Start(plan.request, &error))
            return EndLaunch(true);
        break;
    case Plan::Failed:
        break;
    case Plan::NotAnswering:
        return Fail(Tr("応答がありません。ネットワークやドライブの接続を確認してください。"));
    }
    Fail(CShellErrorText::Message(error));
}

void CLauncherBar::Fail(const QString &why)
{
    qCWarning(lcLauncher).noquote() << "launch failed:" << CShellNamespace::ParsingName(m_item);
    // Clicks stay dropped while the message is open, as they were while a
    // start ran.
    const QPointer<CLauncherBar> self(this);
    CMessageBox::Show(nullptr, CShellNamespace::DisplayName(m_item, 0) + QStringLiteral("\n") + why,
        QMessageBox::Ok);
    if (self)
        EndLaunch(false);
}

void CLauncherBar::EndLaunch(bool started)
{
    g_waiting = nullptr;
    Q_EMIT LaunchEnded(started);
}

void CLauncherBar::OnItemClicked(const CItemIdList &item)
{
    Launch(item);
}

bool CLauncherBar::AcceptsDrag(const QList<CItemIdList> &) const
{
    return true;
}

void CLauncherBar::OnDrop(CItemBarButton *target, const QList<CItemIdList> &items)
{
    if (!target->IsAddButton()) {
        // Each dropped item one argument, never a quoted text split again.
        const CItemIdList item = target->Item();
        Launch(item, items);
        return;
    }
    for (const CItemIdList &item : items) {
        if (!IsFolder(item))
            InsertItemButton(item);
    }
    adjustSize();
}

bool &CLauncherBar::ClickGuard() const
{
    static bool busy = false;
    return busy;
}
