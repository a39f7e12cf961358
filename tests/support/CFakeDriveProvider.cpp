/*
 * Stands in for the system's drives: tests build records here, hand them over as a list, and read
 * back what was asked. The list in m_next is returned at each ReadDrives, so SetDrives stores it
 * before it calls NotifyChanged. Actions change no drive; they are logged and answered with the
 * scripted result.
 */
#include "CFakeDriveProvider.h"

#include "shellkit/core/CShellNamespace.h"

namespace {
CDriveRecord Record(const QString &path, const QString &name)
{
    CDriveRecord record;
    record.mountPath = path;
    record.item = CItemIdList({CShellNamespace::ComputerSegment, path});
    record.name = name;
    record.iconKey = QStringLiteral("drive-harddisk");
    return record;
}

CDriveRecord OnDrive(const QString &path, const QString &device)
{
    // The name is the part after the last slash: "/media/STICK" gives "STICK", while a path ending
    // in a slash gives an empty name.
    CDriveRecord record = Record(path, path.section(u'/', -1));
    record.hasDrive = true;
    record.removable = true;
    record.canEject = true;
    record.canUnmount = true;
    record.unixDevice = device;
    return record;
}
} // namespace

CFakeDriveProvider::CFakeDriveProvider(const QList<CDriveRecord> &drives) : m_next(drives)
{
    // Runs in the body, when m_next is set and virtual calls already reach this class.
    RefillNow();
}

void CFakeDriveProvider::SetDrives(const QList<CDriveRecord> &drives)
{
    m_next = drives;
    NotifyChanged();
}

QList<CDriveRecord> CFakeDriveProvider::ReadDrives()
{
    ++m_reads;
    return m_next;
}

void CFakeDriveProvider::Run(
    Action action, const CDriveRecord &record, std::shared_ptr<IMountAsker>, Finished done)
{
    m_calls.append({action, record});
    // Queued, so done runs from the event loop after Run has returned. The result is copied now: a
    // later SetResult affects only later calls.
    QMetaObject::invokeMethod(
        this, [done, result = m_result] { done(result); }, Qt::QueuedConnection);
}

CDriveRecord CFakeDriveProvider::SystemRoot()
{
    return Record(QStringLiteral("/"), QStringLiteral("ファイルシステム"));
}

CDriveRecord CFakeDriveProvider::Stick(const QString &path, bool canStop)
{
    CDriveRecord record = OnDrive(path, QStringLiteral("/dev/sdb1"));
    record.canStop = canStop;
    record.iconKey = QStringLiteral("drive-removable-media|drive-harddisk");
    return record;
}

CDriveRecord CFakeDriveProvider::Optical(const QString &path)
{
    return OnDrive(path, QStringLiteral("/dev/sr0"));
}

CDriveRecord CFakeDriveProvider::Floppy(const QString &path)
{
    return OnDrive(path, QStringLiteral("/dev/fd0"));
}

CDriveRecord CFakeDriveProvider::Network(const QString &path)
{
    CDriveRecord record = Record(path, path.section(u'/', -1));
    record.canUnmount = true;
    return record;
}
