/*
 * Works out what dropping items on a folder does and starts it on the file-operation engine.
 * Choose and Perform both pass the folder through ResolveTarget, so the action offered and the
 * action run concern the same destination. Without modifier keys, Choose compares the mount points
 * above the first source and the target. Those come from a mount list kept in function statics
 * behind a mutex and read again when GIO reports a change.
 */
#include "CDropEffect.h"

#include "CFileOperationEngine.h"
#include "CShellName.h"
#include "CShellNamespace.h"

#include <QMutex>

#include <gio/gunixmounts.h>
#include <sys/stat.h>

namespace {

// Every mount point, hidden ones (/dev/shm, /run) included: the drive list
// leaves those out, but a move onto them still crosses devices.
QList<QByteArray> MountPoints()
{
    // The lock covers the list and its stamp together. Callers get their own implicitly shared
    // copy, so they can walk it after the lock is gone.
    static QMutex mutex;
    static QList<QByteArray> points;
    static guint64 stamp = 0;
    QMutexLocker lock(&mutex);
    if (!points.isEmpty() && !g_unix_mounts_changed_since(stamp))
        return points;
    points.clear();
    GList *mounts = g_unix_mounts_get(&stamp);
    for (GList *l = mounts; l; l = l->next)
        points.append(g_unix_mount_get_mount_path(static_cast<GUnixMountEntry *>(l->data)));
    g_list_free_full(mounts, reinterpret_cast<GDestroyNotify>(g_unix_mount_free));
    // With "/" in the list, MountOf finds a mount for any absolute path.
    if (!points.contains("/"))
        points.append("/");
    return points;
}

QByteArray MountOf(const QByteArray &path)
{
    QByteArray best;
    for (const QByteArray &mp : MountPoints()) {
        // The added slash stops "/mnt/a" from claiming "/mnt/ab/x". Root is tested apart because
        // "/" plus a slash would match nothing.
        const bool under
            = mp == "/" ? path.startsWith('/') : (path == mp || path.startsWith(mp + '/'));
        // The deepest mount wins: with "/" and "/home" mounted, "/home/u/f" belongs to "/home".
        if (under && mp.size() > best.size())
            best = mp;
    }
    return best;
}

} // namespace

bool CDropEffect::SameDevice(const CItemIdList &a, const CItemIdList &b)
{
    const QByteArray pa = CShellNamespace::LocalPath(a);
    const QByteArray pb = CShellNamespace::LocalPath(b);
    // Items without a local path count as different devices, so a plain drop of them becomes a
    // copy.
    if (pa.isEmpty() || pb.isEmpty())
        return false;
    return MountOf(pa) == MountOf(pb);
}

CDropEffect::TargetKind CDropEffect::ResolveTarget(const CItemIdList &folder, CItemIdList *actual)
{
    *actual = folder;
    switch (CShellNamespace::KindOf(folder)) {
    case CShellNamespace::Kind::Root: {
        const QByteArray desktop = CShellNamespace::DesktopPath();
        struct stat st;
        // stat follows links, so a desktop folder that is a link to a directory is accepted.
        if (::stat(desktop.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return NoTarget;
        *actual = CShellNamespace::LocalItem(desktop);
        return FolderTarget;
    }
    case CShellNamespace::Kind::Computer:
    case CShellNamespace::Kind::None:
        return NoTarget;
    case CShellNamespace::Kind::Gio:
        // Only the trash itself takes drops; a folder inside it does not.
        if (folder.Segments().first() == CShellNamespace::TrashSegment)
            return folder.Count() == 1 ? TrashTarget : NoTarget;
        // ネットワーク itself lists places; only a place's folders take items.
        return folder.Count() == 1 ? NoTarget : FolderTarget;
    case CShellNamespace::Kind::Drive:
    case CShellNamespace::Kind::Local:
        return FolderTarget;
    }
    return NoTarget;
}

Qt::DropAction CDropEffect::Choose(const QList<CItemIdList> &sources, const CItemIdList &folder,
    Qt::KeyboardModifiers modifiers, Qt::DropActions allowed)
{
    CItemIdList target;
    const TargetKind kind = ResolveTarget(folder, &target);
    if (kind == NoTarget || sources.isEmpty())
        return Qt::IgnoreAction;
    for (const CItemIdList &s : sources) {
        if (s == target || s.IsParentOf(target))
            return Qt::IgnoreAction;
    }
    // Modifiers do not matter here: the trash either moves or, where the source forbids moving,
    // refuses.
    if (kind == TrashTarget)
        return (allowed & Qt::MoveAction) ? Qt::MoveAction : Qt::IgnoreAction;
    Qt::DropAction wanted;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    if (ctrl && shift)
        wanted = Qt::LinkAction;
    else if (ctrl)
        wanted = Qt::CopyAction;
    else if (shift)
        wanted = Qt::MoveAction;
    else
        wanted = SameDevice(sources.first(), target) ? Qt::MoveAction : Qt::CopyAction;
    if (!(allowed & wanted)) {
        // Copy is tried first because it leaves the source in place. Shift on a source that allows
        // only copy and link therefore copies.
        if (allowed & Qt::CopyAction)
            wanted = Qt::CopyAction;
        else if (allowed & Qt::MoveAction)
            wanted = Qt::MoveAction;
        else if (allowed & Qt::LinkAction)
            wanted = Qt::LinkAction;
        else
            return Qt::IgnoreAction;
    }
    // Tested on the final action, after the fallback. One item from elsewhere is enough to let a
    // mixed move through.
    if (wanted == Qt::MoveAction) {
        bool allHere = true;
        for (const CItemIdList &s : sources)
            allHere = allHere && s.Parent() == target;
        if (allHere)
            return Qt::IgnoreAction;
    }
    return wanted;
}

bool CDropEffect::Perform(Qt::DropAction action, const QList<CItemIdList> &sources,
    const CItemIdList &folder, QObject *owner)
{
    CItemIdList target;
    const TargetKind kind = ResolveTarget(folder, &target);
    // The target is resolved afresh because callers pass the folder, not the resolved item. A
    // trash target then overrides the action.
    if (kind == NoTarget || action == Qt::IgnoreAction)
        return false;
    CFileOperationEngine::Request r;
    r.sources = sources;
    r.target = target;
    r.owner = owner;
    if (kind == TrashTarget)
        r.kind = CFileOperationEngine::Kind::Trash;
    else if (action == Qt::MoveAction)
        r.kind = CFileOperationEngine::Kind::Move;
    else if (action == Qt::LinkAction)
        r.kind = CFileOperationEngine::Kind::Link;
    else
        r.kind = CFileOperationEngine::Kind::Copy;
    return CFileOperationEngine::Instance().Start(std::move(r)) != 0;
}
