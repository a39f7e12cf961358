/*
 * Runs the slow work of a folder tree on four workers and brings the answers back through Qt's
 * event queue. A request is pushed to its worker, whose function fills a heap-allocated event and
 * posts it to this object; event() then unpacks it on the object's own thread and calls the
 * matching sink method. Listings, checks and icons carry a node id through the round trip, so the
 * sink can look up whether the node still exists. No worker function reads m_changeSerial: the
 * settle worker gets a copy, and event() compares the two.
 */
#include "shellkit/CShellTreeWorkers.h"

#include "platform/CRegisteredMessage.h"
#include "shellkit/CShellTreeKey.h"
#include "shellkit/IShellTreeWorkerSink.h"
#include "shellkit/TREENOTIFYENUMINFO.h"
#include "shellkit/core/CNameSortKey.h"
#include "shellkit/core/CShellFolder.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/CSystemImageList.h"
#include "shellkit/core/CVirtualFolder.h"
#include "shellkit/core/ShellDefs.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <numeric>

namespace {
// The event types are registered at run time, so they are not compile-time constants; event()
// therefore compares them with ifs, as they cannot be case labels.
const QEvent::Type kListedEvent
    = CRegisteredMessage::Register(QStringLiteral("CShellTreeWorkers::Listed"));
const QEvent::Type kValidatedEvent
    = CRegisteredMessage::Register(QStringLiteral("CShellTreeWorkers::Validated"));
const QEvent::Type kIconEvent
    = CRegisteredMessage::Register(QStringLiteral("CShellTreeWorkers::Icon"));
const QEvent::Type kSettledEvent
    = CRegisteredMessage::Register(QStringLiteral("CShellTreeWorkers::Settled"));
const QEvent::Type kRootCheckedEvent
    = CRegisteredMessage::Register(QStringLiteral("CShellTreeWorkers::RootChecked"));
const QEvent::Type kFailedEvent
    = CRegisteredMessage::Register(QStringLiteral("CShellTreeWorkers::Failed"));
} // namespace

class CShellTreeWorkers::CListedEvent : public QEvent
{
public:
    CListedEvent() : QEvent(kListedEvent) { }
    TREENOTIFYENUMINFO result;
};

// A worker's answer about one node (or, for the settle worker, a change
// serial in id).
class CShellTreeWorkers::CNodeEvent : public QEvent
{
public:
    // Which fields count depends on the type: a check fills exists and value, an icon value, a
    // root check or a failure path, and a settle has just the id. Fields left alone keep their
    // defaults, so a value of -1 in a check means subfolders were not looked at.
    CNodeEvent(QEvent::Type type, quint64 id) : QEvent(type), id(id) { }
    quint64 id;
    bool exists = true;
    int value = -1;
    QString path;
};

// The sink is kept as a plain pointer and not owned, so it must stay valid as long as events can
// be delivered here.
CShellTreeWorkers::CShellTreeWorkers(IShellTreeWorkerSink *sink, QObject *parent)
    : QObject(parent)
    , m_sink(sink)
    , m_enumWorker(
          [this](TREEENUMINFO &request) {
              // Copied first, because Enumerate may already have moved the request away when an
              // exception arrives.
              const quint64 id = request.item;
              try {
                  Enumerate(this, request);
              } catch (...) {
                  // The folder ends up listed as empty rather than waiting.
                  auto *listed = new CListedEvent;
                  listed->result.request.item = id;
                  QCoreApplication::postEvent(this, listed);
                  ReportFailure(this, "CShellTreeCtrl::EnumThread");
              }
          },
          std::chrono::milliseconds(5000))
    , m_validateWorker(
          [this](TREEDELETEITEMINFO &request) {
              try {
                  Validate(this, request);
              } catch (...) {
                  // Unlike a failed listing, a failed check posts no answer for its node; the sink
                  // hears just the worker's name.
                  ReportFailure(this, "CShellTreeCtrl::DeleteThread");
              }
          },
          std::chrono::milliseconds(5000))
    , m_iconWorker(
          [this](TREEITEMICONINFO &request) {
              try {
                  auto *answer = new CNodeEvent(kIconEvent, request.item);
                  answer->value = CSystemImageList::Instance().IndexOfItem(
                      request.absolute, request.shellItem);
                  QCoreApplication::postEvent(this, answer);
              } catch (...) {
                  ReportFailure(this, "CShellTreeCtrl::IconThread");
              }
          },
          std::chrono::milliseconds(2000))
    , m_settleWorker(
          [this](quint64 &serial) {
              QCoreApplication::postEvent(this, new CNodeEvent(kSettledEvent, serial));
          },
          SettleDelay)
{ }

CShellTreeWorkers::~CShellTreeWorkers()
{
    // The worker functions capture this and post to it, so they have to end while the object is
    // still whole.
    Stop();
}

void CShellTreeWorkers::Stop()
{
    m_validateWorker.Stop();
    m_enumWorker.Stop();
    m_settleWorker.Stop();
    m_iconWorker.Stop();
}

void CShellTreeWorkers::List(TREEENUMINFO request)
{
    m_enumWorker.Push(std::move(request));
}

void CShellTreeWorkers::Check(TREEDELETEITEMINFO request)
{
    m_validateWorker.Push(std::move(request));
}

void CShellTreeWorkers::RequestIcon(TREEITEMICONINFO request)
{
    m_iconWorker.Push(std::move(request), CWorkerThread<TREEITEMICONINFO>::Order::Front);
}

void CShellTreeWorkers::NoteChange()
{
    // The settle worker answers with the serial; only the latest one counts.
    ++m_changeSerial;
    // Dropping the waiting serial keeps a burst down to one settle: changes at 0, 1 and 2 seconds
    // give serials 1, 2 and 3, and with a delay of 3 seconds serial 3 comes due at 5. A serial the
    // worker had already taken can still arrive, and event() ignores it.
    m_settleWorker.Clear();
    m_settleWorker.Push(m_changeSerial, CWorkerThread<quint64, CShellTreeClock>::Order::Back,
        CShellTreeClock::now() + SettleDelay);
}

// The settle worker is left out, so a change noted before a rebuild still gets its settle. A
// request already being worked on is not in the queue any more, and its answer may still come.
void CShellTreeWorkers::ClearRequests()
{
    m_enumWorker.Clear();
    m_validateWorker.Clear();
    m_iconWorker.Clear();
}

CShellTreeWorkers::PokeMark CShellTreeWorkers::Poke()
{
    // The order settle, enumeration, validation, icon is the index order HasPassedSince reads;
    // change both together.
    return {
        m_settleWorker.Poke(), m_enumWorker.Poke(), m_validateWorker.Poke(), m_iconWorker.Poke()};
}

bool CShellTreeWorkers::HasPassedSince(const PokeMark &mark) const
{
    return m_settleWorker.HasPassedSince(mark[0]) && m_enumWorker.HasPassedSince(mark[1])
        && m_validateWorker.HasPassedSince(mark[2]) && m_iconWorker.HasPassedSince(mark[3]);
}

void CShellTreeWorkers::Enumerate(QObject *target, TREEENUMINFO &request)
{
    auto *listed = new CListedEvent;
    TREENOTIFYENUMINFO &result = listed->result;
    const CItemIdList folderItem = CShellTreeKey::ItemOf(request.path);
    std::unique_ptr<CShellFolder> folder = CShellFolder::Bind(folderItem);
    QList<CShellItem> items;
    // Folder-like files count too: only the folder attribute decides.
    const quint32 flags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS
        | (request.showHidden ? quint32(SHCONTF_INCLUDEHIDDEN) : 0u);
    // A folder that cannot be bound and an enumeration that fails both leave ok false, which tells
    // them from a folder that is merely empty.
    result.ok = folder && folder->EnumObjects(flags, &items);
    CShellItem self;
    if (request.snapshotFolder && CShellNamespace::Snapshot(folderItem, &self))
        result.folderAttributes = self.Attributes() | SFGAO_FOLDER;
    items.removeIf([](const CShellItem &item) { return !(item.Attributes() & SFGAO_FOLDER); });
    // Leaves before the sorting below, which dereferences folder. The request still travels back,
    // so the sink learns which node has the empty listing.
    if (!folder || items.isEmpty()) {
        result.request = std::move(request);
        QCoreApplication::postEvent(target, listed);
        return;
    }
    // The folder's own order: the virtual folders keep their fixed places,
    // the others sort by name through packed keys (a big folder sorts fast).
    std::vector<int> order;
    // The order holds indices into items, which itself stays unsorted: names c, a, b sorted by
    // name give 1, 2, 0.
    if (dynamic_cast<CVirtualFolder *>(folder.get())) {
        order.resize(items.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
            [&](int a, int b) { return folder->CompareIDs(0, items[a], items[b]) < 0; });
    } else {
        order = CNameSortKey::SortedOrder(
            int(items.size()), [&](int i) { return folder->SortName(items[i]); },
            [](int) { return true; });
    }
    // Taken once, so every key of this listing is built with the same canon.
    const CShellTreeKey::Canon canon = CShellTreeKey::Canon::Now();
    result.listing.reserve(items.size());
    for (int i : order) {
        const CShellItem &item = items[i];
        result.listing.append({CShellTreeKey::ChildKey(request.path, item.Name(), canon),
            folder->GetDisplayNameOf(item, SHGDN_INFOLDER), item.Attributes()});
    }
    // Moved only now, since the loop above still reads request.path for the child keys.
    result.request = std::move(request);
    QCoreApplication::postEvent(target, listed);
}

void CShellTreeWorkers::ReportFailure(QObject *target, const char *worker)
{
    // A failure belongs to no node, hence id 0; the worker's name travels in path.
    auto *error = new CNodeEvent(kFailedEvent, 0);
    error->path = QString::fromLatin1(worker);
    QCoreApplication::postEvent(target, error);
}

void CShellTreeWorkers::Validate(QObject *target, TREEDELETEITEMINFO &request)
{
    if (request.rootCheck) {
        // Bounded checks: a dead mount counts as gone rather than hanging.
        CItemIdList existing = CShellTreeKey::ItemOf(request.path);
        bool found = CShellNamespace::Exists(existing);
        // Climbs one parent at a time until something exists or the root has been tried. If /a/b/c
        // and /a/b are gone but /a exists, the answer is the key of /a; if even the root fails,
        // path stays empty.
        while (!found && !existing.IsRoot()) {
            existing = existing.Parent();
            found = CShellNamespace::Exists(existing);
        }
        auto *answer = new CNodeEvent(kRootCheckedEvent, request.item);
        if (found)
            answer->path = CShellTreeKey::KeyOf(existing);
        QCoreApplication::postEvent(target, answer);
        return;
    }
    auto *answer = new CNodeEvent(kValidatedEvent, request.item);
    const CItemIdList item = CShellTreeKey::ItemOf(request.path);
    answer->exists = CShellNamespace::Exists(item);
    // Network places are browsed only when opened: the expand button stays.
    const bool network = item.Segments().value(0) == CShellNamespace::NetworkSegment;
    if (answer->exists && request.checkSubfolders && !network) {
        std::unique_ptr<CShellFolder> folder = CShellFolder::Bind(item);
        // A folder that cannot be bound counts as having no subfolders, giving 0 and not -1.
        answer->value = folder && folder->HasSubFolders(request.showHidden) ? 1 : 0;
    }
    QCoreApplication::postEvent(target, answer);
}

bool CShellTreeWorkers::event(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == kListedEvent) {
        m_sink->OnListed(static_cast<CListedEvent *>(event)->result);
        return true;
    }
    // Everything past this point is cast to CNodeEvent, so foreign types must leave here. A new
    // answer type needs an entry in this test and a branch below, or it would be taken for a
    // settle.
    if (type != kValidatedEvent && type != kIconEvent && type != kSettledEvent
        && type != kRootCheckedEvent && type != kFailedEvent)
        return QObject::event(event);
    const auto &answer = *static_cast<CNodeEvent *>(event);
    if (type == kValidatedEvent)
        m_sink->OnChecked(answer.id, answer.exists, answer.value);
    else if (type == kIconEvent)
        m_sink->OnIcon(answer.id, answer.value);
    else if (type == kRootCheckedEvent)
        m_sink->OnRootChecked(answer.id, answer.path);
    else if (type == kFailedEvent)
        m_sink->OnWorkerFailed(answer.path);
    else if (answer.id == m_changeSerial)
        m_sink->OnSettled(); // earlier settles were overtaken
    return true;
}
