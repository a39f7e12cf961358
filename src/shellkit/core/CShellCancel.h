#pragma once

#include "platform/GLibPtr.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

typedef struct _GCancellable GCancellable;

// Cancels work of the namespace layer that may block (enumerating a remote
// folder). Shared between the thread doing the work and the owner, which
// cancels it from any thread; GIO calls take Gio() and return early.
class CShellCancel
{
public:
    CShellCancel();
    CShellCancel(const CShellCancel &) = delete;
    CShellCancel &operator=(const CShellCancel &) = delete;

    void Cancel();
    bool IsCancelled() const;
    GCancellable *Gio() const { return m_cancellable.get(); }
    // Sleeps until cancelled or the timeout; true when cancelled.
    bool WaitCancelled(std::chrono::milliseconds timeout) const;

private:
    GObjectPtr<GCancellable> m_cancellable;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_cancelled;
    bool m_done = false;
};
