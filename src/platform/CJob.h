#pragma once

#include "CJobChannel.h"

#include <QEvent>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>

// One background task with one answer, run by a CJobPool. The work holds
// copies only, polls IsCancelled where it can stop early, and returns its
// answer (an event, or none when it has nothing to say), which goes to the
// receiver of the job's channel unless the job was cancelled or the channel
// closed meanwhile.
class CJob
{
public:
    using Work = std::function<std::unique_ptr<QEvent>(const CJob &job)>;

    CJob(quint64 id, std::shared_ptr<CJobChannel> channel) : m_id(id), m_channel(std::move(channel))
    { }
    CJob(const CJob &) = delete;
    CJob &operator=(const CJob &) = delete;

    // Unique in the process, for answers that must say which job they end.
    quint64 Id() const { return m_id; }
    // Any thread, also after the receiver has gone.
    void Cancel() { m_cancelled.store(true, std::memory_order_release); }
    // Cancelled, or nobody is left to hear the answer.
    bool IsCancelled() const
    {
        return m_cancelled.load(std::memory_order_acquire) || (m_channel && !m_channel->IsOpen());
    }

    // On the job's thread, when the work is done.
    void Answer(std::unique_ptr<QEvent> answer) const;

private:
    const quint64 m_id;
    const std::shared_ptr<CJobChannel> m_channel;
    std::atomic<bool> m_cancelled{false};
};
