/*
 * Moves a folder tree's slow work onto four worker threads and brings the answers back as Qt
 * events. List, Check, RequestIcon and NoteChange push requests to a worker; the worker's function
 * posts a CListedEvent or CNodeEvent to this object, and event() turns it into a single sink call.
 * Requests carry a node id that returns with the answer, so the sink can tell where it belongs.
 * The change serial is raised in NoteChange and compared in event(), which is how a settle that
 * was overtaken is recognised. Worker code reaches the tree through posted events only.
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
#include "shellkit/core/ShellDefs.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

namespace {
// These values are obtained at run time, so event() compares them in an if chain; a switch would
// need constants.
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
    CNodeEvent(QEvent::Type type, quint64 id) : QEvent(type), id(id) { }
    quint64 id;
    bool exists = true;
    // For an icon the image index, for a check 1 or 0. It stays -1 when subfolders were not asked
    // about or the folder is gone.
    int value = -1;
    QString path;
};

CShellTreeWorkers::CShellTreeWorkers(IShellTreeWorkerSink *sink, QObject *parent)
    : QObject(parent)
    , m_sink(sink)
    , m_enumWorker(
          [this](TREEENUMINFO &request) {
              // Enumerate moves the request into its result near the end, so the id is copied
              // first and the catch branch depends on nothing in request.
              const quint64 id = request.item;
              try {
                  Enumerate(this, request);
              } catch (...) {
                  // The folder ends up listed as empty rather than waiting.
                  auto *listed = new CListedEvent;
                  // Only the id is filled in: ok stays false, the listing is empty, and the
                  // default After neither expands nor selects anything.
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
                  // A check that throws gives no OnChecked or OnRootChecked, only the failure
                  // report.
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
    // The worker functions use this, so they are ended while the object is still whole. Answers
    // still queued are discarded by Qt when the QObject part is destroyed.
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
    // Clearing cannot recall a settle event that is already posted. If serial 7 is on its way when
    // change 8 arrives, event() sees 7 against 8 and stays silent.
    m_settleWorker.Clear();
    // The due time is taken from CShellTreeClock, the clock this worker is declared with. Changes
    // at 0 s and 2 s thus settle once, at 5 s.
    m_settleWorker.Push(m_changeSerial, CWorkerThread<quint64, CShellTreeClock>::Order::Back,
        CShellTreeClock::now() + SettleDelay);
}

void CShellTreeWorkers::ClearRequests()
{
    // The settle worker is left alone because its serials name no node. Answers already posted
    // still arrive, so the sink must cope with ids it no longer knows.
    m_enumWorker.Clear();
    m_validateWorker.Clear();
    m_iconWorker.Clear();
}

CShellTreeWorkers::PokeMark CShellTreeWorkers::Poke()
{
    // The order settle, enumeration, validation, icon is what HasPassedSince relies on when it
    // reads mark[0] to mark[3]; change both together.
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
    // Without a folder, ok is false and items stays empty, so the loop below never dereferences
    // the null pointer.
    result.ok = folder && folder->EnumObjects(flags, &items);
    CShellItem self;
    // The folder bit is added whatever the snapshot reports, so a successful look never yields 0,
    // the value that means unknown.
    if (request.snapshotFolder && CShellNamespace::Snapshot(folderItem, &self))
        result.folderAttributes = self.Attributes() | SFGAO_FOLDER;
    for (const CShellItem &item : items) {
        if (!(item.Attributes() & SFGAO_FOLDER))
            continue;
        // The model matches children by this key, so it has to be formed the same way in each
        // listing for a node to survive a merge.
        const QString key = CShellTreeKey::KeyOf(folder->ChildId(item));
        result.listing.append(
            {key, folder->GetDisplayNameOf(item, SHGDN_INFOLDER), item.Attributes()});
    }
    std::sort(result.listing.begin(), result.listing.end(), [](const auto &a, const auto &b) {
        const int byName = CNameSortKey::CompareNames(a.name, b.name);
        // A total order even for names that compare equal.
        return byName != 0 ? byName < 0 : a.key < b.key;
    });
    // Moved only now because path, showHidden and snapshotFolder are read above. The After part
    // goes back with the listing.
    result.request = std::move(request);
    // postEvent may be called from any thread and takes ownership of the event, so neither listed
    // nor result may be used afterwards.
    QCoreApplication::postEvent(target, listed);
}

void CShellTreeWorkers::ReportFailure(QObject *target, const char *worker)
{
    // Id 0 belongs to no node; the worker's name travels in path.
    auto *error = new CNodeEvent(kFailedEvent, 0);
    error->path = QString::fromLatin1(worker);
    QCoreApplication::postEvent(target, error);
}

void CShellTreeWorkers::Validate(QObject *target, TREEDELETEITEMINFO &request)
{
    if (request.rootCheck) {
        // Bounded checks: a dead mount counts as gone rather than hanging.
        QString existing = request.path;
        // Climbs one level per miss: for /a/b/c with only /a left, it tries /a/b/c, then /a/b, and
        // stops at /a. A path that is its own parent ends the climb with an empty answer.
        while (!CShellNamespace::Exists(CShellTreeKey::ItemOf(existing))) {
            const QString up = CShellTreeKey::Up(existing);
            if (up == existing) {
                existing.clear();
                break;
            }
            existing = up;
        }
        auto *answer = new CNodeEvent(kRootCheckedEvent, request.item);
        answer->path = existing;
        QCoreApplication::postEvent(target, answer);
        return;
    }
    auto *answer = new CNodeEvent(kValidatedEvent, request.item);
    const CItemIdList item = CShellTreeKey::ItemOf(request.path);
    answer->exists = CShellNamespace::Exists(item);
    if (answer->exists && request.checkSubfolders) {
        std::unique_ptr<CShellFolder> folder = CShellFolder::Bind(item);
        // A folder that cannot be bound answers 0, just like one without subfolders.
        answer->value = folder && folder->HasSubFolders(request.showHidden) ? 1 : 0;
    }
    QCoreApplication::postEvent(target, answer);
}

bool CShellTreeWorkers::event(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == kListedEvent) {
        // The sink gets a reference into the event, which Qt deletes after delivery; whatever must
        // last has to be copied.
        m_sink->OnListed(static_cast<CListedEvent *>(event)->result);
        return true;
    }
    // The cast below is valid only because these five types are posted as CNodeEvent. A new type
    // needs an entry here and its own branch, or it would end in the settle branch.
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
