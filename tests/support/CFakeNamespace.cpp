/*
 * Keeps a tree of nodes in memory and registers a provider that binds ids under its first segment
 * to CFakeFolder objects. The tree, the counters and the settings live in a State shared with
 * those folders and guarded by its mutex. Methods that change the tree do so under the lock,
 * release it, and then post events to the subscribers concerned. The subscriber list belongs to
 * the namespace object and is not covered by that lock.
 */
#include "CFakeNamespace.h"

#include "CFakeFolder.h"
#include "shellkit/core/CShellChangeEvent.h"

#include <QCoreApplication>

namespace {
constexpr quint32 kFile
    = SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE | SFGAO_HASPROPSHEET;
constexpr quint32 kFolder = kFile | SFGAO_FOLDER | SFGAO_DROPTARGET | SFGAO_HASSUBFOLDER;
} // namespace

// Walks down from the root by exact name, passing over the first skip segments without comparing
// them. With skip 1, {"/:fake", "a", "b"} looks up "a" and then "b", and the root's own id gives
// the root. A missing child gives null, which ends the loop. No lock is taken here, so the caller
// must hold the mutex.
std::shared_ptr<CFakeNamespace::Node> CFakeNamespace::State::Find(
    const CItemIdList &item, qsizetype skip) const
{
    std::shared_ptr<Node> node = root;
    const QStringList &s = item.Segments();
    for (qsizetype i = skip; node && i < s.size(); ++i)
        node = node->children.value(s[i]);
    return node;
}

CFakeNamespace::CFakeNamespace(QString rootSegment)
    : m_segment(std::move(rootSegment)), m_state(std::make_shared<State>())
{
    m_state->root = std::make_shared<Node>();
    m_state->root->isFolder = true;
    m_state->root->item = CShellItem(m_segment);
    m_state->root->item.SetAttributes(kFolder);
    // The provider captures the shared state and not this, so it never depends on the lifetime of
    // the namespace object.
    auto state = m_state;
    CShellFolder::SetProvider(
        m_segment, [state](const CItemIdList &folder) -> std::unique_ptr<CShellFolder> {
            {
                QMutexLocker lock(&state->mutex);
                const auto node = state->Find(folder, 1);
                if (!node || !node->isFolder)
                    return nullptr;
            }
            return std::make_unique<CFakeFolder>(folder, state);
        });
}

CFakeNamespace::~CFakeNamespace()
{
    CShellFolder::SetProvider(m_segment, {});
}

// AddItem runs with its own notice off, so one SHCNE_MKDIR is posted, and only once the node is
// marked as a folder. Between the two locks the node exists, but the provider refuses to bind it.
CItemIdList CFakeNamespace::AddFolder(const CItemIdList &parent, const QString &name, bool notify)
{
    const CItemIdList id = AddItem(parent, name, 0, kFolder, false);
    {
        QMutexLocker lock(&m_state->mutex);
        if (auto node = m_state->Find(id, 1))
            node->isFolder = true;
    }
    if (notify)
        Post(SHCNE_MKDIR, id, nullptr);
    return id;
}

// The parent must already exist as a folder. An existing child of the same name is replaced
// together with its subtree. SFGAO_FOLDER in the extra attributes affects the snapshot only;
// isFolder, which decides whether the node can be bound, is set by AddFolder.
CItemIdList CFakeNamespace::AddItem(const CItemIdList &parent, const QString &name, qint64 size,
    quint32 extraAttributes, bool notify)
{
    {
        QMutexLocker lock(&m_state->mutex);
        const auto p = m_state->Find(parent, 1);
        Q_ASSERT(p && p->isFolder);
        auto node = std::make_shared<Node>();
        node->item = CShellItem(name);
        quint32 attrs = kFile | extraAttributes;
        if (name.startsWith(QLatin1Char('.')))
            attrs |= SFGAO_HIDDEN | SFGAO_GHOSTED;
        node->item.SetSnapshot(attrs, (attrs & SFGAO_FOLDER) ? 040755 : 0100644, size,
            1700000000000, 1700000000000, 1700000000000, 0, 0);
        p->children.insert(name, node);
    }
    const CItemIdList id = parent.Child(name);
    if (notify)
        Post(SHCNE_CREATE, id, nullptr);
    return id;
}

bool CFakeNamespace::Remove(const CItemIdList &item, bool notify)
{
    bool folder = false;
    {
        QMutexLocker lock(&m_state->mutex);
        const auto p = m_state->Find(item.Parent(), 1);
        if (!p || !p->children.contains(item.Last()))
            return false;
        // The flag comes from the node as it is taken out, because the event code is chosen after
        // the tree has lost it.
        folder = p->children.take(item.Last())->isFolder;
    }
    if (notify)
        Post(folder ? SHCNE_RMDIR : SHCNE_DELETE, item, nullptr);
    return true;
}

bool CFakeNamespace::Rename(const CItemIdList &item, const QString &newName, bool notify)
{
    CFakeFolder folder(item.Parent(), m_state);
    CShellError error;
    bool isFolder = false;
    {
        QMutexLocker lock(&m_state->mutex);
        const auto node = m_state->Find(item, 1);
        if (!node)
            return false;
        // Read before the rename, while the old id still leads to the node.
        isFolder = node->isFolder;
    }
    // The lock is released by now: the folder shares this state, and QMutex is not recursive.
    if (!folder.SetNameOf(CShellItem(item.Last()), newName, nullptr, &error))
        return false;
    if (notify) {
        const CItemIdList to = item.Parent().Child(newName);
        Post(isFolder ? SHCNE_RENAMEFOLDER : SHCNE_RENAMEITEM, item, &to);
    }
    return true;
}

void CFakeNamespace::Touch(const CItemIdList &item)
{
    Post(SHCNE_UPDATEITEM, item, nullptr);
}

void CFakeNamespace::SetEnumerationFails(const CItemIdList &folder, bool fails)
{
    QMutexLocker lock(&m_state->mutex);
    // Removing first keeps the folder from being listed twice, so one call with false clears it
    // however often it was set.
    m_state->failing.removeAll(folder.Segments());
    if (fails)
        m_state->failing.append(folder.Segments());
}

void CFakeNamespace::SetValidationGate(std::function<void(const CItemIdList &item)> gate)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->validationGate = std::move(gate);
}

int CFakeNamespace::EnumerationCount(const CItemIdList &folder) const
{
    QMutexLocker lock(&m_state->mutex);
    // A folder with no entry counts as 0, and value() does not add one.
    return m_state->enumerations.value(folder.Segments());
}

void CFakeNamespace::SetColumns(const QList<SHCOLUMNINFO> &columns)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->columns = columns;
}

void CFakeNamespace::Subscribe(QObject *owner, QEvent::Type type, const CItemIdList &folder)
{
    m_subscribers.append({owner, type, folder});
}

// Renaming "x" to "y" in folder "a" reaches subscribers of "a", "x" and "y", but not those of the
// parent of "a". Events are queued, so the owner sees them only when its thread next handles
// posted events.
void CFakeNamespace::Post(quint32 code, const CItemIdList &item1, const CItemIdList *item2)
{
    for (const Subscriber &s : m_subscribers) {
        // The QPointer turns null when the owner is destroyed; its entry stays in the list and is
        // passed over.
        if (!s.owner)
            continue;
        // Like a real watch: the folder itself or its direct children.
        const bool relevant = s.folder == item1 || s.folder == item1.Parent()
            || (item2 && (s.folder == *item2 || s.folder == item2->Parent()));
        // Each subscriber needs its own event, since postEvent takes ownership of it.
        if (relevant)
            QCoreApplication::postEvent(s.owner,
                new CShellChangeEvent(
                    s.type, code, item1, item2 ? *item2 : CItemIdList(), item2 != nullptr));
    }
}
