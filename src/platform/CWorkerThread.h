#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// One background worker of a control: a request queue behind a lock, a wake
// signal that cannot be lost (the predicate is checked under the same lock),
// and a thread that starts on demand and ends by itself after an idle time.
// Requests may carry a due time; the worker then sleeps until the earliest
// one instead of polling. The owner stops the worker in its destructor, so a
// worker never outlives its control. Results go back to the control by
// QCoreApplication::postEvent from the handler, naming items by id. Due
// times are read from ClockType, which tests may replace by a fake clock
// (then Poke after moving it, and wait for HasPassedSince).
template<typename Request, typename ClockType = std::chrono::steady_clock>
class CWorkerThread
{
public:
    using Clock = ClockType;
    // Runs on the worker thread for each request that is due.
    using Handler = std::function<void(Request &)>;

    explicit CWorkerThread(
        Handler handler, std::chrono::milliseconds idleTimeout = std::chrono::milliseconds(2000))
        : m_handler(std::move(handler)), m_idleTimeout(idleTimeout)
    { }
    ~CWorkerThread() { Stop(); }

    CWorkerThread(const CWorkerThread &) = delete;
    CWorkerThread &operator=(const CWorkerThread &) = delete;

    enum class Order { Back, Front };

    // Queues a request and makes sure a thread is there to take it.
    void Push(Request request, Order order = Order::Back, typename Clock::time_point due = {})
    {
        std::unique_lock lock(m_mutex);
        if (m_stopping)
            return;
        Entry entry{std::move(request), due};
        if (order == Order::Front)
            m_queue.push_front(std::move(entry));
        else
            m_queue.push_back(std::move(entry));
        StartLocked(lock);
        m_wake.notify_one();
    }

    // Drops every queued request (not the one being handled).
    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_queue.clear();
    }

    // Ends the thread after the request in hand; queued ones are dropped.
    void Stop()
    {
        std::thread thread;
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            m_queue.clear();
            thread = std::move(m_thread);
            m_wake.notify_all();
        }
        if (thread.joinable())
            thread.join();
    }

    // Makes a sleeping worker look at its due times again. Returns a mark
    // for HasPassedSince.
    std::uint64_t Poke()
    {
        std::lock_guard lock(m_mutex);
        m_poked = true;
        m_wake.notify_all();
        return m_passes;
    }

    // True once the worker, after the Poke that gave mark, has looked at its
    // queue, handled what was due and gone back to sleep, or has ended: a
    // test can then check that nothing (more) came of it.
    bool HasPassedSince(std::uint64_t mark) const
    {
        std::lock_guard lock(m_mutex);
        return m_passes > mark || !m_alive;
    }

    // For a handler that runs long: true once the owner asked it to stop.
    bool IsStopping() const
    {
        std::lock_guard lock(m_mutex);
        return m_stopping;
    }

    bool IsRunning() const
    {
        std::lock_guard lock(m_mutex);
        return m_alive;
    }

    std::size_t Pending() const
    {
        std::lock_guard lock(m_mutex);
        return m_queue.size();
    }

private:
    struct Entry
    {
        Request request;
        typename Clock::time_point due;
    };

    void StartLocked(std::unique_lock<std::mutex> &lock)
    {
        if (m_alive)
            return;
        // A thread that ended by itself is joined before a new one starts.
        if (m_thread.joinable()) {
            std::thread old = std::move(m_thread);
            lock.unlock();
            old.join();
            lock.lock();
            if (m_alive || m_stopping)
                return;
        }
        m_alive = true;
        m_thread = std::thread([this] { Run(); });
    }

    // The first request that is due, or none; sets next to the earliest
    // due time of the requests that are not.
    std::optional<Request> TakeDue(
        typename Clock::time_point now, std::optional<typename Clock::time_point> &next)
    {
        next.reset();
        for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
            if (it->due <= now) {
                std::optional<Request> request(std::move(it->request));
                m_queue.erase(it);
                return request;
            }
            if (!next || it->due < *next)
                next = it->due;
        }
        return std::nullopt;
    }

    void Run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            m_poked = false;
            std::optional<typename Clock::time_point> next;
            std::optional<Request> request = TakeDue(Clock::now(), next);
            if (request) {
                lock.unlock();
                m_handler(*request);
                request.reset();
                lock.lock();
                continue;
            }
            ++m_passes; // nothing due: the look is over
            if (next) {
                m_wake.wait_until(lock, *next);
                continue;
            }
            if (!m_wake.wait_for(lock, m_idleTimeout,
                    [this] { return m_stopping || m_poked || !m_queue.empty(); }))
                break; // idle: end; the next Push starts a new thread
        }
        m_alive = false;
    }

    Handler m_handler;
    const std::chrono::milliseconds m_idleTimeout;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Entry> m_queue;
    std::thread m_thread;
    bool m_alive = false;
    bool m_stopping = false;
    bool m_poked = false;
    std::uint64_t m_passes = 0; // looks that found nothing (more) due
};
