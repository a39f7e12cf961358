// One folder's size as the list measures it on hover: the walk alone, in a
// process of its own, so that the whole process can be timed beside du.
// Prints the byte count; the walk's own time goes to stderr.
#include "CFolderSizeWalk.h"

#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: folder_size DIR\n");
        return 2;
    }
    const std::atomic<bool> cancel{false};
    QElapsedTimer timer;
    timer.start();
    const std::optional<qint64> bytes
        = CFolderSizeWalk::Measure(QString::fromLocal8Bit(argv[1]), cancel);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!bytes)
        return 1;
    std::printf("%lld\n", static_cast<long long>(*bytes));
    std::fprintf(stderr, "folder_size: walk %.1f ms\n", ms);
    return 0;
}
