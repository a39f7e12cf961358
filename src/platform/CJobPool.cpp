#include "CJobPool.h"

namespace {
std::atomic<quint64> g_nextJobId{1};
}

CJobPool::CJobPool(int maxThreads, std::chrono::milliseconds idleTimeout)
{
    m_pool.setMaxThreadCount(qMax(1, maxThreads));
    m_pool.setExpiryTimeout(int(idleTimeout.count()));
}

CJobPool::~CJobPool()
{
    m_pool.clear();
    m_pool.waitForDone();
}

CJobPool &CJobPool::Shared()
{
    // Never destroyed: its destructor would wait for a job stuck on a server.
    static CJobPool *const pool = new CJobPool(8);
    return *pool;
}

std::shared_ptr<CJob> CJobPool::Start(
    std::shared_ptr<CJobChannel> channel, CJob::Work work, int priority)
{
    auto job = std::make_shared<CJob>(g_nextJobId.fetch_add(1), std::move(channel));
    Run(
        // Whether a cancelled job may stop is the work's choice: one that
        // changes files (a rename) finishes what it began.
        [job, work = std::move(work)] { job->Answer(work(*job)); }, priority);
    return job;
}

void CJobPool::Run(std::function<void()> task, int priority)
{
    m_pool.start(std::move(task), priority);
}
