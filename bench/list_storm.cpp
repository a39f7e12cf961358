// A storm of 10,000 files created in the shown folder within a second: the
// longest stall of the UI thread, and when the list is complete and correct
// after the storm ends. Usage: list_storm [files] [existing]
#include "CStallMonitor.h"

#include "krview/list/CShellListCtrl.h"
#include "krview/list/CShellListModel.h"
#include "shellkit/core/CShellNamespace.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace {

// Compares the list with the expected names. Both counts have to agree before any name is looked
// up, so while files are still missing a poll costs next to nothing.
bool Matches(const CShellListCtrl &list, const QSet<QString> &names)
{
    const CShellListModel *model = list.Model();
    if (model->RowCount() != names.size() || model->MapSize() != names.size())
        return false;
    for (int row = 0; row < model->RowCount(); ++row) {
        if (!names.contains(model->At(row)->item.Name()))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int files = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int existing = argc > 2 ? std::max(0, atoi(argv[2])) : 100;

    QTemporaryDir dir;
    QSet<QString> names;
    // True only if the file opened and took all four bytes. The writer thread calls this too and
    // it holds dir by reference, so dir has to live until the join.
    auto create = [&dir](const QString &name) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::WriteOnly) && f.write("data") == 4;
    };
    for (int i = 0; i < existing; ++i) {
        const QString name = QStringLiteral("old%1").arg(i);
        create(name);
        names.insert(name);
    }
    CShellListCtrl list;
    list.resize(1000, 700);
    list.show();
    if (!list.NavigateTo(CShellNamespace::LocalItem(QFile::encodeName(dir.path()))))
        return 1;
    // Half a second of events lets the opening of the folder settle, so that its work is not
    // counted as a stall of the storm.
    QElapsedTimer warm;
    warm.start();
    while (warm.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    CStallMonitor monitor;
    monitor.Start();
    QElapsedTimer clock;
    clock.start();
    // Stays -1 while the writer runs, then holds the end time in ms on clock. It is atomic because
    // the writer sets it while the UI thread polls it.
    std::atomic<qint64> stormEnd{-1};
    // Spread over most of a second, as a copy of many small files would come.
    std::thread writer([&] {
        for (int i = 0; i < files; ++i) {
            create(QStringLiteral("new%1").arg(i));
            // Pauses after every 500 files: 10,000 files give 20 pauses, at least 300 ms of sleep
            // in total.
            if (i % 500 == 499)
                std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        stormEnd.store(clock.elapsed());
    });
    // The writer never touches names, so the UI thread can fill it meanwhile without a lock. By
    // default the set ends up with 100 + 10,000 = 10,100 names.
    for (int i = 0; i < files; ++i)
        names.insert(QStringLiteral("new%1").arg(i));
    double stormStall = 0;
    qint64 done = -1;
    // The 15 s count from the start of the storm, not from its end. The list is compared only once
    // the writer has finished, so a longer storm leaves done at -1.
    while (clock.elapsed() < 15000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        // Updated on each pass until the writer ends, then left as it is, while the monitor goes
        // on measuring for the overall figure.
        if (stormEnd.load() < 0)
            stormStall = monitor.LongestMs();
        else if (Matches(list, names)) {
            done = clock.elapsed();
            break;
        }
    }
    // Needed on the timeout path too: destroying a thread that is still joinable ends the program.
    // After it, stormEnd holds its final value.
    writer.join();
    monitor.Stop();
    std::printf("storm of %d files in %lld ms next to %d; longest stall during the storm %.1f ms, "
                "until complete %.1f ms\n",
        files, stormEnd.load(), existing, stormStall, monitor.LongestMs());
    if (done < 0) {
        std::printf("list incomplete after 15 s: %d rows of %lld\n", list.Model()->RowCount(),
            qint64(names.size()));
        return 1;
    }
    // Both times come from the same clock: a storm ending at 900 ms and a match at 2,100 ms print
    // 1,200.
    std::printf("complete and correct %lld ms after the storm ended (of which 1000 ms settle)\n",
        done - stormEnd.load());
    return 0;
}
