/*
 * Turns file-system and mount changes into CShellChangeEvent objects posted to an owner.
 * AddFolder() picks a backend by the kind of folder: the process-wide InotifyHub for local paths,
 * a GFileMonitor of its own for a GIO folder, and DriveHub for the rest. Each backend translates
 * its raw events into SHCNE codes and calls Deliver(), which filters them by the event mask and
 * posts. The hubs hold plain pointers to watches and registrations, so RemoveFolder() and
 * WatchDrives(false) must take these out before they are freed; the destructor does so through
 * Deregister().
 */
#include "CSHChangeNotifyRegister.h"

#include "CShellChangeEvent.h"
#include "CShellName.h"
#include "CShellNamespace.h"
#include "IShellUi.h"
#include "ShellDefs.h"
#include "platform/GLibPtr.h"

#include <QCoreApplication>
#include <QHash>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <gio/gio.h>
#include <gio/gunixmounts.h>
#include <sys/inotify.h>
#include <unistd.h>

struct CSHChangeNotifyRegister::Watch
{
    CSHChangeNotifyRegister *owner = nullptr;
    CItemIdList folder;
    // The inotify descriptor, or -1 while no inotify watch is held, as for GIO folders; several
    // watches may hold the same one.
    int wd = -1;
    GObjectPtr<GFileMonitor> monitor;
};

namespace {

using Watch = CSHChangeNotifyRegister::Watch;

std::function<void()> g_exhaustedHandler;
bool g_exhaustedReported = false;
int g_watchLimit = -1;

void ReportExhausted()
{
    if (g_exhaustedReported)
        return;
    g_exhaustedReported = true;
    // Later, from the event loop: the caller may be in the middle of a refresh.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        if (g_exhaustedHandler) {
            g_exhaustedHandler();
            return;
        }
        if (IShellUi *ui = IShellUi::Get())
            ui->ReportWatchesExhausted();
        else
            qWarning("folder watches exhausted: changes are no longer followed");
    });
}

class InotifyHub
{
public:
    static InotifyHub &Instance()
    {
        static InotifyHub hub;
        return hub;
    }

    bool Add(Watch *w, const QByteArray &path)
    {
        if (!Open())
            return false;
        if (g_watchLimit == 0) {
            ReportExhausted();
            return false;
        }
        // IN_CLOSE_WRITE reports a file once when its writer closes it, not on each write.
        // IN_ONLYDIR makes the call fail for a path that is no folder, and IN_EXCL_UNLINK stops
        // events for children already unlinked but still open.
        const int wd = inotify_add_watch(m_fd, path.constData(),
            IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB
                | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK);
        if (wd < 0) {
            // ENOSPC is the system's watch limit. Other errors, such as a folder that no longer
            // exists, fail without a report.
            if (errno == ENOSPC)
                ReportExhausted();
            return false;
        }
        if (g_watchLimit > 0)
            --g_watchLimit;
        w->wd = wd;
        // inotify returns the same descriptor when one folder is added twice, so two registrations
        // on it share an entry and both get its events.
        m_watches[wd].append(w);
        return true;
    }

    void Remove(Watch *w)
    {
        if (w->wd < 0)
            return;
        auto it = m_watches.find(w->wd);
        if (it != m_watches.end()) {
            it->removeAll(w);
            // The kernel watch goes only with its last user; removing it earlier would silence the
            // other registrations on the same folder.
            if (it->isEmpty()) {
                inotify_rm_watch(m_fd, w->wd);
                m_watches.erase(it);
            }
        }
        w->wd = -1;
    }

private:
    bool Open()
    {
        if (m_fd >= 0)
            return true;
        // Non-blocking, because Read() reads until nothing is left and would otherwise hang the UI
        // thread on its last call.
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd < 0) {
            if (errno == EMFILE)
                ReportExhausted();
            return false;
        }
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(m_notifier, &QSocketNotifier::activated, [this] { Read(); });
        return true;
    }

    // The first half of a rename: the old name, kept until an IN_MOVED_TO with the same cookie
    // arrives.
    struct Pending
    {
        int wd;
        QByteArray name;
        bool isDir;
        quint32 cookie;
    };

    void Send(int wd, quint32 code, const QByteArray &name, const Pending *renamedFrom = nullptr)
    {
        // Copy: an owner may deregister while events are delivered.
        const QList<Watch *> targets = m_watches.value(wd);
        for (Watch *w : targets) {
            if (!m_watches.value(wd).contains(w))
                continue;
            const CItemIdList item
                = name.isEmpty() ? w->folder : w->folder.Child(CShellName::FromBytes(name));
            if (renamedFrom) {
                const QList<Watch *> from = m_watches.value(renamedFrom->wd);
                const CItemIdList old = from.isEmpty()
                    ? CShellNamespace::LocalItem(CShellNamespace::LocalPath(w->folder))
                    : from.front()->folder.Child(CShellName::FromBytes(renamedFrom->name));
                w->owner->Deliver(code, old, &item);
            } else {
                w->owner->Deliver(code, item, nullptr);
            }
        }
    }

    void SendPendingAsDelete(QList<Pending> &pending)
    {
        for (const Pending &p : pending)
            Send(p.wd, p.isDir ? SHCNE_RMDIR : SHCNE_DELETE, p.name);
        pending.clear();
    }

    void Read()
    {
        // Aligned because the bytes are read as inotify_event structures. The kernel hands out
        // whole events only, so none is split between two reads.
        alignas(struct inotify_event) char buf[64 * 1024];
        // Lives through all reads of one call, so a rename whose halves fall into two buffers
        // still pairs. A second half that arrives in a later call shows as a creation.
        QList<Pending> pending;
        for (;;) {
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n <= 0)
                break;
            for (ssize_t off = 0; off < n;) {
                auto *e = reinterpret_cast<struct inotify_event *>(buf + off);
                off += sizeof(struct inotify_event) + e->len;
                // The name is padded with zero bytes, so it is taken up to the first one, not by
                // len. Events on the watched folder itself have no name.
                const QByteArray name = e->len ? QByteArray(e->name) : QByteArray();
                const bool isDir = e->mask & IN_ISDIR;
                // The kernel dropped events, so what changed is unknown: every folder watched here
                // is told to update as a whole. Waiting halves go out first, since their partners
                // may be among the lost events.
                if (e->mask & IN_Q_OVERFLOW) {
                    SendPendingAsDelete(pending);
                    for (auto it = m_watches.cbegin(); it != m_watches.cend(); ++it)
                        Send(it.key(), SHCNE_UPDATEDIR, {});
                    continue;
                }
                // Example: renaming a to b inside a folder gives IN_MOVED_FROM a and IN_MOVED_TO b
                // with one cookie, say 7. The first is queued; the second finds cookie 7, and one
                // rename from a to b is sent. Without a match the item came from an unwatched
                // place and counts as new.
                if (e->mask & IN_MOVED_TO) {
                    qsizetype match = -1;
                    for (qsizetype i = 0; i < pending.size(); ++i) {
                        if (pending[i].cookie == e->cookie)
                            match = i;
                    }
                    if (match >= 0) {
                        const Pending from = pending.takeAt(match);
                        const quint32 code = isDir ? SHCNE_RENAMEFOLDER : SHCNE_RENAMEITEM;
                        Send(e->wd, code, name, &from);
                        // Moved between two watched folders: the source hears it too.
                        if (from.wd != e->wd)
                            Send(from.wd, code, name, &from);
                    } else {
                        Send(e->wd, isDir ? SHCNE_MKDIR : SHCNE_CREATE, name);
                    }
                    continue;
                }
                if (e->mask & IN_MOVED_FROM) {
                    pending.append({e->wd, name, isDir, e->cookie});
                    continue;
                }
                // One kind per event, tested in this order. An attribute change without a name
                // concerns the folder itself, and a watched folder deleted or moved away is
                // reported as removed.
                if (e->mask & IN_CREATE)
                    Send(e->wd, isDir ? SHCNE_MKDIR : SHCNE_CREATE, name);
                else if (e->mask & IN_DELETE)
                    Send(e->wd, isDir ? SHCNE_RMDIR : SHCNE_DELETE, name);
                else if (e->mask & IN_CLOSE_WRITE)
                    Send(e->wd, SHCNE_UPDATEITEM, name);
                else if (e->mask & IN_ATTRIB)
                    Send(e->wd, name.isEmpty() ? SHCNE_UPDATEDIR : SHCNE_ATTRIBUTES, name);
                else if (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF))
                    Send(e->wd, SHCNE_RMDIR, {});
                else if (e->mask & IN_UNMOUNT)
                    Send(e->wd, SHCNE_UPDATEDIR, {});
                // Tested apart from the chain above, because it says that the kernel has ended the
                // watch, whatever the cause. Setting wd to -1 keeps Remove() from passing a dead
                // descriptor to the kernel; the watches stay in their registrations but get no
                // more inotify events.
                if (e->mask & IN_IGNORED) {
                    const QList<Watch *> gone = m_watches.take(e->wd);
                    for (Watch *w : gone)
                        w->wd = -1;
                }
            }
        }
        // A move out of every watched folder has no partner: it is a deletion.
        SendPendingAsDelete(pending);
    }

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QHash<int, QList<Watch *>> m_watches;
};

void OnGioChanged(GFileMonitor *, GFile *file, GFile *other, GFileMonitorEvent event, gpointer data)
{
    auto *w = static_cast<Watch *>(data);
    auto child = [w](GFile *f) {
        const GCharPtr base(g_file_get_basename(f));
        return w->folder.Child(CShellName::FromBytes(QByteArray(base.get())));
    };
    const QByteArray folderUri = CShellNamespace::Uri(w->folder).toUtf8();
    const GObjectPtr<GFile> folder(g_file_new_for_uri(folderUri.constData()));
    const bool self = g_file_equal(folder.get(), file);
    switch (event) {
    case G_FILE_MONITOR_EVENT_CREATED:
    case G_FILE_MONITOR_EVENT_MOVED_IN: {
        // The event does not tell files from folders, so the type is asked for. Links are not
        // followed: a link to a folder counts as a file.
        const bool dir = g_file_query_file_type(file, G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr)
            == G_FILE_TYPE_DIRECTORY;
        w->owner->Deliver(dir ? SHCNE_MKDIR : SHCNE_CREATE, child(file), nullptr);
        break;
    }
    case G_FILE_MONITOR_EVENT_DELETED:
    // The item is gone and its type can no longer be asked, so a removed child gets SHCNE_DELETE
    // even if it was a folder.
    case G_FILE_MONITOR_EVENT_MOVED_OUT:
        if (self)
            w->owner->Deliver(SHCNE_RMDIR, w->folder, nullptr);
        else
            w->owner->Deliver(SHCNE_DELETE, child(file), nullptr);
        break;
    // Comes only because the monitor was made with G_FILE_MONITOR_WATCH_MOVES; file is the old
    // name and other the new one.
    case G_FILE_MONITOR_EVENT_RENAMED: {
        const CItemIdList to = child(other);
        w->owner->Deliver(SHCNE_RENAMEITEM, child(file), &to);
        break;
    }
    // Sent when a run of changes has probably settled. The plain CHANGED events before it fall to
    // default and are dropped.
    case G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT:
        w->owner->Deliver(
            self ? SHCNE_UPDATEDIR : SHCNE_UPDATEITEM, self ? w->folder : child(file), nullptr);
        break;
    case G_FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED:
        w->owner->Deliver(SHCNE_ATTRIBUTES, self ? w->folder : child(file), nullptr);
        break;
    case G_FILE_MONITOR_EVENT_PRE_UNMOUNT:
    case G_FILE_MONITOR_EVENT_UNMOUNTED:
        w->owner->Deliver(SHCNE_UPDATEDIR, w->folder, nullptr);
        break;
    default:
        break;
    }
}

class DriveHub
{
public:
    static DriveHub &Instance()
    {
        static DriveHub hub;
        return hub;
    }
    void Add(CSHChangeNotifyRegister *r)
    {
        if (!m_monitor) {
            // The starting list must exist before the first signal, or Compare() would announce
            // every mounted drive as new.
            m_last = CShellNamespace::Drives();
            m_monitor = g_unix_mount_monitor_get();
            g_signal_connect(m_monitor, "mounts-changed", G_CALLBACK(&DriveHub::OnChanged), this);
        }
        if (!m_owners.contains(r))
            m_owners.append(r);
    }
    void Remove(CSHChangeNotifyRegister *r) { m_owners.removeAll(r); }

    static void OnChanged(GUnixMountMonitor *, gpointer data)
    {
        static_cast<DriveHub *>(data)->Compare();
    }

private:
    // The signal only says that something changed, so the lists before and after are compared by
    // mount path. With / and /media/a before, and / and /media/b now, a is sent as removed, then b
    // as added.
    void Compare()
    {
        const QList<CShellNamespace::Drive> now = CShellNamespace::Drives();
        auto has = [](const QList<CShellNamespace::Drive> &list, const QString &path) {
            for (const auto &d : list) {
                if (d.mountPath == path)
                    return true;
            }
            return false;
        };
        const QList<CSHChangeNotifyRegister *> owners = m_owners;
        auto send = [&](quint32 code, const CShellNamespace::Drive &d) {
            const CItemIdList item({CShellNamespace::ComputerSegment, d.mountPath});
            for (CSHChangeNotifyRegister *r : owners) {
                if (m_owners.contains(r))
                    r->Deliver(code, item, nullptr);
            }
        };
        for (const auto &d : m_last) {
            if (!has(now, d.mountPath))
                send(d.removable ? SHCNE_MEDIAREMOVED : SHCNE_DRIVEREMOVED, d);
        }
        for (const auto &d : now) {
            if (!has(m_last, d.mountPath))
                send(d.removable ? SHCNE_MEDIAINSERTED : SHCNE_DRIVEADD, d);
        }
        m_last = now;
    }

    GUnixMountMonitor *m_monitor = nullptr;
    QList<CShellNamespace::Drive> m_last;
    QList<CSHChangeNotifyRegister *> m_owners;
};

} // namespace

CSHChangeNotifyRegister::CSHChangeNotifyRegister(QObject *owner, QEvent::Type eventType)
    : m_owner(owner), m_type(eventType)
{ }

CSHChangeNotifyRegister::~CSHChangeNotifyRegister()
{
    Deregister();
}

void CSHChangeNotifyRegister::SetExhaustedHandler(std::function<void()> handler)
{
    g_exhaustedHandler = std::move(handler);
    g_exhaustedReported = false;
}

void CSHChangeNotifyRegister::SetWatchLimitForTest(int n)
{
    g_watchLimit = n;
}

bool CSHChangeNotifyRegister::Register(const CItemIdList &folder, quint32 events)
{
    // Also switches drive events off, so a caller that wants both calls WatchDrives(true) after
    // this.
    Deregister();
    m_events = events;
    return AddFolder(folder);
}

bool CSHChangeNotifyRegister::AddFolder(const CItemIdList &folder)
{
    for (Watch *w : m_folders) {
        // Adding a folder twice keeps the one watch, so one RemoveFolder() ends it.
        if (w->folder == folder)
            return true;
    }
    auto *w = new Watch;
    w->owner = this;
    w->folder = folder;
    bool ok = false;
    const QByteArray local = CShellNamespace::LocalPath(folder);
    if (!local.isEmpty()) {
        ok = InotifyHub::Instance().Add(w, local);
    } else if (CShellNamespace::KindOf(folder) == CShellNamespace::Kind::Gio) {
        const QByteArray uri = CShellNamespace::Uri(folder).toUtf8();
        const GObjectPtr<GFile> file(g_file_new_for_uri(uri.constData()));
        w->monitor.reset(
            g_file_monitor_directory(file.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr));
        if (w->monitor) {
            g_signal_connect(w->monitor.get(), "changed", G_CALLBACK(OnGioChanged), w);
            ok = true;
        }
    } else {
        // The root and コンピューター change with the drives; the root's own
        // items are those of the desktop folder, whose events name root children.
        WatchDrives(true);
        ok = true;
        const QByteArray desktop = CShellNamespace::DesktopPath();
        if (folder.IsRoot() && desktop != CShellNamespace::HomePath())
            InotifyHub::Instance().Add(w, desktop);
    }
    if (!ok) {
        delete w;
        return false;
    }
    m_folders.append(w);
    return true;
}

void CSHChangeNotifyRegister::RemoveFolder(const CItemIdList &folder)
{
    for (qsizetype i = 0; i < m_folders.size(); ++i) {
        Watch *w = m_folders[i];
        if (w->folder != folder)
            continue;
        InotifyHub::Instance().Remove(w);
        if (w->monitor) {
            g_signal_handlers_disconnect_by_data(w->monitor.get(), w);
            g_file_monitor_cancel(w->monitor.get());
        }
        // Deregister() passes a reference to this watch's own folder, so the parameter must not be
        // used after this line.
        delete w;
        m_folders.removeAt(i);
        return;
    }
}

void CSHChangeNotifyRegister::Deregister()
{
    while (!m_folders.isEmpty())
        RemoveFolder(m_folders.front()->folder);
    WatchDrives(false);
}

void CSHChangeNotifyRegister::WatchDrives(bool on)
{
    m_drives = on;
    if (on)
        DriveHub::Instance().Add(this);
    else
        DriveHub::Instance().Remove(this);
}

QList<CItemIdList> CSHChangeNotifyRegister::Folders() const
{
    QList<CItemIdList> out;
    for (const Watch *w : m_folders)
        out.append(w->folder);
    return out;
}

void CSHChangeNotifyRegister::Deliver(
    quint32 code, const CItemIdList &item1, const CItemIdList *item2)
{
    if (!m_owner || !(code & m_events))
        return;
    // Posted, not sent: the owner reacts later from the event loop, outside the hubs' loops, and
    // Qt frees the event.
    QCoreApplication::postEvent(m_owner,
        new CShellChangeEvent(
            m_type, code, item1, item2 ? *item2 : CItemIdList(), item2 != nullptr));
}
