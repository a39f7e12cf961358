#pragma once

#include <chrono>

// Where the folder tree's settle delay is measured: the steady clock, or a
// time a test sets and moves by hand (then it pokes the tree's workers).
struct CShellTreeClock
{
    using duration = std::chrono::steady_clock::duration;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<CShellTreeClock>;
    static constexpr bool is_steady = true;

    static time_point now() noexcept;

    // From now on the clock reads t until cleared.
    static void SetFakeForTest(std::chrono::milliseconds t);
    static void ClearFakeForTest();
};
