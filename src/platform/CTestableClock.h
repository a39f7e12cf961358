#pragma once

#include <atomic>
#include <chrono>

// The steady clock, or a time a test sets and moves by hand. Workers take
// their due times from it, so tests of settle delays need no sleeps. Each
// Tag is a clock of its own, so faking one subsystem's time leaves the
// others alone.
template<typename Tag>
struct CTestableClock
{
    using duration = std::chrono::steady_clock::duration;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<CTestableClock>;
    static constexpr bool is_steady = true;

    static time_point now() noexcept
    {
        const rep fake = s_fakeTicks.load();
        if (fake >= 0)
            return time_point(duration(fake));
        return time_point(std::chrono::steady_clock::now().time_since_epoch());
    }

    // From now on the clock reads t until cleared.
    static void SetFakeForTest(std::chrono::milliseconds t)
    {
        s_fakeTicks.store(std::chrono::duration_cast<duration>(t).count());
    }
    static void ClearFakeForTest() { s_fakeTicks.store(-1); }

private:
    // One word, so a worker never reads a half-set fake time; -1: not faked.
    static inline std::atomic<rep> s_fakeTicks{-1};
};
