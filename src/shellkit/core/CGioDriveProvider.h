#pragma once

#include "CDriveProvider.h"
#include "CShellNamespace.h"

typedef struct _GMount GMount;

// The drive provider over GIO: the computer folder's drives (the unix mount
// table) joined with the volume monitor's mounts and drives (with GVfs and
// UDisks2 these can stop, eject and power off; without them the mounts of the
// table can only be unmounted). Change signals of both refill, coalesced.
class CGioDriveProvider : public CDriveProvider
{
    Q_OBJECT
public:
    explicit CGioDriveProvider(QObject *parent = nullptr);
    ~CGioDriveProvider() override;

    // Safe removal: stop (power off) when the drive can, else eject, else
    // unmount. Eject: the mount's eject, else the drive's.
    void Run(Action action, const CDriveRecord &record, std::shared_ptr<IMountAsker> asker,
        Finished done) override;

    // The record of a drive of the table and its mount of the volume monitor
    // (none: a mount the monitor does not list).
    static CDriveRecord MakeRecord(const CShellNamespace::Drive &drive, GMount *mount);
    // Vendor and model of the block device (a partition counts as its disk)
    // under sysRoot ("/sys"); false when neither can be read.
    static bool ReadStorageDescriptor(
        const QString &unixDevice, const QString &sysRoot, QString *vendor, QString *product);

protected:
    QList<CDriveRecord> ReadDrives() override;

private:
    void *m_volumeMonitor = nullptr;
    void *m_mountMonitor = nullptr;
};
