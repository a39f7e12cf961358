#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <optional>

// The size of a folder as the Size column shows it: the sum of the sizes of
// the regular files at and below it. Links are never followed and other
// mounts never entered, so a link loop, a link to a big outside file or a
// mount of /proc under the folder add nothing. The walk stops as soon as
// the cancel flag is set.
class CFolderSizeWalk
{
public:
    // none when cancelled or when path does not exist.
    static std::optional<qint64> Measure(const QString &path, const std::atomic<bool> &cancel);

    // Unit by powers of two (0 bytes, 1 KB, 2 MB, 3 GB, 4 TB) and the value in
    // that unit times 1000, truncated.
    struct Scaled
    {
        int unit = 0;
        qint64 valueTimes1000 = 0;
    };
    static Scaled Scale(qint64 bytes);
    static QString Format(const Scaled &size);

    // Test seam: called for every entry the walk looks at (on the walk's thread).
    static void SetEntryHookForTest(std::function<void()> hook);
};
