#pragma once

#include "CDriveRecord.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class IMountAsker;

// The drives of the computer folder for the drive bars: "/" and the
// user-visible mounts in the folder's order, with what each device can do,
// and the actions on them. One provider serves every bar of the process
// (Shared()); tests give the bars one of their own. UI thread only.
class CDriveProvider : public QObject
{
    Q_OBJECT
public:
    enum class Action { Unmount, Eject, SafeRemoval };
    struct Result
    {
        enum Code {
            Done,
            // The user cancelled a question, or the system already told the
            // user (FAILED_HANDLED): nothing more to say.
            Cancelled,
            Failed,
            // Nothing of the drive can do the action.
            NotSupported
        };
        Code code = Done;
        // What was done: stopped, ejected or unmounted (SafeRemoval tries
        // them in that order).
        enum Step { None, Stopped, Ejected, Unmounted };
        Step step = None;
        // The system's text of a failure.
        QString systemText;
        // After a failure: the mount is gone all the same.
        bool unmounted = false;
    };
    using Finished = std::function<void(const Result &)>;

    explicit CDriveProvider(QObject *parent = nullptr);

    // The process's provider over the system: made on first use, it lives
    // as long as the application object.
    static CDriveProvider &Shared();

    // The drives as of the last refill.
    const QList<CDriveRecord> &Drives() const { return m_drives; }

    // Runs the action on the record's device; done runs later from the main
    // loop, on the UI thread, holding the record's device objects until then.
    // Questions of the system (a password, "eject anyway?") go to asker.
    virtual void Run(Action action, const CDriveRecord &record, std::shared_ptr<IMountAsker> asker,
        Finished done)
        = 0;

    // A change of the system's drives: every call within one burst (a plug
    // event sends several) gives one refill.
    void NotifyChanged();
    bool IsRefillPending() const { return m_settle.isActive(); }

Q_SIGNALS:
    // After a refill; Drives() holds the new list.
    void DrivesChanged();

protected:
    // Reads the drives again.
    virtual QList<CDriveRecord> ReadDrives() = 0;
    // Refills now (at creation), without a signal.
    void RefillNow() { m_drives = ReadDrives(); }

private:
    QList<CDriveRecord> m_drives;
    QTimer m_settle;
};
