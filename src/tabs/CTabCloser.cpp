/*
 * Each command supplies a rule for the next index to close, asked again after every close because
 * indexes shift, until it gives -1.
 */
#include "CTabCloser.h"

namespace {
// Closes the tab at next() while it is valid and every close removes one.
void CloseWhile(const CTabCloser::Strip &strip, const std::function<int()> &next)
{
    for (int index = next(); index >= 0; index = next()) {
        const int before = strip.count();
        strip.close(index);
        if (strip.count() >= before)
            return;
    }
}
} // namespace

void CTabCloser::CloseRightOf(const Strip &strip)
{
    CloseWhile(strip, [&strip] {
        const int kept = strip.kept();
        // With five tabs and tab 1 kept, index 2 is closed three times; then 2 < 2 fails.
        return kept >= 0 && kept + 1 < strip.count() ? kept + 1 : -1;
    });
}

void CTabCloser::CloseLeftOf(const Strip &strip)
{
    CloseWhile(strip, [&strip] {
        const int kept = strip.kept();
        return kept > 0 ? kept - 1 : -1;
    });
}

void CTabCloser::CloseAll(const Strip &strip)
{
    CloseWhile(strip, [&strip] { return strip.count() - 1; });
}
