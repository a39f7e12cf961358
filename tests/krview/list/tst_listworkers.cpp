// The file list's background workers: the worker template under stress,
// delayed revalidation, stale and misplaced text results, icons and
// overlays, worker errors, folder sizes and stopping during a walk.
#include "support/CMessageRecorder.h"
#include "support/CWorkerPasses.h"

#include "krview/list/CFolderSizeWalk.h"
#include "krview/list/CListClock.h"
#include "krview/list/CShellListCtrl.h"
#include "krview/list/CShellListModel.h"
#include "krview/list/CShellListWorkers.h"
#include "platform/CWorkerThread.h"
#include "shellkit/core/CShellChangeEvent.h"
#include "shellkit/core/CShellFolder.h"
#include "shellkit/core/CShellNamespace.h"

#include <QAbstractItemView>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <random>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

namespace {

// A namespace of folders under "/:workers": each folder's files, texts that
// name the folder, item and column they were made for, and counted
// validations. Texts can be slowed down or made to fail.
struct Script
{
    // The folder's methods run on the list's workers as well as on the test's thread, so the maps
    // and failOn are read under this lock. The delay is atomic because it is read without it.
    static inline QMutex mutex;
    static inline QMap<QString, QStringList> folders; // folder name -> file names
    static inline QMap<QString, int> validations; // file name -> calls
    static inline std::atomic<int> textDelayMs{0};
    static inline QString failOn;

    static int Validations(const QString &name)
    {
        QMutexLocker lock(&mutex);
        // A name that was never checked gives 0 and is not added to the map.
        return validations.value(name);
    }
};

const QString kSegment = QStringLiteral("/:workers");
constexpr quint32 kFile = SFGAO_CANCOPY | SFGAO_HASPROPSHEET | SFGAO_CANRENAME;

// Serves two levels told apart by the length of the id: one segment is the top, which lists the
// folder names, and two segments are a folder, which lists its files. Everything comes from
// Script, so a test steers the workers by changing that.
class CScriptFolder : public CShellFolder
{
public:
    using CShellFolder::CShellFolder;

    bool EnumObjects(quint32, QList<CShellItem> *items, CShellError *) override
    {
        QMutexLocker lock(&Script::mutex);
        items->clear();
        // At the top the entries are the map's keys; in folder "A" they are the names stored under
        // "A", from "a1" to "a6".
        const bool top = m_id.Count() == 1;
        for (const QString &name :
            top ? Script::folders.keys() : Script::folders.value(m_id.Last()))
            items->append(Make(name, top));
        return true;
    }
    QString GetDisplayNameOf(const CShellItem &item, quint32) const override { return item.Name(); }
    quint32 GetAttributesOf(const CShellItem &item, quint32 request) const override
    {
        // Without the validate flag the attributes kept in the item answer, with no lock and no
        // count.
        if (!(request & SFGAO_VALIDATE))
            return item.Attributes() & request;
        QMutexLocker lock(&Script::mutex);
        if (m_id.Count() == 1)
            return Script::folders.contains(item.Name()) ? (SFGAO_FOLDER | kFile) & request : 0;
        // Only checks of files are counted. The tests read these counts to see how often the list
        // has looked at an item again; a file no longer in the script answers 0.
        ++Script::validations[item.Name()];
        return Script::folders.value(m_id.Last()).contains(item.Name()) ? kFile & request : 0;
    }
    QString GetDetailsOf(const CShellItem *item, int column) const override
    {
        // No item means the column itself is asked for, which the base class answers.
        if (!item)
            return CShellFolder::GetDetailsOf(nullptr, column);
        // Sleeps before taking the lock, so a slow text does not hold up other threads that need
        // the script.
        if (Script::textDelayMs.load() > 0)
            QThread::msleep(Script::textDelayMs.load());
        {
            QMutexLocker lock(&Script::mutex);
            // The exception leaves through the worker that asked for the text. The lock is
            // released on the way out, so the other items can still be served.
            if (item->Name() == Script::failOn)
                throw std::runtime_error("detail failed");
        }
        // File "a1" of folder "A" gives "A:a1:2" for column 2. A text that ends up in the wrong
        // list, row or column can thus be recognised by itself.
        return QStringLiteral("%1:%2:%3").arg(m_id.Last(), item->Name()).arg(column);
    }

    static CShellItem Make(const QString &name, bool folder)
    {
        CShellItem item(name);
        item.SetSnapshot(
            folder ? (SFGAO_FOLDER | kFile) : kFile, folder ? 040755 : 0100644, 10, 0, 0, 0, 0, 0);
        return item;
    }
};

CItemIdList Folder(const QString &name)
{
    return CItemIdList(QStringList{kSegment, name});
}

// Polls the condition while running the event loop of the calling thread, without which no
// worker's answer would be delivered. The condition is tried before the time is looked at, so one
// that already holds succeeds at once.
bool WaitFor(const std::function<bool()> &condition, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // A short rest, so that the loop does not keep a processor busy that the workers need.
        QThread::msleep(1);
    }
    return true;
}

// Texts of the cells the header shows, row by row.
QString Cell(const CShellListCtrl &list, int row, int modelColumn)
{
    return list.Model()->data(list.Model()->index(row, modelColumn), Qt::DisplayRole).toString();
}

// Rows follow the sort order, so tests look an item up by name; a name not in the list gives -1.
int RowOf(const CShellListCtrl &list, const QString &name)
{
    for (int row = 0; row < list.Model()->RowCount(); ++row) {
        if (list.Model()->At(row)->item.Name() == name)
            return row;
    }
    return -1;
}

void Touch(const QString &path, qint64 size = 0)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Sets the length without writing data, so even the 64 MB file is made quickly.
    QVERIFY(f.resize(size));
}

// Visible cells whose detail text is in: every shown column but the name.
bool TextsIn(const CShellListCtrl &list)
{
    const QAbstractItemView *view = list.ActiveView();
    // Counts the visible rows, so that a list that has no rows yet, or none on screen, does not
    // pass for one whose texts have all come.
    int seen = 0;
    for (int row = 0; row < list.Model()->RowCount(); ++row) {
        const QRect r = view->visualRect(list.Model()->index(row, 0));
        // Rows out of sight are skipped, since it is painting that asks for texts and these may
        // never get any.
        if (!r.isValid() || !r.intersects(view->viewport()->rect()))
            continue;
        for (int modelColumn : list.HeaderColumns()) {
            // Column 0 is the name, which does not come from the text worker.
            if (modelColumn != 0 && Cell(list, row, modelColumn).isEmpty())
                return false;
        }
        ++seen;
    }
    return seen > 0;
}

// Shows the list on folder and paints it once, which asks for its texts.
bool ShowAt(CShellListCtrl &list, const CItemIdList &folder)
{
    list.resize(700, 400);
    list.show();
    // The window has to be exposed before the navigation so that the grab that follows paints real
    // rows.
    if (!QTest::qWaitForWindowExposed(&list) || !list.NavigateTo(folder))
        return false;
    (void)list.grab();
    return true;
}

} // namespace

// The tests drive real workers and wait for their effect in the model. Script, the fake clock and
// the hooks belong to the whole process, so init sets a known state before every test and data
// row, and cleanup takes it all out again even when a test has failed.
class tst_ListWorkers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void workerStress();
    void delayedRevalidation();
    void staleTextsAfterNavigation();
    void hiddenColumnTakesNoText();
    void iconsAndOverlays();
    void workerErrorShowsBox_data();
    void workerErrorShowsBox();
    void sizeFormats_data();
    void sizeFormats();
    void folderSize();
    void destroyDuringWalk();
};

void tst_ListWorkers::init()
{
    QMutexLocker lock(&Script::mutex);
    Script::folders = {
        {"A", {"a1", "a2", "a3", "a4", "a5", "a6"}}, {"B", {"b1", "b2", "b3", "b4", "b5", "b6"}}};
    Script::validations.clear();
    Script::textDelayMs = 0;
    Script::failOn.clear();
    // init still holds the mutex here, and a QMutex cannot be taken twice by one thread, so the
    // provider must not be called before init returns.
    CShellFolder::SetProvider(kSegment, [](const CItemIdList &id) -> std::unique_ptr<CShellFolder> {
        QMutexLocker lock(&Script::mutex);
        // Accepts the top and the folders named in the script; any other id gets no folder.
        if (id.Count() == 1 || (id.Count() == 2 && Script::folders.contains(id.Last())))
            return std::make_unique<CScriptFolder>(id);
        return nullptr;
    });
}

void tst_ListWorkers::cleanup()
{
    // An empty function removes the provider or hook. The hooks capture locals of their test by
    // reference, so they must not stay behind.
    CShellFolder::SetProvider(kSegment, {});
    CListClock::ClearFakeForTest();
    CFolderSizeWalk::SetEntryHookForTest({});
    CShellListWorkers::SetIconDispatchHookForTest({});
}

void tst_ListWorkers::workerStress()
{
    // A short idle time and producers that pause around it: the worker keeps
    // deciding to end just as requests come in.
    constexpr int kPerProducer = 300;
    constexpr int kProducers = 3;
    // One counter for each of the 900 values. Atomics cannot be moved, so the vector gets its full
    // size at once.
    std::vector<std::atomic<int>> handled(kPerProducer * kProducers);
    // Goes up and down again around each call of the handler, so anything but 0 after the
    // destructor would mean that a call is still running.
    std::atomic<int> inHandler{0};
    {
        CWorkerThread<int> worker(
            [&](int &v) {
                ++inHandler;
                ++handled[size_t(v)];
                --inHandler;
            },
            20ms);
        std::vector<std::thread> producers;
        for (int p = 0; p < kProducers; ++p) {
            producers.emplace_back([&worker, p] {
                // A fixed seed for each producer makes the pauses the same in every run, though
                // the threads still interleave freely.
                std::mt19937 random(p + 1);
                // Pauses of 15 to 25 ms lie on both sides of the worker's 20 ms idle time, so some
                // requests come just before it ends, some just after.
                std::uniform_int_distribution<int> pause(15, 25);
                for (int i = 0; i < kPerProducer; ++i) {
                    // Every value is pushed once: producer 2 at i = 5 sends 2 * 300 + 5 = 605.
                    // Taking turns between the back and the front exercises both ways into the
                    // queue.
                    worker.Push(p * kPerProducer + i,
                        i % 2 ? CWorkerThread<int>::Order::Back : CWorkerThread<int>::Order::Front);
                    if (i % 10 == 0)
                        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
                }
            });
        }
        // The producers use the worker, so they have to end before its block does.
        for (std::thread &t : producers)
            t.join();
        // Every request must have been handled at least once before the worker goes; a lost one
        // would leave its counter at 0 and let the wait run out.
        QVERIFY(WaitFor([&] {
            for (const auto &h : handled) {
                if (h.load() == 0)
                    return false;
            }
            return true;
        }));
        worker.Push(0); // one more, possibly in hand while the worker goes
    }
    // Destruction joined: nothing runs any more.
    QCOMPARE(inHandler.load(), 0);
    // Value 0 is left out because it was pushed twice. Each other value must show exactly 1, which
    // rules out loss as well as double handling.
    for (size_t i = 1; i < handled.size(); ++i)
        QVERIFY2(handled[i].load() == 1, qPrintable(QString::number(i)));
    // The second push may or may not have been taken before the destructor stopped the worker, so
    // both 1 and 2 are right.
    QVERIFY(handled[0].load() >= 1 && handled[0].load() <= 2);
}

void tst_ListWorkers::delayedRevalidation()
{
    using std::chrono::milliseconds;
    const milliseconds start(1'000'000);
    // Set before the list exists, so that all its times come from the fake clock.
    CListClock::SetFakeForTest(start);
    CShellListCtrl list;
    QVERIFY(list.NavigateTo(Folder("A")));
    const int row = RowOf(list, "a3");
    const int id = list.Model()->At(row)->id;
    // Stands in for a text made earlier. The folder itself would give "A:a3:2", so "old" can be
    // told from one made anew.
    list.SetItemTextById(id, 2, QStringLiteral("old"));
    // Image and request flag are set as if the icon had come already, to see that the change
    // resets both.
    list.SetItemImageById(id, 5, 0);
    list.Model()->At(row)->imageRequested = true;

    CShellChangeEvent change(
        CShellListCtrl::ChangeNotifyEvent(), SHCNE_UPDATEITEM, Folder("A").Child("a3"));
    // Sent, not posted, so the list has dealt with the event when the call returns.
    QCoreApplication::sendEvent(&list, &change);
    // At once: the image is asked for again, the texts stay.
    QCOMPARE(list.Model()->At(row)->image, -1);
    QVERIFY(!list.Model()->At(row)->imageRequested);

    // The time is counted from start, not from the previous call. Settling then lets the passes
    // that have become due run to their end.
    auto advance = [&](milliseconds by) {
        CListClock::SetFakeForTest(start + by);
        return CWorkerPasses::Settle(list);
    };
    QVERIFY(advance(999ms));
    QCOMPARE(Script::Validations("a3"), 0);
    // The burst has settled: one re-read, which checks every item (texts kept).
    QVERIFY(advance(2999ms));
    // One check for every file, although the change named only "a3".
    QTRY_COMPARE(Script::Validations("a3"), 1);
    QCOMPARE(Script::Validations("a1"), 1);
    QVERIFY(CWorkerPasses::Settle(list));
    QCOMPARE(list.Model()->Texts().Text(list.Model()->At(row)->id, 2), QStringLiteral("old"));
    // Three seconds after the change: checked once more and texts reset, and
    // not again and again.
    QVERIFY(advance(3000ms));
    QTRY_COMPARE(list.Model()->Texts().Text(list.Model()->At(row)->id, 2), QString());
    // Settles once more with the clock unmoved, so a check that kept repeating itself would push
    // the counts up.
    QVERIFY(CWorkerPasses::Settle(list));
    // Two checks for "a3", from the re-read and from its own delayed pass; "a1" was part of the
    // re-read only.
    QCOMPARE(Script::Validations("a3"), 2);
    QCOMPARE(Script::Validations("a1"), 1);
    QCOMPARE(list.Model()->RowOfId(id), row);
}

void tst_ListWorkers::staleTextsAfterNavigation()
{
    // Slow enough that texts for "A" are still being made when the list goes on to "B".
    Script::textDelayMs = 5;
    CShellListCtrl list;
    QVERIFY(ShowAt(list, Folder("A")));
    // Answers are matched by id. When every record of "B" has a higher id than any of "A", a late
    // answer finds no record to land on.
    int lastIdOfA = 0;
    for (int row = 0; row < list.Model()->RowCount(); ++row)
        lastIdOfA = qMax(lastIdOfA, list.Model()->At(row)->id);
    QVERIFY(list.NavigateTo(Folder("B")));
    (void)list.grab();
    QVERIFY(WaitFor([&] { return TextsIn(list); }));
    QVERIFY(CWorkerPasses::Settle(list));
    for (int row = 0; row < list.Model()->RowCount(); ++row) {
        QVERIFY(list.Model()->At(row)->id > lastIdOfA);
        // Goes over all the model's columns, also those not shown, since a stray text could hide
        // there.
        for (int modelColumn = 0; modelColumn < list.ColumnModel().Count(); ++modelColumn) {
            const QString text = Cell(list, row, modelColumn);
            QVERIFY2(!text.startsWith(QLatin1String("A:")), qPrintable(text));
        }
    }
}

void tst_ListWorkers::hiddenColumnTakesNoText()
{
    Script::textDelayMs = 10;
    CShellListCtrl list;
    QVERIFY(ShowAt(list, Folder("A")));
    // Texts are being made; the type column goes and the ones after it move.
    const int typeColumn = list.ColumnModel().ModelColumnOf(2);
    // The flag alone does not change the header; ApplyColumnVisibility carries it over.
    list.ColumnModel().At(typeColumn).visible = 0;
    list.ApplyColumnVisibility();
    QVERIFY(!list.HeaderColumns().contains(typeColumn));
    QVERIFY(WaitFor([&] { return TextsIn(list); }));
    QVERIFY(CWorkerPasses::Settle(list));
    for (int row = 0; row < list.Model()->RowCount(); ++row) {
        const LISTITEMINFO *info = list.Model()->At(row);
        for (int modelColumn = 1; modelColumn < list.ColumnModel().Count(); ++modelColumn) {
            // Read from the text store itself, as a text kept for a hidden column would not show
            // in the view.
            const QString text = list.Model()->Texts().Text(info->id, modelColumn);
            if (modelColumn == typeColumn) {
                QVERIFY2(text.isEmpty(), qPrintable(text));
                continue;
            }
            // A model column and the folder's column can have different numbers, and texts end in
            // the folder's. A text put one place off after the move would end in the wrong number.
            const int column = list.ColumnModel().At(modelColumn).column;
            QVERIFY2(text.isEmpty() || text.endsWith(QStringLiteral(":%1").arg(column)),
                qPrintable(text));
        }
    }
    // Shown again, the column asks for its texts again.
    list.ColumnModel().At(typeColumn).visible = 1;
    list.ApplyColumnVisibility();
    (void)list.grab();
    QVERIFY(WaitFor([&] { return TextsIn(list); }));
    QCOMPARE(Cell(list, RowOf(list, "a1"), typeColumn), QStringLiteral("A:a1:2"));
}

void tst_ListWorkers::iconsAndOverlays()
{
    QTemporaryDir dir;
    Touch(dir.filePath("plain.txt"));
    Touch(dir.filePath("fixed.txt"));
    // No write permission for anyone, which is what the read-only overlay stands for.
    QVERIFY(QFile::setPermissions(dir.filePath("fixed.txt"), QFile::ReadOwner | QFile::ReadGroup));
    QVERIFY(QFile::link(dir.filePath("plain.txt"), dir.filePath("link")));
    CShellListCtrl list;
    QVERIFY(ShowAt(list, CShellNamespace::LocalItem(QFile::encodeName(dir.path()))));
    const QList<std::pair<QString, int>> expected
        = {{"plain.txt", 0}, {"fixed.txt", CShellListWorkers::OverlayReadOnly},
            {"link", CShellListWorkers::OverlayLink}};
    for (const auto &[name, overlay] : expected) {
        const int row = RowOf(list, name);
        QVERIFY(row >= 0);
        // Icon and overlay come from a worker, so both are polled; the pixmap is asked for only
        // when the image is there.
        QTRY_VERIFY(list.Model()->At(row)->image >= 0);
        QTRY_COMPARE(list.Model()->At(row)->overlay, overlay);
        const QVariant icon = list.Model()->data(list.Model()->index(row, 0), Qt::DecorationRole);
        QVERIFY(!icon.value<QPixmap>().isNull());
    }
}

void tst_ListWorkers::workerErrorShowsBox_data()
{
    QTest::addColumn<QString>("worker");
    QTest::newRow("text") << "CShellListCtrl::TextThread";
    QTest::newRow("icon") << "CShellListCtrl::IconThread";
}

void tst_ListWorkers::workerErrorShowsBox()
{
    QFETCH(QString, worker);
    // The worker's name is both what the message must say and the choice of where to make it fail.
    const bool icon = worker.endsWith(QLatin1String("IconThread"));
    CMessageRecorder recorder;
    // Declared before the list so that it outlives the workers using it. The exchange lets just
    // one dispatch throw, even if several come at the same time.
    std::atomic<bool> failed = false;
    if (icon) {
        CShellListWorkers::SetIconDispatchHookForTest([&failed] {
            if (!failed.exchange(true))
                throw std::runtime_error("icon");
        });
    } else {
        Script::failOn = QStringLiteral("a2");
    }
    CShellListCtrl list;
    QVERIFY(ShowAt(list, Folder("A")));
    QTRY_VERIFY(recorder.Texts().contains(worker));
    // The worker goes on with the other items.
    if (icon) {
        const auto withIcons = [&] {
            int n = 0;
            for (int row = 0; row < list.Model()->RowCount(); ++row)
                n += list.Model()->At(row)->image >= 0 ? 1 : 0;
            return n;
        };
        // The dispatch that threw may have cost one item its icon, so five of the six are enough.
        QTRY_VERIFY(withIcons() >= list.Model()->RowCount() - 1);
    } else {
        // "a5" gets its text although "a2" threw, so the exception did not end the worker's run.
        QVERIFY(WaitFor([&] { return !Cell(list, RowOf(list, "a5"), 1).isEmpty(); }));
    }
}

void tst_ListWorkers::sizeFormats_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // The number is set right-aligned in six characters, as in "     0" and "  1.00". Plain byte
    // counts are followed by " Bytes " with a blank at the end, the larger units by " KB" and so
    // on without one.
    QTest::newRow("0") << qint64(0) << QStringLiteral("     0 Bytes ");
    QTest::newRow("1023") << qint64(1023) << QStringLiteral("  1023 Bytes ");
    QTest::newRow("1024") << qint64(1024) << QStringLiteral("  1.00 KB");
    // 1572864 is 1.5 * 1048576. The units go up in steps of 1024, as 1023 still shows as bytes and
    // 1024 as "1.00 KB".
    QTest::newRow("1.5 MB") << qint64(1572864) << QStringLiteral("  1.50 MB");
    // Shifted as a 64-bit value; an int would overflow at 2^40 in the next row.
    QTest::newRow("2^30") << (qint64(1) << 30) << QStringLiteral("  1.00 GB");
    QTest::newRow("3*2^40") << 3 * (qint64(1) << 40) << QStringLiteral("  3.00 TB");
}

void tst_ListWorkers::sizeFormats()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(CFolderSizeWalk::Format(CFolderSizeWalk::Scale(bytes)), text);
}

void tst_ListWorkers::folderSize()
{
    QTemporaryDir dir, outside;
    QDir root(dir.path());
    QVERIFY(root.mkpath("tree/sub"));
    QVERIFY(root.mkdir("empty"));
    // 1048576 + 524288 = 1572864 bytes in two levels, which is the "1.50 MB" expected below.
    Touch(dir.filePath("tree/one.bin"), 1048576);
    Touch(dir.filePath("tree/sub/two.bin"), 524288);
    // Neither a loop nor a link to something big outside adds anything.
    QVERIFY(QFile::link(dir.filePath("tree"), dir.filePath("tree/sub/loop")));
    // 64 MB, so following the link would change the result beyond doubt.
    Touch(outside.filePath("big.bin"), qint64(64) << 20);
    QVERIFY(QFile::link(outside.filePath("big.bin"), dir.filePath("tree/big")));

    CShellListCtrl list;
    QVERIFY(list.NavigateTo(CShellNamespace::LocalItem(QFile::encodeName(dir.path()))));
    const int sizeColumn = list.ColumnModel().ModelColumnOf(list.SizeColumn());
    QVERIFY(sizeColumn > 0);
    for (const auto &[name, text] :
        {std::pair<const char *, const char *>{"tree", "  1.50 MB"}, {"empty", "     0 Bytes "}}) {
        const int row = RowOf(list, name);
        QVERIFY(list.StartFolderSize(row));
        // The placeholder is there as soon as the walk has started. The result needs the event
        // loop to be delivered, so it cannot have replaced it yet.
        QCOMPARE(Cell(list, row, sizeColumn), QStringLiteral("...   "));
        QTRY_COMPARE(Cell(list, row, sizeColumn), QString::fromLatin1(text));
    }
    // Painted after it was measured: the text worker's empty answer for a
    // folder's size must not blank the measured one.
    list.resize(600, 300);
    list.show();
    const int row = RowOf(list, "tree");
    const int typeColumn = list.ColumnModel().ModelColumnOf(2);
    // The type text shows that the text worker has been at this row; only then does the size still
    // standing there prove anything.
    QTRY_VERIFY(!Cell(list, row, typeColumn).isEmpty());
    QVERIFY(CWorkerPasses::Settle(list));
    QCOMPARE(Cell(list, row, sizeColumn), QStringLiteral("  1.50 MB"));
}

void tst_ListWorkers::destroyDuringWalk()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("deep"));
    // 200 files at 20 ms each make a walk of about four seconds, far longer than stopping should
    // take.
    for (int i = 0; i < 200; ++i)
        Touch(dir.filePath(QStringLiteral("deep/f%1").arg(i)));
    // Counted on the walking thread and declared before the list, so it is still there while the
    // list's destructor stops that thread.
    std::atomic<int> entries{0};
    // Slow enough that the whole walk would take seconds.
    CFolderSizeWalk::SetEntryHookForTest([&] {
        ++entries;
        QThread::msleep(20);
    });
    auto list = std::make_unique<CShellListCtrl>();
    QVERIFY(list->NavigateTo(CShellNamespace::LocalItem(QFile::encodeName(dir.path()))));
    QVERIFY(list->StartFolderSize(RowOf(*list, "deep")));
    // Waits until the walk is under way, as destroying the list before it began would test
    // nothing.
    QVERIFY(WaitFor([&] { return entries.load() > 0; }));
    list.reset();
    // Gone means stopped: a walk the list waited out would have seen all 200.
    QVERIFY2(entries.load() < 100, qPrintable(QString::number(entries.load())));
}

QTEST_MAIN(tst_ListWorkers)
#include "tst_listworkers.moc"
