#pragma once

#include "CJob.h"

#include <QThreadPool>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// A bounded set of threads for background jobs: never more than its cap at
// once, idle threads end by themselves. A pool owned by a control drops its
// queue and waits for what runs when it goes; the process-wide Shared pool is
// never waited for, so closing a window or the program never waits on a
// server (whoever must be waited for, like an undo, counts itself).
class CJobPool
{
public:
    explicit CJobPool(
        int maxThreads, std::chrono::milliseconds idleTimeout = std::chrono::milliseconds(2000));
    ~CJobPool();
    CJobPool(const CJobPool &) = delete;
    CJobPool &operator=(const CJobPool &) = delete;

    // One-off jobs of the whole process: enumerations, renames and checks
    // that may wait on a server, folder sizes, folder listings for completion.
    static CJobPool &Shared();

    // Queues a job; higher priorities run first. Keep the job to cancel it.
    std::shared_ptr<CJob> Start(
        std::shared_ptr<CJobChannel> channel, CJob::Work work, int priority = 0);
    // A task of an owner that reports by itself and waits for the pool (or
    // clears it) before it goes.
    void Run(std::function<void()> task, int priority = 0);
    // Drops the queued tasks, not the running ones.
    void Clear() { m_pool.clear(); }
    // False when jobs still run after msecs (-1: no limit). Tests wait for
    // the Shared pool this way to see what a late job posts.
    bool WaitForDone(int msecs = -1) { return m_pool.waitForDone(msecs); }

    // What Call gives for a call that does not answer.
    static constexpr std::nullopt_t NotAnswering = std::nullopt;

    // A call that may hang (a file-system call on a dead mount), on a pool
    // kept for such calls: the answer, or NotAnswering when the call takes
    // longer than the timeout or every thread is held by a call that has not
    // come back. A hung call keeps its thread until it returns; the caller
    // never waits beyond the timeout.
    template<typename T>
    std::optional<T> Call(std::function<T()> call, std::chrono::milliseconds timeout);

private:
    bool TryRun(std::function<void()> task) { return m_pool.tryStart(std::move(task)); }

    QThreadPool m_pool;
};

template<typename T>
std::optional<T> CJobPool::Call(std::function<T()> call, std::chrono::milliseconds timeout)
{
    struct Shared
    {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<T> answer;
    };
    // Outlives a caller that has given up.
    auto shared = std::make_shared<Shared>();
    const bool started = TryRun([shared, call = std::move(call)] {
        T answer = call();
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->answer = std::move(answer);
        shared->done.notify_all();
    });
    if (!started)
        return NotAnswering;
    std::unique_lock<std::mutex> lock(shared->mutex);
    shared->done.wait_for(lock, timeout, [&] { return shared->answer.has_value(); });
    return std::move(shared->answer);
}
