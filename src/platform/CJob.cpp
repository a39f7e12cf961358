/*
 * Passes a job's answer on; whether the channel is closed is left to Post.
 */
#include "CJob.h"

void CJob::Answer(std::unique_ptr<QEvent> answer) const
{
    if (answer && m_channel && !m_cancelled.load(std::memory_order_acquire))
        m_channel->Post(std::move(answer));
}
