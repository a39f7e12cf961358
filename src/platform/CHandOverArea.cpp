#include "CHandOverArea.h"

#include <QFile>
#include <QtEndian>

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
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

int CHandOverArea::Encode(uchar *area, const QStringList &paths, QStringList *skipped)
{
    int written = 0;
    for (const QString &path : paths) {
        if (written == kSlotCount || path.size() >= kSlotUnits) {
            if (skipped)
                skipped->append(path);
            continue;
        }
        uchar *slot = area + written * kSlotBytes;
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
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    const bool fresh = ok && st.st_size < kSize;
    if (fresh)
        ok = ::ftruncate(fd, kSize) == 0;
    void *data
        = ok ? ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    ::close(fd);
    if (data == MAP_FAILED)
        return false;
    m_data = static_cast<uchar *>(data);
    if (created)
        *created = fresh;
    return true;
}

void CHandOverArea::Close()
{
    if (m_data)
        ::munmap(m_data, kSize);
    m_data = nullptr;
}
