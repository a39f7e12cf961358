/*
 * Joins a GCancellable with a flag and a condition variable, so that one Cancel() both stops GIO
 * calls and wakes threads sleeping in WaitCancelled().
 */
#include "CShellCancel.h"

#include <gio/gio.h>

CShellCancel::CShellCancel() : m_cancellable(g_cancellable_new())
{ }

void CShellCancel::Cancel()
{
    // GIO first: whoever wakes from the wait sees IsCancelled() already.
    g_cancellable_cancel(m_cancellable.get());
    {
        // Set under the lock, so a waiter cannot miss the change between its test and its sleep.
        std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_cancelled.notify_all();
}

bool CShellCancel::IsCancelled() const
{
    return g_cancellable_is_cancelled(m_cancellable.get());
}

bool CShellCancel::WaitCancelled(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_cancelled.wait_for(lock, timeout, [this] { return m_done; });
}
