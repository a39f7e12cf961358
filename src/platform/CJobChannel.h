#pragma once

#include <QEvent>
#include <atomic>
#include <memory>
#include <mutex>

class QObject;

// The way back from background jobs to one receiver on the UI thread. Jobs
// share the channel and post their answers through it as events; the
// receiver closes it when it goes, so going never waits for a job and a
// late answer is dropped. Answers name what they are about by id, never by
// pointer.
class CJobChannel
{
public:
    static std::shared_ptr<CJobChannel> Open(QObject *receiver);

    explicit CJobChannel(QObject *receiver) : m_receiver(receiver) { }
    CJobChannel(const CJobChannel &) = delete;
    CJobChannel &operator=(const CJobChannel &) = delete;

    // After this no answer reaches the receiver; a post under way has ended.
    void Close();
    bool IsOpen() const { return m_open.load(std::memory_order_acquire); }
    // Any thread. Returns false, dropping the answer, once closed.
    bool Post(std::unique_ptr<QEvent> answer);

private:
    std::mutex m_mutex;
    QObject *m_receiver;
    std::atomic<bool> m_open{true};
};
