/*
 * Packs paths into a fixed block of bytes and moves that block as a whole to and from a file.
 * Encode and Decode touch memory only, while Open, Read and Write deal with the descriptor, so
 * adding paths means reading the area, changing the buffer and writing it back under one hold of
 * the caller's lock. Open notes the file's device and inode, by which IsAt tells whether the path
 * still leads to it.
 */
#include "CHandOverArea.h"

#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

qint32 CHandOverArea::Count(const uchar *area)
{
    return qFromLittleEndian<qint32>(area + kCountOffset);
}

void CHandOverArea::SetCount(uchar *area, qint32 count)
{
    qToLittleEndian<qint32>(count, area + kCountOffset);
}

int CHandOverArea::Encode(uchar *area, const QStringList &paths, QStringList *skipped, int first)
{
    int written = qBound(0, first, int(kSlotCount));
    for (const QString &path : paths) {
        // 259 units still fit, 260 would leave no room for the closing 0. A skipped path uses no
        // slot, so with first at 98 and three short paths, slots 98 and 99 are filled and the
        // third is skipped.
        if (written == kSlotCount || path.size() >= kSlotUnits) {
            if (skipped)
                skipped->append(path);
            continue;
        }
        uchar *slot = area + written * kSlotBytes;
        // Clearing the slot supplies the closing 0 and wipes the rest of a longer path that was
        // there.
        std::memset(slot, 0, kSlotBytes);
        for (qsizetype i = 0; i < path.size(); ++i)
            qToLittleEndian<quint16>(path.at(i).unicode(), slot + 2 * i);
        ++written;
    }
    SetCount(area, written);
    return written;
}

QStringList CHandOverArea::Decode(const uchar *area, qsizetype size)
{
    QStringList paths;
    if (size < kSize)
        return paths;
    // The stored count may hold anything: -5 is taken as 0 and 1000 as 100.
    const int count = qBound(0, Count(area), kSlotCount);
    for (int i = 0; i < count; ++i) {
        const uchar *slot = area + i * kSlotBytes;
        QString path;
        for (int unit = 0; unit < kSlotUnits; ++unit) {
            const char16_t c = qFromLittleEndian<quint16>(slot + 2 * unit);
            if (c == 0)
                break;
            path.append(QChar(c));
        }
        paths.append(path);
    }
    return paths;
}

bool CHandOverArea::Open(const QString &path, bool *created)
{
    Close();
    const int fd = ::open(
        QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    struct stat st;
    // Checked on the open descriptor rather than the path, so the answers are about the very file
    // that will be used.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    const bool fresh = ok && st.st_size < kSize;
    // Bytes added by growing are zero, so a new file has a count of 0 and decodes as empty.
    if (fresh)
        ok = ::ftruncate(fd, kSize) == 0;
    if (!ok) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    if (created)
        *created = fresh;
    return true;
}

void CHandOverArea::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool CHandOverArea::IsAt(const QString &path) const
{
    struct stat st;
    // lstat does not follow a link, so a link put in the file's place is noticed as well.
    return m_fd >= 0 && ::lstat(QFile::encodeName(path).constData(), &st) == 0
        && st.st_dev == m_device && st.st_ino == m_inode;
}

namespace {

// The whole area at offset 0, through interruptions and partial transfers.
template<typename Transfer>
bool transferAll(int fd, Transfer transfer)
{
    qsizetype done = 0;
    while (fd >= 0 && done < CHandOverArea::kSize) {
        const ssize_t n = transfer(done);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file gives 0 and ends the loop; the total then falls short and the transfer
        // counts as failed.
        if (n <= 0)
            break;
        done += n;
    }
    return done == CHandOverArea::kSize;
}

} // namespace

bool CHandOverArea::Read(QByteArray *area) const
{
    // The buffer keeps its full size even when the read fails, so only the result tells whether
    // its content counts.
    area->resize(kSize);
    return transferAll(m_fd,
        [&](qsizetype done) { return ::pread(m_fd, area->data() + done, kSize - done, done); });
}

bool CHandOverArea::Write(const QByteArray &area) const
{
    return area.size() == kSize && transferAll(m_fd, [&](qsizetype done) {
        return ::pwrite(m_fd, area.constData() + done, kSize - done, done);
    });
}
