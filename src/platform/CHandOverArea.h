#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// The area through which a second start hands its folders to the running
// instance: 100 slots of 260 UTF-16 units (up to 259 units of path and a 0
// unit), then the number of valid slots as a 32-bit signed little-endian value
// at byte 52000. The layout is fixed; both sides treat the other's data as
// untrusted. It lives in a file of the runtime folder, guarded by the
// "KestruneMappingMutex" lock that callers take around every access.
class CHandOverArea
{
public:
    static constexpr int kSlotCount = 100;
    static constexpr int kSlotUnits = 260;
    static constexpr int kSlotBytes = kSlotUnits * 2;
    static constexpr int kCountOffset = kSlotCount * kSlotBytes;
    static constexpr int kSize = kCountOffset + 4;

    // Fills slots from first on in order and stores as count first plus the
    // number of slots written; the slots before first are left as they are.
    // A path that would not fit a slot, or arrives after the last slot, is
    // left out (a shortened path could name another folder) and added to
    // skipped.
    static int Encode(
        uchar *area, const QStringList &paths, QStringList *skipped = nullptr, int first = 0);
    // The valid slots: the count clamped to 0..100, each slot read up to its
    // first 0 unit and never past its own 260 units, nothing past size bytes.
    static QStringList Decode(const uchar *area, qsizetype size);
    static qint32 Count(const uchar *area);
    static void SetCount(uchar *area, qint32 count);

    CHandOverArea() = default;
    ~CHandOverArea() { Close(); }
    CHandOverArea(const CHandOverArea &) = delete;
    CHandOverArea &operator=(const CHandOverArea &) = delete;

    // Opens or creates the file (0600, never through a link, owned by the
    // user) and grows it to its full 52004 bytes; created tells that it was
    // new or short. Hold the mapping lock.
    bool Open(const QString &path, bool *created = nullptr);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    // False once the path no longer names the open file (removed or
    // replaced by a cleaner of the runtime folder).
    bool IsAt(const QString &path) const;
    // The whole area, read and written with pread and pwrite, never mapped:
    // a file cut short by someone else must not kill the process. Read
    // rejects a short file.
    bool Read(QByteArray *area) const;
    bool Write(const QByteArray &area) const;

private:
    int m_fd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};
