// Opens a folder in the real file list as the view does (offscreen), waits
// until it is complete and sorted by name, prints the item count.
//   list_folder DIR            the file list
//   list_folder --qfsm DIR     QFileSystemModel loading and sorting, for contrast
//   list_folder --refresh DIR  navigate, add 1,000 files and remove 1,000,
//                              then time a refresh against a fresh navigation
// Timings and peak memory go to stderr.
#include "krview/list/CShellListCtrl.h"
#include "krview/list/CShellListModel.h"
#include "shellkit/core/CShellNamespace.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemModel>
#include <QSet>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace {

long PeakKiB()
{
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

void Report(const char *what, qint64 ns, int count)
{
    std::fprintf(stderr, "%s: %.1f ms, %d items, peak %.1f MiB\n", what, double(ns) / 1e6, count,
        double(PeakKiB()) / 1024.0);
}

// As the view does: navigate, then apply the sort; a folder served by a
// worker is complete when its answer came.
int OpenList(CShellListCtrl &list, const CItemIdList &folder, bool phases = false)
{
    QElapsedTimer t;
    t.start();
    if (!list.NavigateTo(folder))
        return -1;
    const qint64 navigated = t.nsecsElapsed();
    const long navigatedPeak = PeakKiB();
    list.SortByColumn(list.SortColumn(), list.IsAscending());
    if (phases)
        std::fprintf(stderr, "  navigate %.1f ms (peak %.1f MiB), sort %.1f ms (peak %.1f MiB)\n",
            double(navigated) / 1e6, double(navigatedPeak) / 1024.0,
            double(t.nsecsElapsed() - navigated) / 1e6, double(PeakKiB()) / 1024.0);
    if (list.IsEnumerating()) {
        QEventLoop loop;
        QObject::connect(&list, &CShellListCtrl::EnumerationFinished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return list.Model()->RowCount();
}

int RunList(const QString &dir)
{
    const CItemIdList folder = CShellNamespace::LocalItem(QFile::encodeName(dir));
    CShellListCtrl list;
    list.resize(800, 600);
    list.show();
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    const int count = OpenList(list, folder, true);
    QCoreApplication::processEvents(); // the first paint of the filled list
    Report("list_folder", t.nsecsElapsed(), count);
    if (count < 0)
        return 1;
    std::printf("%d\n", count);
    return 0;
}

int RunFileSystemModel(const QString &dir)
{
    QFileSystemModel model;
    QElapsedTimer t;
    t.start();
    QEventLoop loop;
    QObject::connect(&model, &QFileSystemModel::directoryLoaded, &loop, &QEventLoop::quit);
    const QModelIndex root = model.setRootPath(dir);
    loop.exec();
    model.sort(0, Qt::AscendingOrder);
    const int count = model.rowCount(root);
    Report("qfilesystemmodel", t.nsecsElapsed(), count);
    std::printf("%d\n", count);
    return 0;
}

int RunRefresh(const QString &dir)
{
    const CItemIdList folder = CShellNamespace::LocalItem(QFile::encodeName(dir));
    CShellListCtrl list;
    if (OpenList(list, folder) < 0)
        return 1;
    // Remove 1,000 of the listed files, add 1,000 new ones; put them back
    // afterwards so the folder can be used again.
    QStringList removed;
    for (int row = 0; row < list.Model()->RowCount() && removed.size() < 1000; ++row) {
        const LISTITEMINFO *info = list.Model()->At(row);
        if (!info->item.IsFolder())
            removed.append(info->item.Name());
    }
    // Moved into a hidden folder, which the list does not show.
    const QString away = QDir(dir).filePath(QStringLiteral(".list_folder_away"));
    QDir(dir).mkdir(away);
    for (const QString &name : removed)
        QFile::rename(QDir(dir).filePath(name), QDir(away).filePath(name));
    QStringList added;
    for (int i = 0; i < 1000; ++i) {
        added.append(QDir(dir).filePath(QStringLiteral("list_folder_added_%1").arg(i)));
        QFile f(added.back());
        f.open(QIODevice::WriteOnly);
    }

    // What the update worker will report as gone, found off the clock: the
    // worker finds it on its own thread, the list only removes the ids.
    const QSet<QString> vanished(removed.begin(), removed.end());
    QList<int> gone;
    for (int row = 0; row < list.Model()->RowCount(); ++row) {
        const LISTITEMINFO *info = list.Model()->At(row);
        if (vanished.contains(info->item.Name()))
            gone.append(info->id);
    }
    QElapsedTimer t;
    t.start();
    list.RefreshItems({.reSort = true, .updateTexts = true});
    const qint64 merged = t.nsecsElapsed();
    list.DeleteItemsById(gone);
    std::fprintf(stderr, "  merge and re-sort %.1f ms, removal %.1f ms\n", double(merged) / 1e6,
        double(t.nsecsElapsed() - merged) / 1e6);
    Report("refresh (merge, re-sort, drop 1,000 ids)", t.nsecsElapsed(), list.Model()->RowCount());

    CShellListCtrl fresh;
    t.restart();
    const int count = OpenList(fresh, folder);
    Report("fresh navigation", t.nsecsElapsed(), count);

    for (const QString &path : added)
        QFile::remove(path);
    for (const QString &name : removed)
        QFile::rename(QDir(away).filePath(name), QDir(dir).filePath(name));
    QDir(dir).rmdir(away);
    std::printf("%d\n", count);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || (argv[1][0] == '-' && argc < 3)) {
        std::fprintf(stderr, "usage: list_folder [--qfsm|--refresh] DIR\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString mode = argv[1][0] == '-' ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString dir = QDir(QString::fromLocal8Bit(argv[argc - 1])).absolutePath();
    QApplication app(argc, argv);
    if (mode == QLatin1String("--qfsm"))
        return RunFileSystemModel(dir);
    if (mode == QLatin1String("--refresh"))
        return RunRefresh(dir);
    return RunList(dir);
}
