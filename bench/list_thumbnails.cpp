// Thumbnails of a folder of large photos: how long until the first screen
// shows every picture (without and then from the shared thumbnail cache),
// the longest stall of the UI thread while scrolling, and beside it a plain
// QImageReader loop over the same files on one thread.
// Usage: list_thumbnails [photos] [rounds] (the photos are made first,
// 4000 x 3000 JPEGs, in a temporary folder with its own thumbnail cache).
#include "CStallMonitor.h"

#include "krview/list/CShellListCtrl.h"
#include "krview/list/CShellListModel.h"
#include "krview/list/CShellListWorkers.h"
#include "krview/list/CThumbnailImageList.h"
#include "shellkit/core/CShellNamespace.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>

namespace {

// Opens the same folder of generated photos in two real list widgets, one after the other, so that
// the second can use the thumbnails the first left in the cache. Between them the plain decode
// loop runs over all files and over one screenful, as the yardstick. The second list is then
// scrolled by a timer while the stall monitor ticks on the same thread. All waiting goes through
// RunUntil, which turns the event loop by hand, and VisibleComplete decides when a screen is
// finished.
constexpr int kSize = 128;

// A photo-like picture: gradients and shapes, different for each seed.
QByteArray MakeJpeg(int seed)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 4000, 3000);
    // Steps of 47 degrees keep the hues of the seeds in use apart: seed 7 starts at 329 and ends
    // at (329 + 120) % 360 = 89.
    sky.setColorAt(0, QColor::fromHsv((seed * 47) % 360, 120, 250));
    sky.setColorAt(1, QColor::fromHsv((seed * 47 + 120) % 360, 200, 90));
    p.fillRect(image.rect(), sky);
    // Seeding from the argument makes a given seed draw the same picture on each run.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> x(0, 3800), y(0, 2800), r(40, 600), hue(0, 359);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        p.setBrush(QColor::fromHsv(hue(random), 180, 220, 180));
        p.drawEllipse(QPoint(x(random), y(random)), r(random), r(random));
    }
    // Fine grain over it, so the file is as costly to decode as a photo.
    QImage grain(256, 256, QImage::Format_RGB32);
    std::uniform_int_distribution<int> level(0, 255);
    for (int gy = 0; gy < grain.height(); ++gy) {
        auto *line = reinterpret_cast<QRgb *>(grain.scanLine(gy));
        for (int gx = 0; gx < grain.width(); ++gx)
            line[gx] = qRgb(level(random), level(random), level(random));
    }
    // At a quarter opacity the noise roughens the picture without hiding the shapes; the 256 px
    // tile repeats over the whole image.
    p.setOpacity(0.25);
    p.drawTiledPixmap(image.rect(), QPixmap::fromImage(grain));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpg", 85);
    return bytes;
}

// Asks the view for the rectangle of each row and keeps those that touch the viewport, so a partly
// shown item counts as visible. The walk covers the whole model, not just the screen.
QList<int> VisibleRows(const CShellListCtrl &list)
{
    QList<int> rows;
    const QAbstractItemView *view = list.ActiveView();
    const QRect viewport = view->viewport()->rect();
    for (int row = 0; row < list.Model()->RowCount(); ++row) {
        if (view->visualRect(list.Model()->index(row, 0)).intersects(viewport))
            rows.append(row);
    }
    return rows;
}

// An empty result counts as not complete: all_of is true for an empty range, so without the first
// test a wait would end before any row had appeared.
bool VisibleComplete(CShellListCtrl &list)
{
    const QList<int> rows = VisibleRows(list);
    const CThumbnailImageList &cache = list.Workers()->Thumbnails();
    return !rows.isEmpty() && std::all_of(rows.begin(), rows.end(), [&](int row) {
        return cache.HasThumbnail(list.Model()->At(row)->id);
    });
}

// Runs the event loop until done() or the limit; returns the elapsed ms.
double RunUntil(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer t;
    t.start();
    // The condition is tested before the first turn, so one that already holds returns nearly 0.
    // Reaching the limit is not marked: the result is then just a time of about limitMs.
    // processEvents returns when nothing is pending, so the condition is tested again at once.
    while (!done() && t.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    return double(t.nsecsElapsed()) / 1e6;
}

// The floor: each file decoded at thumbnail size, one after the other.
double DecodeLoop(const QStringList &files)
{
    QElapsedTimer t;
    t.start();
    for (const QString &file : files) {
        QImageReader reader(file);
        reader.setAutoTransform(true);
        // The size is asked for before decoding and the scaled size set before read(), so the
        // reader can shrink while it decodes. A 4000 x 3000 photo becomes 128 x 96.
        const QSize size = reader.size().scaled(kSize, kSize, Qt::KeepAspectRatio);
        reader.setScaledSize(size);
        if (reader.read().isNull())
            std::fprintf(stderr, "cannot decode %s\n", qPrintable(file));
    }
    return double(t.nsecsElapsed()) / 1e6;
}

// A refused navigation is reported as -1 ms with 0 visible items.
struct Opening
{
    double firstScreenMs;
    int visible;
};

// Layout, thumbnail size and icon mode are set before the clock starts, so the time covers only
// the navigation and the arrival of the pictures. The wait gives up after 30 seconds, and the
// visible rows are counted after it.
Opening Open(CShellListCtrl &list, const QString &folder)
{
    list.resize(1200, 800);
    list.SetLayout(CShellListCtrl::LayoutIcon);
    list.SetThumbnailSize(kSize);
    list.SetIconMode(CShellListCtrl::IconThumbnail);
    list.show();
    // A condition that never holds makes this a plain 200 ms of event handling, in which the empty
    // window can settle.
    RunUntil([] { return false; }, 200);
    QElapsedTimer t;
    t.start();
    if (!list.NavigateTo(CShellNamespace::LocalItem(QFile::encodeName(folder))))
        return {-1, 0};
    RunUntil([&] { return VisibleComplete(list); }, 30000);
    return {double(t.nsecsElapsed()) / 1e6, int(VisibleRows(list).size())};
}

} // namespace

int main(int argc, char **argv)
{
    // A platform chosen by the caller is kept. The variable is read when QApplication is
    // constructed, so it must be set before that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir cache;
    // Set before any list exists, so that the first opening finds an empty cache and the user's
    // own stays out of the measurement.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;

    QTemporaryDir dir;
    QElapsedTimer made;
    made.start();
    // A few distinct pictures, written under many names.
    QList<QByteArray> pictures;
    // At most eight pictures are drawn, as drawing is slow; the files take them in turn, so
    // photo0008 holds picture 0 again.
    for (int i = 0; i < std::min(count, 8); ++i)
        pictures.append(MakeJpeg(i));
    QStringList files;
    for (int i = 0; i < count; ++i) {
        files.append(dir.filePath(QStringLiteral("photo%1.jpg").arg(i, 4, 10, QLatin1Char('0'))));
        QFile f(files.last());
        if (!f.open(QIODevice::WriteOnly) || f.write(pictures[i % pictures.size()]) < 0)
            return 1;
    }
    std::printf("%d photos of 4000 x 3000 (%lld KiB each) made in %lld ms\n", count,
        qint64(pictures.first().size() / 1024), made.elapsed());

    Opening fresh;
    {
        // The inner scope destroys this list before the decode loops and the second opening begin.
        CShellListCtrl list;
        fresh = Open(list, dir.path());
    }
    const double floorAll = DecodeLoop(files);
    // Takes as many files as the first screen showed, so the two times cover equal numbers of
    // photos.
    const double floorScreen = DecodeLoop(files.mid(0, fresh.visible));
    Opening cached;
    {
        CShellListCtrl list;
        cached = Open(list, dir.path());
        std::printf("first screen (%d thumbnails of %d px): %.0f ms without the cache (goal 1500), "
                    "%.0f ms from the cache (goal 300)\n",
            fresh.visible, kSize, fresh.firstScreenMs, cached.firstScreenMs);
        std::printf("one-thread QImageReader loop: %.0f ms for those %d files, %.0f ms for all %d "
                    "(%.1f ms a photo)\n",
            floorScreen, fresh.visible, floorAll, count, floorAll / count);

        QScrollBar *bar = list.ActiveView()->verticalScrollBar();
        std::mt19937 random(42);
        std::uniform_int_distribution<int> jump(-3, 3);
        // Its ticks are delivered by the loop that RunUntil turns, so whatever holds up this
        // thread shows as a gap between two of them.
        CStallMonitor monitor;
        double worstStall = 0, worstArrival = 0;
        for (int round = 0; round < rounds; ++round) {
            // One second of scrolling: a step each frame, now and then a jump.
            monitor.Start();
            QTimer frames;
            frames.setInterval(16);
            int frame = 0;
            QObject::connect(&frames, &QTimer::timeout, [&] {
                // At 16 ms a frame, one second has about 60 steps, and each 20th is a jump of -3
                // to 3 pages. Passing the end wraps to the top, while a jump above the top is
                // clamped to 0.
                const int step
                    = ++frame % 20 == 0 ? bar->pageStep() * jump(random) : bar->singleStep() * 2;
                int value = bar->value() + step;
                if (value > bar->maximum())
                    value = 0;
                bar->setValue(std::clamp(value, 0, bar->maximum()));
            });
            frames.start();
            RunUntil([] { return false; }, 1000);
            frames.stop();
            // Read while the monitor keeps running: the value after the wait below covers both
            // phases, so it can only be equal or larger.
            const double scrollStall = monitor.LongestMs();
            // Scrolling has stopped, so the visible rows stay put while their thumbnails arrive.
            // The completeness test runs on this thread too, and its own time is part of the gaps
            // measured.
            const double arrival = RunUntil([&] { return VisibleComplete(list); }, 30000);
            monitor.Stop();
            std::printf("round %d: longest stall while scrolling %.1f ms, overall %.1f ms; "
                        "visible thumbnails complete %.0f ms after the scroll stopped\n",
                round, scrollStall, monitor.LongestMs(), arrival);
            worstStall = std::max(worstStall, monitor.LongestMs());
            worstArrival = std::max(worstArrival, arrival);
        }
        std::printf("worst: stall %.1f ms (goal 50), arrival after scrolling %.0f ms\n", worstStall,
            worstArrival);
    }
    return 0;
}
