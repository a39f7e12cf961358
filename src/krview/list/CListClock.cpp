/*
 * Gives steady-clock time until a test sets a fake one, which then stands still between calls.
 */
#include "CListClock.h"

#include <atomic>

namespace {
std::atomic<bool> g_fake{false};
std::atomic<CListClock::rep> g_fakeTicks{0};
} // namespace

CListClock::time_point CListClock::now() noexcept
{
    if (g_fake.load())
        return time_point(duration(g_fakeTicks.load()));
    return time_point(std::chrono::steady_clock::now().time_since_epoch());
}

void CListClock::SetFakeForTest(std::chrono::milliseconds t)
{
    // Ticks go in before the flag, so a reader that sees the flag gets them.
    g_fakeTicks.store(std::chrono::duration_cast<duration>(t).count());
    g_fake.store(true);
}

void CListClock::ClearFakeForTest()
{
    g_fake.store(false);
}
