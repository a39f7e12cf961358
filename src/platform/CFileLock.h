#pragma once

#include <QString>

// An advisory whole-file lock (flock) on a file of the runtime folder. Locks
// belong to the open file, so two objects in one process exclude each other
// just as two processes do. The descriptor is close-on-exec: a child started
// by the program must never keep the lock alive after the program ends.
class CFileLock
{
public:
    CFileLock() = default;
    ~CFileLock() { Unlock(); }
    CFileLock(const CFileLock &) = delete;
    CFileLock &operator=(const CFileLock &) = delete;

    enum class Result { Locked, Busy, Failed };

    // Creates the file (0600, never through a link) and takes the lock;
    // Busy when another holder has it (only without wait).
    Result Lock(const QString &path, bool wait);
    // Tries every 50 ms until the lock is free or the time is up.
    Result LockWithin(const QString &path, int milliseconds);
    void Unlock();
    bool IsLocked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
