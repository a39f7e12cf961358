// Thumbnails: fitting into a cell, cache limits and rebuilds, extraction,
// the order of waiting extractions, and the list in thumbnail mode with rows
// scrolling out of view and back.
#include "krview/list/CShellListCtrl.h"
#include "krview/list/CShellListModel.h"
#include "krview/list/CShellListWorkers.h"
#include "krview/list/CThumbnailImageList.h"
#include "krview/list/CThumbnailQueue.h"
#include "shellkit/core/CShellNamespace.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <optional>

namespace {

// RGB32 has no alpha channel, so any transparency found in a fitted cell was put there by the
// fitting and not by the picture.
QImage Solid(int w, int h, const QColor &color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A JPEG of the picture whose EXIF orientation says "turn 90° clockwise".
QByteArray RotatedJpeg(const QImage &picture)
{
    // The picture is saved first and the orientation block spliced in afterwards, so the stored
    // pixels stay unturned and only the tag asks for the turn.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "jpg", 100);
    // The literal is split after \x22 because a hex escape takes every hex digit that follows:
    // joined up, the E of "Exif" would become part of the number.
    static const char exif[] = "\xff\xe1\x00\x22"
                               "Exif\0\0"
                               "II*\0\x08\0\0\0"
                               "\x01\0"
                               "\x12\x01\x03\0\x01\0\0\0\x06\0\0\0"
                               "\0\0\0\0";
    // Offset 2 is just past the two-byte start-of-image marker, where a JPEG's application
    // segments belong. The length comes from sizeof because the data contains zero bytes, and the
    // 1 taken off is the terminator the compiler adds.
    jpeg.insert(2, exif, sizeof exif - 1);
    return jpeg;
}

// Returns false when the file can't be opened or fewer bytes were taken than given. An existing
// file is replaced, since WriteOnly truncates.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Writes p00.png, p01.png and so on; padding to two digits keeps name order equal to number order
// up to 100 files. They are red because ShowsPicture looks for red, and twice as wide as high, so
// a 64-pixel cell has 16 clear rows above and below.
void MakePictures(const QTemporaryDir &dir, int count)
{
    for (int i = 0; i < count; ++i)
        QVERIFY(Solid(200, 100, Qt::red)
                    .save(dir.filePath(QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0')))));
}

// A shown list in 64-pixel thumbnails on the folder.
void OpenThumbnails(CShellListCtrl &list, const QTemporaryDir &dir)
{
    // The small window matters: with 60 pictures most rows must lie outside the viewport, or the
    // scrolling tests would have nothing to scroll away.
    list.resize(300, 220);
    list.SetLayout(CShellListCtrl::LayoutIcon);
    list.SetThumbnailSize(64);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QVERIFY(list.NavigateTo(CShellNamespace::LocalItem(QFile::encodeName(dir.path()))));
    list.SetIconMode(CShellListCtrl::IconThumbnail);
}

// Asks the model as a view would, through the decoration role. A row without a pixmap gives a null
// image.
QImage Shown(const CShellListCtrl &list, int row)
{
    return list.Model()
        ->data(list.Model()->index(row, 0), Qt::DecorationRole)
        .value<QPixmap>()
        .toImage();
}

// Tells a finished thumbnail from a placeholder by the middle pixel. A 200x100 picture fills y 16
// to 47 of the 64-pixel cell, so (32, 32) is inside it and clear of the frame. The null check
// comes first because a null image has no pixel to read.
bool ShowsPicture(const CShellListCtrl &list, int row)
{
    const QImage image = Shown(list, row);
    return !image.isNull() && image.pixelColor(32, 32) == QColor(Qt::red);
}

// A row counts as visible even when only part of it is inside the viewport. The result holds for
// the current scroll position and window size, so take it again after either changes.
QList<int> VisibleRows(const CShellListCtrl &list)
{
    QList<int> rows;
    const QRect viewport = list.ActiveView()->viewport()->rect();
    for (int row = 0; row < list.Model()->RowCount(); ++row) {
        if (list.ActiveView()->visualRect(list.Model()->index(row, 0)).intersects(viewport))
            rows.append(row);
    }
    return rows;
}

} // namespace

// Qt Test runs the slots in the order declared here. A slot ending in _data isn't a test itself:
// it fills the table for the slot of the same name, which then runs once per row.
class tst_Thumbnails : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fit_data();
    void fit();
    void cacheLimit_data();
    void cacheLimit();
    void rebuildForgetsRequests();
    void overflowAsksVisibleAgain();
    void extract();
    void corruptKeepsPlaceholder();
    void sharedCache();
    void listInThumbnailMode();
    void queueOrder_data();
    void queueOrder();
    void shownAgainRunsNext();
};

void tst_Thumbnails::fit_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("placed");
    // Scaled by 64/1000 to 64x32, then centred: (64 - 32) / 2 = 16 pixels from the top.
    QTest::newRow("wide") << QSize(1000, 500) << QRect(0, 16, 64, 32);
    // Smaller pictures are centred but not enlarged: (64 - 20) / 2 = 22.
    QTest::newRow("small, unscaled") << QSize(20, 20) << QRect(22, 22, 20, 20);
    QTest::newRow("tall") << QSize(500, 1000) << QRect(16, 0, 32, 64);
    QTest::newRow("exact") << QSize(64, 64) << QRect(0, 0, 64, 64);
    // True scaling would make the width 0.064 pixels. It is held at 1 so that the picture doesn't
    // vanish, and (64 - 1) / 2 rounds down to 31.
    QTest::newRow("needle") << QSize(1, 1000) << QRect(31, 0, 1, 64);
}

void tst_Thumbnails::fit()
{
    QFETCH(QSize, picture);
    QFETCH(QRect, placed);
    // White inside the photo stays opaque white; only the letterbox is clear.
    const QImage cell = CThumbnailImageList::Fit(
        Solid(picture.width(), picture.height(), Qt::white), 64, 64, true, Qt::black);
    QCOMPARE(cell.size(), QSize(64, 64));
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const QColor c = cell.pixelColor(x, y);
            if (!placed.contains(x, y)) {
                QVERIFY2(c.alpha() == 0, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                continue;
            }
            QCOMPARE(c.alpha(), 255);
            // QRect's right() and bottom() are the last pixels inside the rectangle, so the frame
            // lies on the picture's outermost pixels and not around it. In the needle case left
            // and right are the same column, so the whole picture is frame.
            const bool edge = x == placed.left() || x == placed.right() || y == placed.top()
                || y == placed.bottom();
            QCOMPARE(c.rgb(), edge ? QColor(Qt::black).rgb() : QColor(Qt::white).rgb());
        }
    }
}

void tst_Thumbnails::cacheLimit_data()
{
    // Bigger cells get a smaller limit. The rows pin the limit at these sizes only: it falls from
    // 1000 to 500 somewhere between 64 and 96, and a change of that boundary would not show here.
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("limit");
    QTest::newRow("16") << 16 << 1000;
    QTest::newRow("64") << 64 << 1000;
    QTest::newRow("96") << 96 << 500;
    QTest::newRow("256") << 256 << 500;
    QTest::newRow("512") << 512 << 100;
    QTest::newRow("1024") << 1024 << 50;
    QTest::newRow("2048") << 2048 << 20;
}

void tst_Thumbnails::cacheLimit()
{
    QFETCH(int, size);
    QFETCH(int, limit);
    QCOMPARE(CThumbnailImageList::CacheLimit(size, size), limit);
}

void tst_Thumbnails::rebuildForgetsRequests()
{
    CThumbnailImageList list;
    list.SetCellSize(64, 64);
    // MarkRequested sets the mark and returns whether it was set already, so the first call gives
    // false and the second true. A caller can use that to request each id once.
    QVERIFY(!list.MarkRequested(7));
    QVERIFY(list.MarkRequested(7));
    QCOMPARE(list.AddThumbnail(7, Solid(10, 10, Qt::red)), 0);
    QCOMPARE(list.AddThumbnail(7, Solid(10, 10, Qt::blue)), 0); // cached per id
    list.Rebuild();
    QCOMPARE(list.Count(), 0);
    // Asked for again after a rebuild, not left blank.
    QVERIFY(!list.MarkRequested(7));
    QCOMPARE(list.AddThumbnail(7, Solid(10, 10, Qt::blue)), 0);
    // A 10x10 picture sits at 27 to 36 in the cell, so (30, 30) is inside its frame. Blue shows
    // that the red picture from before the rebuild is gone, although the new one has the same
    // index 0.
    QCOMPARE(list.Image(0).toImage().pixelColor(30, 30), QColor(Qt::blue));
}

void tst_Thumbnails::overflowAsksVisibleAgain()
{
    QTemporaryDir dir;
    MakePictures(dir, 60);
    CShellListCtrl list;
    OpenThumbnails(list, dir);
    CThumbnailImageList &cache = list.Workers()->Thumbnails();
    (void)list.grab();
    const QList<int> shown = VisibleRows(list);
    QVERIFY(!shown.isEmpty());
    for (int row : shown)
        QTRY_VERIFY_WITH_TIMEOUT(ShowsPicture(list, row), 5000);

    // Fill the cache past its limit; the next result rebuilds it.
    const int limit = CThumbnailImageList::CacheLimit(64, 64);
    // Runs up to and including the limit, which leaves limit + 1 entries: 1001 for 64-pixel cells.
    // The filler ids must not belong to rows of the list, because the cache keeps one picture per
    // id and a row would then show blue.
    for (int i = cache.Count(); i <= limit; ++i)
        QVERIFY(cache.AddThumbnail(100000 + i, Solid(8, 8, Qt::blue)) >= 0);
    // The taller window brings in rows that have no thumbnail yet. Painting them queues
    // extractions, and it is one of those results that meets the overfull cache.
    list.resize(300, 400);
    (void)list.grab();
    QTRY_VERIFY(cache.Count() < limit);

    // Rows shown before the rebuild are asked for again, not left blank.
    for (int row : shown)
        QTRY_VERIFY_WITH_TIMEOUT(ShowsPicture(list, row), 5000);
}

void tst_Thumbnails::corruptKeepsPlaceholder()
{
    QTemporaryDir dir;
    MakePictures(dir, 1);
    QVERIFY(WriteFile(dir.filePath("bad.png"), "\x89PNG\r\n\x1a\nnot really"));
    CShellListCtrl list;
    OpenThumbnails(list, dir);
    list.SortByColumn(0, true);
    QCOMPARE(list.Model()->RowCount(), 2);
    (void)list.grab();
    // The row is looked up by name, so the test doesn't depend on the sort direction. With two
    // rows the good picture is at 1 - bad.
    const int bad = list.Model()->At(0)->item.Name() == QLatin1String("bad.png") ? 0 : 1;
    QTRY_VERIFY_WITH_TIMEOUT(ShowsPicture(list, 1 - bad), 5000);
    // The placeholder must be there before it is copied, or the last comparison could match one
    // null image with another.
    QTRY_VERIFY(!Shown(list, bad).isNull());
    const QImage placeholder = Shown(list, bad);
    // Every extraction has ended and reported: the bad file gave nothing.
    QVERIFY(list.Workers()->WaitForThumbnails(5000));
    // Results reach the list as posted events. Without this the comparison could run before the
    // bad file's result was handled, and pass for no reason.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(Shown(list, bad), placeholder);
}

void tst_Thumbnails::extract()
{
    QTemporaryDir dir;
    QVERIFY(Solid(300, 200, Qt::green).save(dir.filePath("p.png")));
    QVERIFY(Solid(300, 200, Qt::green).save(dir.filePath("p.jpg")));
    QVERIFY(Solid(20, 30, Qt::green).save(dir.filePath("small.png")));
    QFile corrupt(dir.filePath("bad.png"));
    QVERIFY(corrupt.open(QIODevice::WriteOnly));
    corrupt.write("\x89PNG\r\n\x1a\nnot really");
    corrupt.close();
    for (const char *name : {"p.png", "p.jpg"}) {
        const QImage image = CThumbnailImageList::Extract(dir.filePath(name), 128, 128);
        QCOMPARE(image.width(), 128);
        // 300x200 scaled to a width of 128 gives a height of 85.3; one pixel either way is allowed
        // for rounding.
        QVERIFY(qAbs(image.height() - 85) <= 1);
    }
    QCOMPARE(
        CThumbnailImageList::Extract(dir.filePath("small.png"), 128, 128).size(), QSize(20, 30));

    // Stored red left, blue right; shown turned: red on top, blue below.
    QImage halves = Solid(300, 200, Qt::blue);
    halves.fill(Qt::blue);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 150; ++x)
            halves.setPixelColor(x, y, Qt::red);
    QVERIFY(WriteFile(dir.filePath("turned.jpg"), RotatedJpeg(halves)));
    const QImage turned = CThumbnailImageList::Extract(dir.filePath("turned.jpg"), 128, 128);
    QVERIFY(qAbs(turned.width() - 85) <= 1);
    QCOMPARE(turned.height(), 128);
    // The turned picture is about 85x128, so x 42 is its middle, y 20 is in the upper half and y
    // 108 in the lower. Limits are used instead of exact colours because JPEG is lossy.
    QVERIFY(turned.pixelColor(42, 20).red() > 200 && turned.pixelColor(42, 20).blue() < 60);
    QVERIFY(turned.pixelColor(42, 108).blue() > 200 && turned.pixelColor(42, 108).red() < 60);
    QVERIFY(CThumbnailImageList::Extract(dir.filePath("bad.png"), 128, 128).isNull());
}

void tst_Thumbnails::sharedCache()
{
    QTemporaryDir cache, dir;
    const QByteArray before = qgetenv("XDG_CACHE_HOME");
    // A guard, because a failing check returns from the test early and later tests must not
    // inherit the changed variable. It is declared after the directories, so the variable is
    // restored before they are removed.
    const auto restore = qScopeGuard([&] { qputenv("XDG_CACHE_HOME", before); });
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    const QString picture = dir.filePath("p.png");
    QVERIFY(Solid(300, 200, Qt::green).save(picture));
    QCOMPARE(CThumbnailImageList::Extract(picture, 64, 64).pixelColor(10, 10), QColor(Qt::green));
    // The entry's name is the MD5 of this URI, so the URI must match byte for byte: the path with
    // links resolved, then percent-encoded.
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(picture).canonicalFilePath()).toEncoded();
    const QString entry = cache.path() + QStringLiteral("/thumbnails/normal/")
        + QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex())
        + QStringLiteral(".png");
    const QImage written(entry);
    QCOMPARE(written.text("Thumb::URI"), QString::fromUtf8(uri));
    QCOMPARE(written.text("Thumb::MTime"),
        QString::number(QFileInfo(picture).lastModified().toSecsSinceEpoch()));
    // The request was for 64 pixels, yet the entry is 128 wide: the shared copy is made at the
    // size of its "normal" folder and scaled down for the caller.
    QCOMPARE(written.size(), QSize(128, 85));

    // An entry that names the file as it is now is used as it stands...
    QImage blue = Solid(128, 85, Qt::blue);
    blue.setText("Thumb::URI", QString::fromUtf8(uri));
    blue.setText("Thumb::MTime", written.text("Thumb::MTime"));
    QVERIFY(blue.save(entry));
    QCOMPARE(CThumbnailImageList::Extract(picture, 64, 64).pixelColor(10, 10), QColor(Qt::blue));
    // ...and one for an older version of the file is made again.
    QVERIFY(Solid(300, 200, Qt::red).save(picture));
    QFile f(picture);
    // ReadWrite keeps the content, where WriteOnly would empty the picture. The time is moved 60
    // seconds on because entries record whole seconds, and a rewrite within the same second would
    // look unchanged.
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(
        f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    f.close();
    QCOMPARE(CThumbnailImageList::Extract(picture, 64, 64).pixelColor(10, 10), QColor(Qt::red));

    // The cache's own pictures are shown but not cached themselves.
    const int entries = int(QDir(QFileInfo(entry).path()).entryList(QDir::Files).size());
    QVERIFY(!CThumbnailImageList::Extract(entry, 64, 64).isNull());
    QCOMPARE(int(QDir(QFileInfo(entry).path()).entryList(QDir::Files).size()), entries);
}

void tst_Thumbnails::listInThumbnailMode()
{
    QTemporaryDir dir;
    MakePictures(dir, 60);
    CShellListCtrl list;
    OpenThumbnails(list, dir);
    CThumbnailImageList &cache = list.Workers()->Thumbnails();

    // Asked for while at the top, answered after scrolling away: the rows
    // lose their image and their request.
    (void)list.grab();
    const int first = list.Model()->At(0)->id;
    // No events are processed between the grab and the scroll, so the request is still open when
    // the row leaves the view.
    QVERIFY(cache.IsRequested(first));
    list.ActiveView()->scrollToBottom();
    QTRY_VERIFY(!cache.IsRequested(first));
    // An image of -1 means that the row has no picture, not even a placeholder.
    QCOMPARE(list.Model()->At(0)->image, -1);

    // Back at the top, they are asked for again and get their pictures.
    list.ActiveView()->scrollToTop();
    (void)list.grab();
    QVERIFY(cache.IsRequested(first));
    QTRY_VERIFY_WITH_TIMEOUT(ShowsPicture(list, 0), 5000);
}

void tst_Thumbnails::queueOrder_data()
{
    // Letters push a request for that item, "+X" raises X; the answer is the
    // order the items are taken in.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("taken");
    // Each step gets the next higher priority and the highest is taken first. In "A B C +A" the
    // letters get 1, 2 and 3, then A rises to 4, so the order is A, C, B.
    QTest::newRow("newest first") << "A B C"
                                  << "CBA";
    QTest::newRow("re-request A") << "A B C +A"
                                  << "ACB";
    QTest::newRow("re-request B") << "A B C +B"
                                  << "BCA";
    QTest::newRow("raised twice") << "A B C +A +B"
                                  << "BAC";
    QTest::newRow("pushed again: once") << "A B C A"
                                        << "ACB";
    QTest::newRow("raise of none") << "A B +Z"
                                   << "BA";
}

void tst_Thumbnails::queueOrder()
{
    QFETCH(QString, steps);
    QFETCH(QString, taken);
    CThumbnailQueue queue;
    qint64 priority = 0;
    QString fresh;
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        // The id is the code of the step's last letter, so "A" and "+A" both mean item 65.
        const int id = step.back().unicode();
        if (step.startsWith(QLatin1Char('+'))) {
            // Raise reports whether the item was waiting; "+Z" names one that was never pushed and
            // must not add it.
            QCOMPARE(queue.Raise(id, ++priority), step != QLatin1String("+Z"));
        } else if (queue.Push({id, step, 64, 64}, ++priority)) {
            // Push returns true for a new item only, so "A B C A" leaves "ABC" here and a queue of
            // 3.
            fresh += step;
        }
    }
    // An item pushed again waits once: it is decoded once.
    QCOMPARE(queue.Size(), fresh.size());
    QString order;
    // Take returns an empty optional once nothing is left, which ends the loop.
    while (const std::optional<CThumbnailQueue::Request> r = queue.Take()) {
        QCOMPARE(r->id, int(r->path.back().unicode()));
        order += r->path;
    }
    QCOMPARE(order, taken);
    QCOMPARE(queue.Size(), 0);
}

void tst_Thumbnails::shownAgainRunsNext()
{
    QTemporaryDir dir;
    MakePictures(dir, 60);
    // Extraction threads wait for a permit each before taking a request.
    QSemaphore permits;
    std::atomic<bool> held{true};
    // Set before the list exists, so no extraction starts without it. The order of the
    // declarations matters at the end too: the threads are released first, then the list goes,
    // then the hook, and last the semaphore and flag the hook refers to.
    CShellListWorkers::SetThumbnailHookForTest([&] {
        if (held.load())
            permits.acquire();
    });
    auto unhook = qScopeGuard([] { CShellListWorkers::SetThumbnailHookForTest({}); });
    CShellListCtrl list;
    auto release = qScopeGuard([&] {
        // The flag is cleared before the permits are given. The other way round, a freed thread
        // could come back, still read true and block again.
        held.store(false);
        permits.release(CShellListWorkers::ThumbnailExtractions);
    });
    OpenThumbnails(list, dir);
    CThumbnailImageList &cache = list.Workers()->Thumbnails();
    const CShellListModel &model = *list.Model();
    auto placeholdersShown = [&](const QList<int> &rows) {
        return std::all_of(
            rows.begin(), rows.end(), [&](int row) { return model.At(row)->image >= 0; });
    };

    // The top rows get placeholders and queue their extractions, then the
    // bottom rows queue theirs, newer and so ahead of them.
    (void)list.grab();
    const QList<int> top = VisibleRows(list);
    QVERIFY(!top.isEmpty());
    QTRY_VERIFY(placeholdersShown(top));
    list.ActiveView()->scrollToBottom();
    (void)list.grab();
    const QList<int> bottom = VisibleRows(list);
    QVERIFY(!bottom.isEmpty() && !bottom.contains(top.front()));
    QTRY_VERIFY(placeholdersShown(bottom));

    // Back at the top: the first extraction let through is a top row's.
    list.ActiveView()->scrollToTop();
    (void)list.grab();
    // One permit lets one request through. It is picked only after the permit is obtained, so the
    // priorities that count are those after scrolling back.
    permits.release();
    auto shownTop = [&] {
        int n = 0;
        for (int row : top)
            n += cache.HasThumbnail(model.At(row)->id) ? 1 : 0;
        return n;
    };
    QTRY_COMPARE_WITH_TIMEOUT(shownTop(), 1, 5000);
    for (int row : bottom)
        QVERIFY(!cache.HasThumbnail(model.At(row)->id));

    // The rest follow once the threads run freely.
    held.store(false);
    permits.release(CShellListWorkers::ThumbnailExtractions);
    for (int row : top)
        QTRY_VERIFY_WITH_TIMEOUT(ShowsPicture(list, row), 5000);
}

QTEST_MAIN(tst_Thumbnails)
#include "tst_thumbnails.moc"
