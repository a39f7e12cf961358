#include "CShellTreeClock.h"

#include <atomic>

namespace {
// One word, so a worker never reads a half-set fake time; -1: not faked.
std::atomic<CShellTreeClock::rep> g_fakeTicks{-1};
} // namespace

CShellTreeClock::time_point CShellTreeClock::now() noexcept
{
    const rep fake = g_fakeTicks.load();
    if (fake >= 0)
        return time_point(duration(fake));
    return time_point(std::chrono::steady_clock::now().time_since_epoch());
}

void CShellTreeClock::SetFakeForTest(std::chrono::milliseconds t)
{
    g_fakeTicks.store(std::chrono::duration_cast<duration>(t).count());
}

void CShellTreeClock::ClearFakeForTest()
{
    g_fakeTicks.store(-1);
}
