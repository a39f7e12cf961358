#pragma once

#include "shellkit/core/CDriveProvider.h"

// A drive provider whose drives a test sets and whose actions answer what the
// test scripts; it records every action asked of it.
class CFakeDriveProvider : public CDriveProvider
{
public:
    explicit CFakeDriveProvider(const QList<CDriveRecord> &drives = {});

    // The drives of the next refill; a change signal of the system follows.
    void SetDrives(const QList<CDriveRecord> &drives);

    struct Call
    {
        Action action;
        CDriveRecord record;
    };
    const QList<Call> &Calls() const { return m_calls; }
    void SetResult(const Result &result) { m_result = result; }
    int Reads() const { return m_reads; }

    void Run(Action action, const CDriveRecord &record, std::shared_ptr<IMountAsker> asker,
        Finished done) override;

    // Records of the kinds a computer shows.
    static CDriveRecord SystemRoot();
    // A USB stick mounted at path, on a drive that can stop or only eject.
    static CDriveRecord Stick(const QString &path, bool canStop = true);
    static CDriveRecord Optical(const QString &path);
    static CDriveRecord Floppy(const QString &path);
    // A network share: a mount without a drive.
    static CDriveRecord Network(const QString &path);

protected:
    QList<CDriveRecord> ReadDrives() override;

private:
    QList<CDriveRecord> m_next;
    QList<Call> m_calls;
    Result m_result;
    int m_reads = 0;
};
