/*
 * Picks drives for safe removal from flags stored in the record and the start of the device name:
 * /dev/sr0 becomes sr0 and is refused.
 */
#include "CDriveRecord.h"

bool CDriveRecord::IsSafeRemovalCandidate() const
{
    return hasDrive && removable && (canStop || canEject) && !IsOpticalOrFloppy(unixDevice);
}

bool CDriveRecord::IsOpticalOrFloppy(const QString &unixDevice)
{
    const QString name = unixDevice.section(QLatin1Char('/'), -1);
    return name.startsWith(QLatin1String("sr")) || name.startsWith(QLatin1String("scd"))
        || name.startsWith(QLatin1String("fd")) || name.startsWith(QLatin1String("cdrom"));
}
