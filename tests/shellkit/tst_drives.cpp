/*
 * Checks the GIO drive provider and the shell's drive notices, partly with real ext2 images on
 * loop devices and partly with a fake GDrive and GMount. The fakes keep no state: they answer from
 * the global g_device and log operations there, so a test resets it, sets its flags, then builds a
 * record and runs an action. Results arrive through the event loop, which RunAndWait keeps turning
 * until the callback comes. The mounting tests work inside the mount namespace that main sets up
 * first, and skip where mounting fails. The storage descriptor is read from a sysfs tree built in
 * a temporary folder.
 */
#include "shellkit/core/CGioDriveProvider.h"
#include "shellkit/core/CSHChangeNotifyRegister.h"
#include "shellkit/core/CShellChangeEvent.h"
#include "shellkit/core/CShellFolder.h"
#include "shellkit/core/CShellNamespace.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <gio/gio.h>
#include <gio/gunixmounts.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {
// The event type handed to the registration, which Recorder uses to recognise the notices.
const QEvent::Type kChange = QEvent::Type(QEvent::User + 1);
// Stands in for a window that registered for shell changes and keeps what it was told.
class Recorder : public QObject
{
public:
    QList<QPair<quint32, CItemIdList>> events;
    bool event(QEvent *e) override
    {
        // The cast below relies on this check: only events of the registered type are treated as
        // CShellChangeEvent, the others go to QObject.
        if (e->type() != kChange)
            return QObject::event(e);
        auto *c = static_cast<CShellChangeEvent *>(e);
        // Code and item are stored apart from the event, which Qt deletes after delivering it.
        events.append({c->Code(), c->Item1()});
        return true;
    }
    // Looks for the pair anywhere in the list, so other notices before, after or between do not
    // matter.
    bool Has(quint32 code, const CItemIdList &item) const
    {
        return events.contains(qMakePair(code, item));
    }
};

// A drive and a mount of our own behind GIO's interfaces, to see which of
// their operations the provider calls and how it reads their answers.
struct FakeDevice
{
    // The defaults describe a removable device that can be unmounted but neither stopped nor
    // ejected. Tests switch on just what they need.
    bool removable = true;
    bool driveCanStop = false;
    bool driveCanEject = false;
    bool mountCanEject = false;
    bool mountCanUnmount = true;
    bool hasDrive = true;
    QByteArray unixDevice = "/dev/sdb";
    // The error every operation ends with (code -1: success).
    int errorCode = -1;
    QByteArray errorText;
    // The operations in the order they were started; a fallback tried after the first one would
    // appear as a second entry.
    QStringList calls;
};
// Global because the interface tables below hold plain function pointers, so their lambdas cannot
// capture anything.
FakeDevice g_device;

G_DECLARE_FINAL_TYPE(KrFakeDrive, kr_fake_drive, KR, FAKE_DRIVE, GObject)
struct _KrFakeDrive
{
    // GObject needs the parent instance as the first member, since pointers are cast between the
    // two types.
    GObject parent;
};
G_DECLARE_FINAL_TYPE(KrFakeMount, kr_fake_mount, KR, FAKE_MOUNT, GObject)
struct _KrFakeMount
{
    GObject parent;
};

// Shared end of the fake operations: logs the call, then completes a GTask with the configured
// outcome. GTask defers the callback to the main loop when the task is returned in the iteration
// that created it, so the provider sees its call return before the answer arrives.
void Answer(GObject *source, const char *call, GAsyncReadyCallback callback, gpointer data)
{
    g_device.calls.append(QString::fromLatin1(call));
    GTask *task = g_task_new(source, nullptr, callback, data);
    // Success is -1 rather than 0 because 0 is a real GIO error code, G_IO_ERROR_FAILED.
    if (g_device.errorCode >= 0)
        g_task_return_new_error(
            task, G_IO_ERROR, g_device.errorCode, "%s", g_device.errorText.constData());
    else
        g_task_return_boolean(task, TRUE);
    // Drops the creator's reference; a task that still has its result to deliver holds one of its
    // own.
    g_object_unref(task);
}
// Works for each finish entry because Answer makes every result a boolean GTask. On failure the
// error passes to the caller, who frees it.
gboolean Finish(GAsyncResult *result, GError **error)
{
    return g_task_propagate_boolean(G_TASK(result), error);
}

// Only the entries set here exist. If the provider starts to use another drive operation, the fake
// needs an entry for it, and an asynchronous one needs its finish partner as well.
void kr_fake_drive_iface_init(GDriveIface *iface)
{
    iface->is_removable = [](GDrive *) -> gboolean { return g_device.removable; };
    iface->can_stop = [](GDrive *) -> gboolean { return g_device.driveCanStop; };
    iface->can_eject = [](GDrive *) -> gboolean { return g_device.driveCanEject; };
    // The caller frees the returned string, hence the copy. Kinds other than the Unix device have
    // no answer.
    iface->get_identifier = [](GDrive *, const char *kind) -> char * {
        return g_strcmp0(kind, G_DRIVE_IDENTIFIER_KIND_UNIX_DEVICE) == 0
            ? g_strdup(g_device.unixDevice.constData())
            : nullptr;
    };
    iface->stop = [](GDrive *drive, GMountUnmountFlags, GMountOperation *, GCancellable *,
                      GAsyncReadyCallback callback,
                      gpointer data) { Answer(G_OBJECT(drive), "drive stop", callback, data); };
    iface->stop_finish
        = [](GDrive *, GAsyncResult *result, GError **error) { return Finish(result, error); };
    iface->eject_with_operation = [](GDrive *drive, GMountUnmountFlags, GMountOperation *,
                                      GCancellable *, GAsyncReadyCallback callback, gpointer data) {
        Answer(G_OBJECT(drive), "drive eject", callback, data);
    };
    iface->eject_with_operation_finish
        = [](GDrive *, GAsyncResult *result, GError **error) { return Finish(result, error); };
}
// Generates the get_type function that registers the type with its interface. The macro expects
// the class and instance init functions below, even when they are empty.
G_DEFINE_TYPE_WITH_CODE(KrFakeDrive, kr_fake_drive, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE(G_TYPE_DRIVE, kr_fake_drive_iface_init))
void kr_fake_drive_class_init(KrFakeDriveClass *)
{ }
void kr_fake_drive_init(KrFakeDrive *)
{ }

// The mount side of the fake. Its getters hand over new references or strings, as GIO expects the
// caller to release them.
void kr_fake_mount_iface_init(GMountIface *iface)
{
    iface->get_root = [](GMount *) { return g_file_new_for_path("/media/fake"); };
    iface->get_name = [](GMount *) { return g_strdup("fake"); };
    // This icon name is what candidateFromTheDevice looks for at the start of the record's icon
    // key.
    iface->get_icon = [](GMount *) { return g_themed_icon_new("drive-removable-media-usb"); };
    // Creates a new drive object per call. That is harmless to the tests because the drive's state
    // lives in g_device, not in the object.
    iface->get_drive = [](GMount *) -> GDrive * {
        return g_device.hasDrive ? G_DRIVE(g_object_new(kr_fake_drive_get_type(), nullptr))
                                 : nullptr;
    };
    iface->can_unmount = [](GMount *) -> gboolean { return g_device.mountCanUnmount; };
    iface->can_eject = [](GMount *) -> gboolean { return g_device.mountCanEject; };
    iface->unmount_with_operation
        = [](GMount *mount, GMountUnmountFlags, GMountOperation *, GCancellable *,
              GAsyncReadyCallback callback,
              gpointer data) { Answer(G_OBJECT(mount), "mount unmount", callback, data); };
    iface->unmount_with_operation_finish
        = [](GMount *, GAsyncResult *result, GError **error) { return Finish(result, error); };
    iface->eject_with_operation = [](GMount *mount, GMountUnmountFlags, GMountOperation *,
                                      GCancellable *, GAsyncReadyCallback callback, gpointer data) {
        Answer(G_OBJECT(mount), "mount eject", callback, data);
    };
    iface->eject_with_operation_finish
        = [](GMount *, GAsyncResult *result, GError **error) { return Finish(result, error); };
}
G_DEFINE_TYPE_WITH_CODE(KrFakeMount, kr_fake_mount, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE(G_TYPE_MOUNT, kr_fake_mount_iface_init))
void kr_fake_mount_class_init(KrFakeMountClass *)
{ }
void kr_fake_mount_init(KrFakeMount *)
{ }

// Turns the fake mount into a record the way the provider does, for a path that need not exist.
// Set g_device first, as the mount and its drive answer from it.
CDriveRecord FakeRecord()
{
    CShellNamespace::Drive drive;
    drive.mountPath = QStringLiteral("/media/fake");
    drive.name = QStringLiteral("fake");
    GMount *mount = G_MOUNT(g_object_new(kr_fake_mount_get_type(), nullptr));
    CDriveRecord record = CGioDriveProvider::MakeRecord(drive, mount);
    // Gives up this function's own reference; from here the mount lives only as long as something
    // else, such as the record, holds it.
    g_object_unref(mount);
    return record;
}

// A small ext2 image mounted on a loop device (tmpfs and bind mounts are no
// user-visible drives, a real file system root is); false when this machine
// cannot.
bool MountImage(const QString &folder, const QString &mountPoint)
{
    // Named after the mount point, so two images can share one folder: a mount point ending in
    // "-a" gets an image ending in "-a.img".
    const QString image = folder + "/" + QFileInfo(mountPoint).fileName() + ".img";
    QFile img(image);
    // 4 << 20 is 4 MiB; resizing sets the length without writing the data.
    if (!img.open(QIODevice::WriteOnly) || !img.resize(4 << 20))
        return false;
    img.close();
    QDir().mkpath(mountPoint);
    // Mounting is tried only after mkfs.ext2 exits with 0. A program that cannot be started gives
    // a negative code and so counts as failure too. -F makes mkfs accept a plain file without
    // asking.
    return QProcess::execute("mkfs.ext2", {"-q", "-F", image}) == 0
        && QProcess::execute("mount", {"-o", "loop", image, mountPoint}) == 0;
}

using Result = CDriveProvider::Result;
} // namespace

// Needed for the data tables, which pass these enums through QVariant in addColumn and QFETCH.
Q_DECLARE_METATYPE(CDriveProvider::Action)
Q_DECLARE_METATYPE(CDriveProvider::Result::Code)
Q_DECLARE_METATYPE(CDriveProvider::Result::Step)

// Drives come and go with the mount table; a mount is a drive of its own.
class tst_Drives : public QObject
{
    Q_OBJECT

    QString m_mountPoint;
    // True only while the image is mounted at m_mountPoint, so that cleanup knows whether to
    // unmount it.
    bool m_mounted = false;
    // Extra mount points to unmount and remove at the end, whether or not mounting them succeeded.
    QStringList m_moreMounts;

    // Keeps the provider's order, so comparing the result checks the sorting as well as the
    // contents.
    static QStringList Paths(const CDriveProvider &provider)
    {
        QStringList paths;
        for (const CDriveRecord &record : provider.Drives())
            paths.append(record.mountPath);
        return paths;
    }
    // Makes the asynchronous Run look synchronous: the callback stores the result in a local while
    // the event loop is kept turning.
    static Result RunAndWait(
        CDriveProvider &provider, CDriveProvider::Action action, const CDriveRecord &record)
    {
        std::optional<Result> result;
        provider.Run(action, record, nullptr, [&result](const Result &r) { result = r; });
        // On failure QTRY_VERIFY executes a plain return, which does not compile in a function
        // returning a value; the lambda gives it a void function to leave.
        [&] { QTRY_VERIFY(result.has_value()); }();
        // After a timeout the test is already marked as failed, and the caller gets a default
        // result.
        return result.value_or(Result{});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The process id keeps test runs going on at the same time from sharing a mount point.
        m_mountPoint = QStringLiteral("/media/kr-test-%1").arg(::getpid());
        QDir().mkpath(m_mountPoint);
    }
    void cleanupTestCase()
    {
        for (const QString &path : m_moreMounts) {
            ::umount(QFile::encodeName(path).constData());
            QDir().rmdir(path);
        }
        if (m_mounted)
            ::umount(QFile::encodeName(m_mountPoint).constData());
        QDir().rmdir(m_mountPoint);
    }

    void mountAndUnmount()
    {
        Recorder owner;
        CSHChangeNotifyRegister reg(&owner, kChange);
        // Registered before anything is mounted, so the arrival notice cannot be missed.
        QVERIFY(reg.Register(CItemIdList({CShellNamespace::ComputerSegment})));
        const QByteArray mp = QFile::encodeName(m_mountPoint);
        // A small ext2 image on a loop device: tmpfs and bind mounts are not
        // user-visible drives, a real file system root is.
        QTemporaryDir images;
        const QString image = images.filePath("drive.img");
        QFile img(image);
        QVERIFY(img.open(QIODevice::WriteOnly));
        QVERIFY(img.resize(4 << 20));
        img.close();
        if (QProcess::execute("mkfs.ext2", {"-q", "-F", image}) != 0
            || QProcess::execute("mount", {"-o", "loop", image, m_mountPoint}) != 0)
            QSKIP("cannot make and mount a loop file system here");
        // Set right after mounting: a failing check below leaves the function at once, and cleanup
        // must still unmount.
        m_mounted = true;
        // The whole mount path is a single segment under the computer folder, not one segment per
        // directory.
        const CItemIdList drive({CShellNamespace::ComputerSegment, m_mountPoint});
        // Either code counts as the drive's arrival; the removal check further down is equally
        // tolerant.
        QTRY_VERIFY(owner.Has(SHCNE_MEDIAINSERTED, drive) || owner.Has(SHCNE_DRIVEADD, drive));

        // A file on the mount is reached through its drive, and the drive is listed.
        QFile f(m_mountPoint + "/on-drive.txt");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const auto item = CShellNamespace::PathToItem(m_mountPoint + "/on-drive.txt");
        QVERIFY(item);
        // The path resolves through the drive, not through a chain of folders starting at "/".
        QCOMPARE(item->Parent(), drive);
        QCOMPARE(CShellNamespace::ParsingName(drive), m_mountPoint);
        auto computer = CShellFolder::Bind(CItemIdList({CShellNamespace::ComputerSegment}));
        QList<CShellItem> drives;
        QVERIFY(computer->EnumObjects(SHCONTF_FOLDERS, &drives));
        bool listed = false;
        for (const CShellItem &d : drives)
            listed = listed || d.Name() == m_mountPoint;
        QVERIFY(listed);

        // Works only because the file on the mount was closed above; an open file would keep the
        // file system busy.
        QVERIFY(::umount(mp.constData()) == 0);
        m_mounted = false;
        QTRY_VERIFY(owner.Has(SHCNE_MEDIAREMOVED, drive) || owner.Has(SHCNE_DRIVEREMOVED, drive));
        QVERIFY(!CShellNamespace::PathToItem(m_mountPoint + "/on-drive.txt"));
    }
    // The provider lists the drives in the computer folder's order and
    // unmounts a mount of the table through GIO.
    void providerListsAndUnmounts()
    {
        // Created before the mounts, so the drives can appear in its list only if it follows the
        // mount table.
        CGioDriveProvider provider;
        QTemporaryDir images;
        const QString a = m_mountPoint + "-a";
        const QString b = m_mountPoint + "-b";
        // Noted before mounting, so cleanup also covers the case where the first mount succeeds
        // and the second fails.
        m_moreMounts = {b, a};
        if (!MountImage(images.path(), b) || !MountImage(images.path(), a))
            QSKIP("cannot make and mount a loop file system here");
        // b is mounted before a, yet a is expected first: the order is not that of mounting. "/"
        // leads the list.
        QTRY_COMPARE(Paths(provider), (QStringList{"/", a, b}));
        // Index 1 is a, behind "/"; the comparison above has just established that order.
        const CDriveRecord record = provider.Drives().at(1);
        QCOMPARE(record.item, CItemIdList({CShellNamespace::ComputerSegment, a}));
        QCOMPARE(record.name, QFileInfo(a).fileName());
        QVERIFY(record.canUnmount);
        QVERIFY(record.unixDevice.startsWith("/dev/loop"));
        // An image on a loop device has no drive to take away.
        QVERIFY(!record.IsSafeRemovalCandidate());
        QCOMPARE(provider.Drives().at(0).name, QStringLiteral("ファイルシステム"));

        // Started once both mounts are in the list, to see the change the unmount brings.
        QSignalSpy changed(&provider, &CDriveProvider::DrivesChanged);
        const Result result = RunAndWait(provider, CDriveProvider::Action::Unmount, record);
        QCOMPARE(result.code, Result::Done);
        QCOMPARE(result.step, Result::Unmounted);
        QTRY_COMPARE(Paths(provider), (QStringList{"/", b}));
        // The namespace must have dropped the drive as well, not only the provider's own list.
        QVERIFY(!CShellNamespace::DriveOf(a));
        QVERIFY(changed.count() >= 1);
    }

    // Ten change signals are raised without returning to the event loop, and together they may
    // cause only one DrivesChanged.
    void burstGivesOneRefill()
    {
        CGioDriveProvider provider;
        QSignalSpy changed(&provider, &CDriveProvider::DrivesChanged);
        // GIO hands out a shared monitor, so signals emitted on it here reach the handlers
        // connected elsewhere. The unref below gives back only this test's reference.
        GUnixMountMonitor *monitor = g_unix_mount_monitor_get();
        for (int i = 0; i < 10; ++i)
            g_signal_emit_by_name(monitor, "mounts-changed");
        g_object_unref(monitor);
        QTRY_COMPARE(changed.count(), 1);
        // With no refill waiting, the count of 1 is final and not just the first of several.
        QVERIFY(!provider.IsRefillPending());
        QCOMPARE(changed.count(), 1);
    }

    // A candidate needs a removable drive that can stop or eject and is neither optical nor a
    // floppy. The rows break one condition at a time.
    void candidateFromTheDevice_data()
    {
        QTest::addColumn<bool>("hasDrive");
        QTest::addColumn<bool>("removable");
        QTest::addColumn<bool>("canStop");
        QTest::addColumn<bool>("canEject");
        QTest::addColumn<QByteArray>("device");
        QTest::addColumn<bool>("candidate");
        QTest::newRow("a stick that can stop")
            << true << true << true << false << QByteArray("/dev/sdb") << true;
        QTest::newRow("a stick that can only eject")
            << true << true << false << true << QByteArray("/dev/sdc") << true;
        QTest::newRow("removable, can do neither")
            << true << true << false << false << QByteArray("/dev/sdb") << false;
        // Stop and eject are both offered here, so only the missing removable flag rules it out.
        QTest::newRow("a fixed disk")
            << true << false << true << true << QByteArray("/dev/sda") << false;
        // Has the same flags as the stick on /dev/sdc that qualifies; the device name alone makes
        // the difference.
        QTest::newRow("an optical drive")
            << true << true << false << true << QByteArray("/dev/sr0") << false;
        QTest::newRow("a floppy") << true << true << false << true << QByteArray("/dev/fd0")
                                  << false;
        // The remaining flags would qualify, but the mount returns no drive to ask.
        QTest::newRow("no drive") << false << true << true << true << QByteArray("/dev/sdb")
                                  << false;
    }
    void candidateFromTheDevice()
    {
        QFETCH(bool, hasDrive);
        QFETCH(bool, removable);
        QFETCH(bool, canStop);
        QFETCH(bool, canEject);
        QFETCH(QByteArray, device);
        QFETCH(bool, candidate);
        // Starts from the defaults, so no flag or logged call survives from an earlier row.
        g_device = FakeDevice();
        g_device.hasDrive = hasDrive;
        g_device.removable = removable;
        g_device.driveCanStop = canStop;
        g_device.driveCanEject = canEject;
        g_device.unixDevice = device;
        const CDriveRecord record = FakeRecord();
        QCOMPARE(record.hasDrive, hasDrive);
        QCOMPARE(record.IsSafeRemovalCandidate(), candidate);
        QVERIFY(record.iconKey.startsWith("drive-removable-media-usb|"));
    }

    // Safe removal tries four things in a fixed order: stop the drive, eject the mount, eject the
    // drive, unmount. Each of its rows takes away the option chosen before, so the next one has to
    // be used.
    void removalOrder_data()
    {
        using A = CDriveProvider::Action;
        QTest::addColumn<A>("action");
        QTest::addColumn<bool>("driveCanStop");
        QTest::addColumn<bool>("driveCanEject");
        QTest::addColumn<bool>("mountCanEject");
        QTest::addColumn<bool>("mountCanUnmount");
        QTest::addColumn<QString>("call");
        QTest::addColumn<Result::Code>("code");
        QTest::addColumn<Result::Step>("step");
        // Everything is possible here, so the call shows which option has priority.
        QTest::newRow("removal: stop first") << A::SafeRemoval << true << true << true << true
                                             << "drive stop" << Result::Done << Result::Stopped;
        // Both the mount and the drive can eject, and the mount is asked first.
        QTest::newRow("removal: else eject the mount")
            << A::SafeRemoval << false << true << true << true << "mount eject" << Result::Done
            << Result::Ejected;
        QTest::newRow("removal: else eject the drive")
            << A::SafeRemoval << false << true << false << true << "drive eject" << Result::Done
            << Result::Ejected;
        QTest::newRow("removal: else unmount")
            << A::SafeRemoval << false << false << false << true << "mount unmount" << Result::Done
            << Result::Unmounted;
        // No operation may be started at all, so the log stays empty and no step is reported.
        QTest::newRow("removal: nothing can") << A::SafeRemoval << false << false << false << false
                                              << "" << Result::NotSupported << Result::None;
        // The drive could be stopped, which safe removal would prefer, but an eject request goes
        // to the mount.
        QTest::newRow("eject: never stops") << A::Eject << true << false << true << true
                                            << "mount eject" << Result::Done << Result::Ejected;
        // Only unmounting is possible, and eject reports NotSupported instead of falling back to
        // it.
        QTest::newRow("eject: never unmounts") << A::Eject << false << false << false << true << ""
                                               << Result::NotSupported << Result::None;
        // Stopping and ejecting are on offer too, but a plain unmount must leave the device itself
        // alone.
        QTest::newRow("unmount") << A::Unmount << true << true << true << true << "mount unmount"
                                 << Result::Done << Result::Unmounted;
    }
    void removalOrder()
    {
        QFETCH(CDriveProvider::Action, action);
        QFETCH(bool, driveCanStop);
        QFETCH(bool, driveCanEject);
        QFETCH(bool, mountCanEject);
        QFETCH(bool, mountCanUnmount);
        QFETCH(QString, call);
        QFETCH(Result::Code, code);
        QFETCH(Result::Step, step);
        g_device = FakeDevice();
        g_device.driveCanStop = driveCanStop;
        g_device.driveCanEject = driveCanEject;
        g_device.mountCanEject = mountCanEject;
        g_device.mountCanUnmount = mountCanUnmount;
        CGioDriveProvider provider;
        const Result result = RunAndWait(provider, action, FakeRecord());
        // Joining the whole log catches an extra operation as well as a wrong one: "drive
        // stop,mount unmount" would not equal "drive stop".
        QCOMPARE(g_device.calls.join(u','), call);
        QCOMPARE(result.code, code);
        QCOMPARE(result.step, step);
    }

    void errors_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<Result::Code>("code");
        QTest::addColumn<QString>("text");
        // The system's message reaches the result unchanged, to be shown to the user.
        QTest::newRow("busy: the system's text")
            << int(G_IO_ERROR_BUSY) << Result::Failed << "target is busy";
        // By GIO's convention this code means the user has already been told, so the text is
        // dropped although the fake supplies one.
        QTest::newRow("handled: nothing more to say")
            << int(G_IO_ERROR_FAILED_HANDLED) << Result::Cancelled << "";
    }
    void errors()
    {
        QFETCH(int, error);
        QFETCH(Result::Code, code);
        QFETCH(QString, text);
        g_device = FakeDevice();
        // Makes stopping the drive the operation that fails, being the first choice of safe
        // removal.
        g_device.driveCanStop = true;
        g_device.errorCode = error;
        g_device.errorText = "target is busy";
        CGioDriveProvider provider;
        const Result result
            = RunAndWait(provider, CDriveProvider::Action::SafeRemoval, FakeRecord());
        QCOMPARE(result.code, code);
        QCOMPARE(result.systemText, text);
        // The step names what was attempted, even when it did not succeed.
        QCOMPARE(result.step, Result::Stopped);
    }

    void storageDescriptor_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("readable");
        // /dev/sdb1 has no vendor or model of its own; they are found in the folder of the disk
        // that contains it.
        QTest::newRow("a partition: its disk") << "/dev/sdb1" << true;
        QTest::newRow("the disk") << "/dev/sdb" << true;
        // The tree built below has no entry for this device.
        QTest::newRow("a loop device") << "/dev/loop7" << false;
        // This disk is present in the tree but has no device folder to read from.
        QTest::newRow("a disk without attributes") << "/dev/sdc" << false;
    }
    void storageDescriptor()
    {
        QFETCH(QString, device);
        QFETCH(bool, readable);
        // sysfs as the kernel lays it out: class/block links to the devices.
        QTemporaryDir sys;
        const QString disk = sys.filePath("devices/pci0/usb1/host6/block/sdb");
        QVERIFY(QDir().mkpath(disk + "/device") && QDir().mkpath(disk + "/sdb1"));
        QVERIFY(QDir().mkpath(sys.filePath("devices/pci0/ata1/block/sdc")));
        QVERIFY(QDir().mkpath(sys.filePath("class/block")));
        // Counts as written only when all bytes went in, so a short write fails the setup instead
        // of the check.
        const auto write = [](const QString &path, const QByteArray &data) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
        };
        // Padding and line end are there on purpose: the expected values further down have both
        // removed.
        QVERIFY(write(disk + "/device/vendor", "SanDisk \n"));
        QVERIFY(write(disk + "/device/model", "Cruzer Blade    \n"));
        // In sysfs the partition file exists for partitions only, which tells sdb1 from a whole
        // disk.
        QVERIFY(write(disk + "/sdb1/partition", "1\n"));
        // The target is relative to class/block, so the two steps up lead to the root of the
        // temporary tree wherever it lies.
        QVERIFY(QFile::link(
            "../../devices/pci0/usb1/host6/block/sdb", sys.filePath("class/block/sdb")));
        QVERIFY(QFile::link(
            "../../devices/pci0/usb1/host6/block/sdb/sdb1", sys.filePath("class/block/sdb1")));
        QVERIFY(QFile::link("../../devices/pci0/ata1/block/sdc", sys.filePath("class/block/sdc")));
        QString vendor;
        QString product;
        // The second argument replaces the sysfs root, so the disks of the machine running the
        // test play no part.
        QCOMPARE(CGioDriveProvider::ReadStorageDescriptor(device, sys.path(), &vendor, &product),
            readable);
        // When nothing can be read, both strings must stay empty.
        QCOMPARE(vendor, readable ? QStringLiteral("SanDisk") : QString());
        QCOMPARE(product, readable ? QStringLiteral("Cruzer Blade") : QString());
    }
};

// Written out instead of using QTEST_MAIN, because the namespace has to change before the
// application object exists. unshare affects the calling thread only; threads and child processes
// such as mount inherit the new namespace if they start later.
int main(int argc, char *argv[])
{
    // The mounts of this test stay in a mount namespace of its own (root
    // only; elsewhere the mounting tests skip). No other thread runs yet.
    if (::unshare(CLONE_NEWNS) == 0)
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    // No widgets are used, so the core application with its event loop is enough and no display is
    // needed.
    QCoreApplication app(argc, argv);
    tst_Drives test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_drives.moc"
