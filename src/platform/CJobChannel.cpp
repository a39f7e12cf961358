/*
 * Guards one receiver pointer with a mutex, so Close waits out a Post under way and later posts
 * find null.
 */
#include "CJobChannel.h"

#include <QCoreApplication>

std::shared_ptr<CJobChannel> CJobChannel::Open(QObject *receiver)
{
    return std::make_shared<CJobChannel>(receiver);
}

void CJobChannel::Close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_receiver = nullptr;
    m_open.store(false, std::memory_order_release);
}

bool CJobChannel::Post(std::unique_ptr<QEvent> answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_receiver)
        return false;
    // postEvent takes ownership of the event, hence release().
    QCoreApplication::postEvent(m_receiver, answer.release());
    return true;
}
