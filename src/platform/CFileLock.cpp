/*
 * Holds a lock through an open descriptor: m_fd is set only once flock succeeds, and unlocking
 * closes it but leaves the file in place.
 */
#include "CFileLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

CFileLock::Result CFileLock::Lock(const QString &path, bool wait)
{
    // Any lock already held is given up first, even if the new attempt then fails.
    Unlock();
    const int fd = ::open(
        QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Result::Failed;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return Result::Failed;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved because close() may overwrite errno.
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::Busy : Result::Failed;
    }
    m_fd = fd;
    return Result::Locked;
}

CFileLock::Result CFileLock::LockWithin(const QString &path, int milliseconds)
{
    for (int waited = 0;; waited += 50) {
        const Result result = Lock(path, false);
        // With 120 ms, tries come at about 0, 50, 100 and 150; zero or less gives one try.
        if (result != Result::Busy || waited >= milliseconds)
            return result;
        const struct timespec pause = {0, 50 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}

void CFileLock::Unlock()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}
