/*
 * Holds waiting requests in two maps kept in step under one mutex: by priority, which sets the
 * order they are taken in, and from id to priority. Priorities are keys, so each waiting request
 * needs its own.
 */
#include "CThumbnailQueue.h"

bool CThumbnailQueue::Push(Request request, qint64 priority)
{
    std::lock_guard lock(m_mutex);
    const auto waiting = m_priorityOf.find(request.id);
    const bool fresh = waiting == m_priorityOf.end();
    // A waiting id loses its old entry, so the new request replaces it.
    if (!fresh)
        m_byPriority.erase(*waiting);
    m_priorityOf.insert(request.id, priority);
    m_byPriority.insert_or_assign(priority, std::move(request));
    return fresh;
}

bool CThumbnailQueue::Raise(int id, qint64 priority)
{
    std::lock_guard lock(m_mutex);
    const auto waiting = m_priorityOf.find(id);
    if (waiting == m_priorityOf.end())
        return false;
    // Changing the key of the extracted node reorders the request without copying it.
    auto node = m_byPriority.extract(*waiting);
    node.key() = priority;
    m_byPriority.insert(std::move(node));
    *waiting = priority;
    return true;
}

std::optional<CThumbnailQueue::Request> CThumbnailQueue::Take()
{
    std::lock_guard lock(m_mutex);
    if (m_byPriority.empty())
        return std::nullopt;
    Request request = std::move(m_byPriority.begin()->second);
    m_byPriority.erase(m_byPriority.begin());
    // Once taken, the id counts as fresh when pushed again.
    m_priorityOf.remove(request.id);
    return request;
}

void CThumbnailQueue::Clear()
{
    std::lock_guard lock(m_mutex);
    m_byPriority.clear();
    m_priorityOf.clear();
}

qsizetype CThumbnailQueue::Size() const
{
    std::lock_guard lock(m_mutex);
    return m_priorityOf.size();
}
