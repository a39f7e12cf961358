#pragma once

#include "CItemIdList.h"

#include <QString>
#include <memory>

// What the drive provider holds of the system's device objects; only the
// provider that made a record can read it.
struct CDriveHandles;

// One drive as the drive bars show it: a mount of the computer folder with
// what its device can do. A plain value: copies share the device objects, so
// an action keeps working on the drive it was asked for after a refill.
struct CDriveRecord
{
    // The mount path in segment form ("/" for the system root).
    QString mountPath;
    // The drive under the computer folder.
    CItemIdList item;
    // The computer folder's name of the drive (the button text).
    QString name;
    QString iconKey;
    // The block device ("/dev/sdb1"); empty when the mount has none.
    QString unixDevice;
    // From the block device's attributes; both empty when unreadable.
    QString vendor;
    QString product;
    // The mount sits on a drive object of the system (network mounts, loop
    // images and mounts made by hand have none).
    bool hasDrive = false;
    bool removable = false;
    bool canStop = false;
    bool canEject = false;
    bool canUnmount = false;
    std::shared_ptr<const CDriveHandles> handles;

    // The drive can be taken away safely from the bar: its drive is
    // removable and can be stopped or ejected, and it is no optical or floppy
    // device (those hold media, not the device, and get no removal button).
    bool IsSafeRemovalCandidate() const;
    // "sr0", "fd0" and the like, by the device's name.
    static bool IsOpticalOrFloppy(const QString &unixDevice);
};
