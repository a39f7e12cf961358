/*
 * Builds the drive records from the mount table, the GIO volume monitor and sysfs, and runs stop,
 * eject and unmount through GIO's asynchronous calls. Monitor signals from either source go to
 * NotifyChanged, whose timer later calls ReadDrives; that joins the two sources by mount path and
 * lets MakeRecord fill each record. Run works on the device objects held by the record, not on the
 * current list, and hands a heap request to GIO, which comes back through OnFinished to report the
 * result and free it.
 */
#include "CGioDriveProvider.h"

#include "CShellFolder.h"
#include "CShellItem.h"
#include "CShellName.h"
#include "CSystemImageList.h"
#include "ShellDefs.h"
#include "platform/CNetworkMount.h"
#include "platform/GLibPtr.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

#include <gio/gio.h>
#include <gio/gunixmounts.h>

// Either pointer may be null: a mount GIO does not list has neither, and a mount without a drive
// object has only the first.
struct CDriveHandles
{
    GObjectPtr<GMount> mount;
    GObjectPtr<GDrive> drive;
};

namespace {

using Result = CDriveProvider::Result;

// Travels as the user data of one GIO call. It keeps the device objects and the mount operation
// referenced until the callback has run.
struct ActionRequest
{
    std::shared_ptr<const CDriveHandles> handles;
    GObjectPtr<GMountOperation> operation;
    Result::Step step = Result::None;
    QString mountPath;
    CDriveProvider::Finished done;
};

bool IsMounted(const QString &mountPath)
{
    return CShellNamespace::DriveOf(mountPath).has_value();
}

// Shared completion of the GIO calls; Finish is the matching finish function. Takes ownership of
// the request, so it must run exactly once for each call started with it.
template<gboolean (*Finish)(GObject *, GAsyncResult *, GError **)>
void OnFinished(GObject *source, GAsyncResult *async, gpointer data)
{
    std::unique_ptr<ActionRequest> request(static_cast<ActionRequest *>(data));
    GErrorPtr error;
    const bool ok = Finish(source, async, error.out());
    const CNetworkMount::Result mounted = CNetworkMount::ResultOf(ok, error.get());
    Result result;
    result.step = request->step;
    result.systemText = mounted.systemText;
    result.code = mounted.code == CNetworkMount::Result::Done
        ? Result::Done
        : (mounted.code == CNetworkMount::Result::Cancelled ? Result::Cancelled : Result::Failed);
    // Asks the mount table again, because a stop or eject can fail or be cancelled after the file
    // system has already been unmounted.
    if (result.code != Result::Done)
        result.unmounted = !IsMounted(request->mountPath);
    if (request->done)
        request->done(result);
}

// This and the next three adapters give the finish functions one signature, so that OnFinished can
// take them as a template argument.
gboolean StopFinish(GObject *source, GAsyncResult *async, GError **error)
{
    return g_drive_stop_finish(G_DRIVE(source), async, error);
}
gboolean DriveEjectFinish(GObject *source, GAsyncResult *async, GError **error)
{
    return g_drive_eject_with_operation_finish(G_DRIVE(source), async, error);
}
gboolean MountEjectFinish(GObject *source, GAsyncResult *async, GError **error)
{
    return g_mount_eject_with_operation_finish(G_MOUNT(source), async, error);
}
gboolean UnmountFinish(GObject *source, GAsyncResult *async, GError **error)
{
    return g_mount_unmount_with_operation_finish(G_MOUNT(source), async, error);
}

void OnVolumeMonitorChanged(GVolumeMonitor *, GObject *, gpointer provider)
{
    static_cast<CDriveProvider *>(provider)->NotifyChanged();
}

void OnMountTableChanged(GUnixMountMonitor *, gpointer provider)
{
    static_cast<CDriveProvider *>(provider)->NotifyChanged();
}

// Reads record.mountPath and record.item, so both must be set before the call. Without a themed
// icon from the mount, the system image list chooses the key.
QString IconKeyOf(GMount *mount, const CDriveRecord &record, bool removable)
{
    const GObjectPtr<GIcon> icon(mount ? g_mount_get_icon(mount) : nullptr);
    if (icon && G_IS_THEMED_ICON(icon.get())) {
        QStringList names;
        for (const gchar *const *name = g_themed_icon_get_names(G_THEMED_ICON(icon.get()));
             name && *name; ++name)
            names.append(QString::fromUtf8(*name));
        // Last resort for a theme that lacks the earlier names: icon names a and b give
        // "a|b|drive-harddisk".
        names.append(QStringLiteral("drive-harddisk"));
        return names.join(QLatin1Char('|'));
    }
    CShellItem item(record.mountPath);
    if (removable)
        item.SetAttributes(SFGAO_REMOVABLE);
    return CSystemImageList::IconKeyOf(record.item, item);
}

QString ReadAttribute(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Sysfs values end in a newline and may be padded with blanks: "ABC     \n" becomes "ABC". An
    // unreadable file gives an empty string.
    return QString::fromUtf8(file.read(256)).trimmed();
}

} // namespace

CGioDriveProvider::CGioDriveProvider(QObject *parent) : CDriveProvider(parent)
{
    // Both monitors come with a reference that the destructor gives back.
    GVolumeMonitor *volumes = g_volume_monitor_get();
    for (const char *signal :
        {"mount-added", "mount-removed", "mount-changed", "volume-added", "volume-removed",
            "volume-changed", "drive-connected", "drive-disconnected", "drive-changed"})
        g_signal_connect(volumes, signal, G_CALLBACK(OnVolumeMonitorChanged), this);
    GUnixMountMonitor *table = g_unix_mount_monitor_get();
    g_signal_connect(table, "mounts-changed", G_CALLBACK(OnMountTableChanged), this);
    m_volumeMonitor = volumes;
    m_mountMonitor = table;
    // Needs m_volumeMonitor, and comes after the signals are connected so that a change during
    // this first read still starts a refill. The base constructor could not do it, since
    // ReadDrives is pure virtual there.
    RefillNow();
}

CGioDriveProvider::~CGioDriveProvider()
{
    for (void *monitor : {m_volumeMonitor, m_mountMonitor}) {
        // The monitors are shared within the process and can outlive this object; dropping the
        // reference alone would leave handlers with a dangling provider pointer.
        g_signal_handlers_disconnect_by_data(monitor, this);
        g_object_unref(monitor);
    }
}

QList<CDriveRecord> CGioDriveProvider::ReadDrives()
{
    // The computer folder's drives, in the folder's order.
    const CItemIdList computer({CShellNamespace::ComputerSegment});
    QList<CShellNamespace::Drive> drives = CShellNamespace::Drives();
    if (const std::unique_ptr<CShellFolder> folder = CShellFolder::Bind(computer)) {
        // Stable, so drives that compare equal keep the order Drives() gave them; if the folder
        // cannot be bound, that order stands for the whole list.
        std::stable_sort(drives.begin(), drives.end(),
            [&folder](const CShellNamespace::Drive &a, const CShellNamespace::Drive &b) {
                return folder->CompareIDs(0, CShellItem(a.mountPath), CShellItem(b.mountPath)) < 0;
            });
    }
    // The volume monitor's mounts by their local root.
    const GObjectListPtr mounts(g_volume_monitor_get_mounts(G_VOLUME_MONITOR(m_volumeMonitor)));
    // Bare pointers, valid only while the list in mounts lives; MakeRecord takes its own
    // reference. If two mounts share a path, the later one wins.
    QHash<QString, GMount *> byPath;
    for (GList *it = mounts.get(); it; it = it->next) {
        GMount *mount = G_MOUNT(it->data);
        const GObjectPtr<GFile> root(g_mount_get_root(mount));
        const GCharPtr path(root ? g_file_get_path(root.get()) : nullptr);
        if (path)
            byPath.insert(CShellName::FromBytes(QByteArray(path.get())), mount);
    }
    QList<CDriveRecord> records;
    records.reserve(drives.size());
    // A drive without a GIO mount gets a null pointer here and still becomes a record.
    for (const CShellNamespace::Drive &drive : drives)
        records.append(MakeRecord(drive, byPath.value(drive.mountPath)));
    return records;
}

CDriveRecord CGioDriveProvider::MakeRecord(const CShellNamespace::Drive &drive, GMount *mount)
{
    CDriveRecord record;
    record.mountPath = drive.mountPath;
    record.item = CItemIdList({CShellNamespace::ComputerSegment, drive.mountPath});
    record.name = drive.name.isEmpty() ? CShellName::ForDisplay(drive.mountPath) : drive.name;
    // Keeps device paths only: a source such as "tmpfs" leaves the field empty.
    if (drive.device.startsWith('/'))
        record.unixDevice = QString::fromLocal8Bit(drive.device);
    auto handles = std::make_shared<CDriveHandles>();
    if (mount) {
        handles->mount = GObjectPtr<GMount>::Ref(mount);
        record.canUnmount = g_mount_can_unmount(mount);
        record.canEject = g_mount_can_eject(mount);
        GObjectPtr<GDrive> device(g_mount_get_drive(mount));
        if (device) {
            record.hasDrive = true;
            record.removable = g_drive_is_removable(device.get());
            record.canStop = g_drive_can_stop(device.get());
            // Ejecting may be offered by the mount or by its drive; Run tries them in that order.
            record.canEject = record.canEject || g_drive_can_eject(device.get());
            const GCharPtr unix(
                g_drive_get_identifier(device.get(), G_DRIVE_IDENTIFIER_KIND_UNIX_DEVICE));
            // The drive's own device replaces the mounted partition, for example /dev/sdb instead
            // of /dev/sdb1.
            if (unix)
                record.unixDevice = QString::fromLocal8Bit(unix.get());
            handles->drive = std::move(device);
        }
    }
    record.iconKey = IconKeyOf(mount, record, drive.removable || record.removable);
    if (!record.unixDevice.isEmpty())
        ReadStorageDescriptor(
            record.unixDevice, QStringLiteral("/sys"), &record.vendor, &record.product);
    record.handles = std::move(handles);
    return record;
}

// Returns true when at least one text was found. Without a sysfs entry for the device, the outputs
// stay untouched.
bool CGioDriveProvider::ReadStorageDescriptor(
    const QString &unixDevice, const QString &sysRoot, QString *vendor, QString *product)
{
    // /dev/disk/by-label/... and the like name the device through a link.
    const QString real = QFileInfo(unixDevice).canonicalFilePath();
    const QString name = (real.isEmpty() ? unixDevice : real).section(QLatin1Char('/'), -1);
    // Resolving the class link gives the real device directory, so that the parent taken below is
    // the disk and not the class folder.
    QString dir = name.isEmpty()
        ? QString()
        : QFileInfo(sysRoot + QStringLiteral("/class/block/") + name).canonicalFilePath();
    if (dir.isEmpty())
        return false;
    // A partition has no device folder of its own: .../block/sdb/sdb1 contains "partition", so the
    // texts are read from .../block/sdb.
    if (QFileInfo::exists(dir + QStringLiteral("/partition")))
        dir = QFileInfo(dir).path();
    *vendor = ReadAttribute(dir + QStringLiteral("/device/vendor"));
    *product = ReadAttribute(dir + QStringLiteral("/device/model"));
    return !vendor->isEmpty() || !product->isEmpty();
}

// Starts at most one GIO call. Abilities are asked of the live objects again, since the record's
// flags date from its refill.
void CGioDriveProvider::Run(
    Action action, const CDriveRecord &record, std::shared_ptr<IMountAsker> asker, Finished done)
{
    const CDriveHandles *handles = record.handles.get();
    GMount *mount = handles ? handles->mount.get() : nullptr;
    GDrive *drive = handles ? handles->drive.get() : nullptr;
    // The copied handles keep mount and drive valid even if the caller drops the record. done is
    // copied, not moved, because the unsupported case below still needs it after the request is
    // deleted.
    auto *request = new ActionRequest{
        record.handles, CNetworkMount::NewOperation(std::move(asker)), {}, record.mountPath, done};
    GMountOperation *operation = request->operation.get();
    constexpr auto none = G_MOUNT_UNMOUNT_NONE;
    // From here on, a started call owns the request, so each branch must return at once.
    if (action == Action::SafeRemoval && drive && g_drive_can_stop(drive)) {
        request->step = Result::Stopped;
        g_drive_stop(drive, none, operation, nullptr, OnFinished<StopFinish>, request);
        return;
    }
    // Eject and SafeRemoval both come here. The step set now is provisional: if neither object can
    // eject, SafeRemoval goes on to unmounting, which overwrites it.
    if (action != Action::Unmount) {
        request->step = Result::Ejected;
        if (mount && g_mount_can_eject(mount)) {
            g_mount_eject_with_operation(
                mount, none, operation, nullptr, OnFinished<MountEjectFinish>, request);
            return;
        }
        if (drive && g_drive_can_eject(drive)) {
            g_drive_eject_with_operation(
                drive, none, operation, nullptr, OnFinished<DriveEjectFinish>, request);
            return;
        }
    }
    // Eject stops short of this, so it never reports a mere unmount as success.
    if (action != Action::Eject && mount && g_mount_can_unmount(mount)) {
        request->step = Result::Unmounted;
        g_mount_unmount_with_operation(
            mount, none, operation, nullptr, OnFinished<UnmountFinish>, request);
        return;
    }
    // No call was started, so no callback will free the request.
    delete request;
    // Answered from the main loop like every other outcome.
    QMetaObject::invokeMethod(
        this,
        [done] {
            if (done)
                done(Result{Result::NotSupported, Result::None, {}, false});
        },
        Qt::QueuedConnection);
}
