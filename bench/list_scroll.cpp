// Scrolling a details view of 100,000 items: the longest stall of the UI
// thread while scrolling, and how long after a scroll stops the visible rows
// have their icons and texts. Usage: list_scroll [items] [rounds]
#include "CStallMonitor.h"

#include "krview/list/CListDetailsView.h"
#include "krview/list/CShellListCtrl.h"
#include "krview/list/CShellListModel.h"
#include "shellkit/core/CShellNamespace.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>

namespace {

// Tells whether the rows now in the viewport have their icons and column texts. It stops at the
// first gap, so a poll from RunUntil ends early while rows are still filling in. An empty list
// counts as incomplete.
bool VisibleComplete(const CShellListCtrl &list)
{
    const CListDetailsView *view = list.DetailsView();
    const QModelIndex top = view->indexAt(QPoint(1, 1));
    if (!top.isValid())
        return false;
    // When the rows do not reach down to the bottom of the viewport, the probe hits nothing and
    // row() gives -1; the model's last row is then taken. With 10 short rows in a tall view, last
    // becomes 9.
    const int bottomRow = view->indexAt(QPoint(1, view->viewport()->height() - 2)).row();
    const int last = bottomRow < 0 ? list.Model()->RowCount() - 1 : bottomRow;
    for (int row = top.row(); row <= last; ++row) {
        const LISTITEMINFO *info = list.Model()->At(row);
        if (info->image < 0)
            return false;
        for (int column : list.HeaderColumns()) {
            // Column 0 is not checked. In the other columns an empty text means not arrived yet,
            // so a column that stays empty keeps the result false.
            if (column != 0 && list.Model()->Texts().Text(info->id, column).isEmpty())
                return false;
        }
    }
    return true;
}

// Runs the event loop until done() or the limit; returns the elapsed ms.
double RunUntil(const std::function<bool()> &done, int limitMs)
{
    // done() is tested before events are processed, so a condition that already holds gives about
    // 0 ms. A result at or above limitMs usually means the limit ran out. The loop spins without
    // sleeping, and one slow event handler can overrun both the 2 ms slice and the limit.
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication, which picks its platform plugin on construction. A value
    // already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi gives 0 for text that is no number, so such an argument ends up as 1.
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 10;

    QTemporaryDir dir;
    for (int i = 0; i < count; ++i) {
        QFile f(dir.filePath(QStringLiteral("file%1.txt").arg(i, 6, 10, QLatin1Char('0'))));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write("x");
    }

    CShellListCtrl list;
    list.resize(1200, 800);
    list.show();
    // The condition never holds, so this runs the full 200 ms and lets the events of showing the
    // empty list finish before the clock starts.
    RunUntil([] { return false; }, 200);
    QElapsedTimer t;
    t.start();
    if (!list.NavigateTo(CShellNamespace::LocalItem(QFile::encodeName(dir.path()))))
        return 1;
    std::printf("items %d, navigate %lld ms (enumerate, insert, sort)\n", list.Model()->RowCount(),
        t.elapsed());
    std::printf("first rows complete after %.0f ms\n",
        RunUntil([&] { return VisibleComplete(list); }, 10000));

    QScrollBar *bar = list.DetailsView()->verticalScrollBar();
    // The fixed seed repeats the same series of jumps in every run, so runs can be compared.
    std::mt19937 random(42);
    std::uniform_int_distribution<int> jump(-40, 40);
    CStallMonitor monitor;
    double worstStall = 0, worstArrival = 0;
    for (int round = 0; round < rounds; ++round) {
        // One second of scrolling: a step each frame, now and then a jump.
        monitor.Start();
        QTimer frames;
        frames.setInterval(16);
        int frame = 0;
        // Frames 20, 40, 60 and so on jump up to 40 pages either way; the others move three single
        // steps down. At 16 ms a frame, a second holds about 62 frames and so three jumps. The
        // clamp keeps the target within the bar's range.
        QObject::connect(&frames, &QTimer::timeout, [&] {
            const int step
                = ++frame % 20 == 0 ? bar->pageStep() * jump(random) : bar->singleStep() * 3;
            bar->setValue(std::clamp(bar->value() + step, 0, bar->maximum()));
        });
        frames.start();
        RunUntil([] { return false; }, 1000);
        frames.stop();
        // Read before the wait below, because the monitor keeps one running maximum: later stalls,
        // while the rows fill in, belong only to the overall figure.
        const double scrollStall = monitor.LongestMs();
        // Rows that never complete show up as about 10,000 ms here, not as an error.
        const double arrival = RunUntil([&] { return VisibleComplete(list); }, 10000);
        monitor.Stop();
        std::printf("round %d: longest stall while scrolling %.1f ms, overall %.1f ms; "
                    "visible rows complete %.0f ms after the scroll stopped\n",
            round, scrollStall, monitor.LongestMs(), arrival);
        worstStall = std::max(worstStall, monitor.LongestMs());
        worstArrival = std::max(worstArrival, arrival);
    }
    // The goals are only printed; missing them does not change the exit code.
    std::printf(
        "worst: stall %.1f ms (goal 50), arrival %.0f ms (goal 300)\n", worstStall, worstArrival);
    return 0;
}
