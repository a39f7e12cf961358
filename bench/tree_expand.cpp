// Expands a folder of many subfolders in the real folder tree (offscreen) and
// reports how long its children took to show and the UI thread's longest
// stall from the click until every background check of those children came
// back.
//   tree_expand [DIR] [COUNT]   DIR gets a folder "big" with COUNT (10,000)
//                               subfolders when it has none yet
// Exit code 1 when the children took longer than 300 ms or a stall was over
// 50 ms.
#include "CStallMonitor.h"
#include "shellkit/CShellTreeCtrl.h"
#include "shellkit/CShellTreeKey.h"
#include "shellkit/CShellTreeModel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

bool WaitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    const int count = argc > 2 ? std::atoi(argv[2]) : 10000;
    const QString big = QDir(base).filePath("big");
    if (!QDir(big).exists()) {
        QDir().mkpath(big);
        for (int i = 0; i < count; ++i)
            QDir(big).mkdir(QStringLiteral("folder-%1").arg(i));
        // Some of them have subfolders, so the checks find both answers.
        for (int i = 0; i < count; i += 10)
            QDir(big).mkdir(QStringLiteral("folder-%1/inner").arg(i));
    }

    CShellTreeCtrl tree;
    tree.resize(300, 800);
    tree.show();
    tree.InitializeTree(base);
    CShellTreeModel &model = *tree.TreeModel();
    const QString key = CShellTreeKey::KeyOfPath(QDir::cleanPath(big));
    if (!WaitFor([&] { return model.IdOfKey(key) != 0; }, 10000)) {
        std::fprintf(stderr, "the folder did not show\n");
        return 2;
    }
    const quint64 node = model.IdOfKey(key);
    const int listed = int(model.ChildrenOf(node).size());

    bool merged = false;
    QObject::connect(&tree, &CShellTreeCtrl::ChildrenMerged, &tree,
        [&](quint64 id) { merged = merged || id == node; });
    CStallMonitor stalls;
    stalls.Start();
    QElapsedTimer clock;
    clock.start();
    // As a click on the expand button does.
    tree.expand(model.IndexOf(node));
    WaitFor([&] { return merged; }, 10000);
    tree.repaint();
    const double shownMs = double(clock.nsecsElapsed()) / 1e6;
    const int children = int(model.ChildrenOf(node).size());
    // Then the checks of every child (expand buttons) and the visible icons.
    const CShellTreeCtrl::PokeMark mark = tree.PokeWorkersForTest();
    WaitFor([&] { return tree.WorkersPassedForTest(mark); }, 60000);
    QCoreApplication::processEvents();
    const double settledMs = double(clock.nsecsElapsed()) / 1e6;
    stalls.Stop();

    std::fprintf(stderr,
        "tree_expand: %d children (had %d) shown in %.1f ms; checks done after %.1f ms; longest "
        "UI stall %.1f ms\n",
        children, listed, shownMs, settledMs, stalls.LongestMs());
    const bool ok = children == count && shownMs <= 300 && stalls.LongestMs() <= 50;
    std::printf("%s\n", ok ? "ok" : "goal missed");
    return ok ? 0 : 1;
}
