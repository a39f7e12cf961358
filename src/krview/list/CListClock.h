#pragma once

#include <chrono>

// The clock the list's workers take due times from: the steady clock, or a
// fixed time that a test sets and moves by hand.
struct CListClock
{
    using duration = std::chrono::steady_clock::duration;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<CListClock>;
    static constexpr bool is_steady = true;

    static time_point now() noexcept;

    // Test seam: from now on the clock reads t (milliseconds) until cleared.
    static void SetFakeForTest(std::chrono::milliseconds t);
    static void ClearFakeForTest();
};
