/*
 * Tests drag and drop from both ends: when the source continues, drops or cancels, which effect a
 * set of items gets on a folder, and how a tree target routes drops, expands rows and scrolls. The
 * target is driven by direct calls in the order enter, over, then drop or leave, against a fake
 * host that records highlights and toggles. Accepted drops are carried out by the file operation
 * engine, so tests wait for it before they look at the disk. Each test row gets two new
 * directories, one in the home folder and one in shared memory, to stand for two devices.
 */
#include "shellkit/CDropSource.h"
#include "shellkit/CShellDialogs.h"
#include "shellkit/CShellTreeDropTarget.h"
#include "shellkit/core/CDataObject.h"
#include "shellkit/core/CDropEffect.h"
#include "shellkit/core/CFileOperationEngine.h"
#include "shellkit/core/CShellNamespace.h"
#include "support/CMessageRecorder.h"

#include <QApplication>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

namespace {

// A tree of three rows: each row has an icon (x 0-15) and a label (x 20-99).
class CFakeTreeHost : public CShellTreeDropHost
{
public:
    QList<CItemIdList> m_folders; // row i holds item id i + 1
    CItemIdList m_root;
    // Zero means that no row is highlighted, which is why item ids start at 1.
    int m_highlight = 0;
    // Holds one entry for each toggle, in order, so {1, 1} means that row 1 was toggled twice.
    QList<int> m_toggled;
    QScrollBar m_vertical{Qt::Vertical};
    QScrollBar m_horizontal{Qt::Horizontal};
    QObject m_owner;

    // Both bars start in the middle of their range, so a scroll in either direction shows up as a
    // change of value instead of being clamped at an end.
    CFakeTreeHost()
    {
        for (QScrollBar *bar : {&m_vertical, &m_horizontal}) {
            bar->setRange(0, 100);
            bar->setValue(50);
        }
    }
    // Gives a point in the middle of the row's height: item 2 yields (60, 130), which HitTest maps
    // back to row 30 / 20 = 1 and so to item 2.
    static QPoint Label(int item) { return QPoint(60, 100 + 20 * (item - 1) + 10); }
    static QPoint Icon(int item) { return QPoint(8, 100 + 20 * (item - 1) + 10); }

    Part HitTest(const QPoint &p, int *item) const override
    {
        *item = 0;
        const int row = (p.y() - 100) / 20;
        // The y test can't be left to the row number: integer division rounds toward zero, so y =
        // 90 would give row 0 although it lies above the first row.
        if (p.y() < 100 || row >= m_folders.size())
            return Nowhere;
        *item = row + 1;
        if (p.x() < 16)
            return OnIcon;
        // The gap at x 16-19 and everything from x 100 on belongs to no part, and the item is set
        // back to 0 there so that callers don't see a row id together with Nowhere.
        if (p.x() >= 20 && p.x() < 100)
            return OnLabel;
        *item = 0;
        return Nowhere;
    }
    // For item 0 or an id past the last row, value() returns an empty id list instead of reading
    // out of range.
    CItemIdList ItemFolder(int item) const override { return m_folders.value(item - 1); }
    CItemIdList RootFolder() const override { return m_root; }
    void SetDropHighlight(int item) override { m_highlight = item; }
    void ToggleExpanded(int item) override { m_toggled.append(item); }
    QRect ScrollArea() const override { return QRect(0, 0, 400, 400); }
    QScrollBar *VerticalBar() const override { return const_cast<QScrollBar *>(&m_vertical); }
    QScrollBar *HorizontalBar() const override { return const_cast<QScrollBar *>(&m_horizontal); }
    QObject *Owner() const override { return const_cast<QObject *>(&m_owner); }
};

CItemIdList ItemOf(const QString &path)
{
    return CShellNamespace::LocalItem(QFile::encodeName(path));
}

// Polls until the engine has no unfinished operations, then delivers what is still queued for this
// thread. A timeout is recorded as a failure but returns only from this helper, so the calling
// test goes on.
void WaitForEngine()
{
    QTRY_COMPARE(CFileOperationEngine::Instance().Unfinished(), 0);
    QCoreApplication::sendPostedEvents(); // the completion messages
}

} // namespace

class tst_DropTarget : public QObject
{
    Q_OBJECT

private:
    // The effect tests depend on these two lying on different file systems: without modifiers a
    // drop within m_disk moves, while one from m_shm to m_disk copies.
    std::unique_ptr<QTemporaryDir> m_disk;
    std::unique_ptr<QTemporaryDir> m_shm;
    QString D(const QString &rel) const { return m_disk->path() + '/' + rel; }
    QString S(const QString &rel) const { return m_shm->path() + '/' + rel; }
    // Leaves an empty file behind, which is enough because the tests look only at whether files
    // exist.
    static void Touch(const QString &path)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

private Q_SLOTS:
    // Runs before every test row, not just once for each function. Assigning the new directories
    // destroys the previous ones with their contents, so a row that moved away.txt doesn't affect
    // the next.
    void init()
    {
        m_disk = std::make_unique<QTemporaryDir>(qEnvironmentVariable("HOME") + "/drop-XXXXXX");
        m_shm = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/kestrune-XXXXXX"));
        QVERIFY(m_disk->isValid() && m_shm->isValid());
        QVERIFY(QDir().mkpath(D("root/f1")));
        QVERIFY(QDir().mkpath(D("root/f2")));
        Touch(D("here.txt"));
        Touch(S("away.txt"));
        // The counters are reset through the class and not through a target, so they have to be
        // cleared here for rows that count ticks or drag-overs to start from a known state.
        CShellTreeDropTarget::ResetCounters();
        CShellDialogs::Install();
    }
    void cleanup()
    {
        // The hook set by rightButtonDropAsks captures that test's locals by reference, so it must
        // not outlive the test. Waiting for the engine afterwards keeps running operations from
        // losing their directories when init replaces them.
        CShellTreeDropTarget::SetDropMenuHook({});
        WaitForEngine();
    }
    void cleanupTestCase() { CFileOperationEngine::Instance().Shutdown(); }

    void queryContinue_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("answer");
        QTest::newRow("left held") << false << int(Qt::LeftButton) << int(CDropSource::Continue);
        QTest::newRow("right held") << false << int(Qt::RightButton) << int(CDropSource::Continue);
        QTest::newRow("released") << false << 0 << int(CDropSource::Drop);
        // Only the left and right buttons keep a drag alive; with the middle button alone the
        // answer is the same as with none held.
        QTest::newRow("middle only") << false << int(Qt::MiddleButton) << int(CDropSource::Drop);
        QTest::newRow("escape") << true << int(Qt::LeftButton) << int(CDropSource::Cancel);
        // Pressing the second button during a drag cancels it, even though neither button was
        // released.
        QTest::newRow("both buttons")
            << false << int(Qt::LeftButton | Qt::RightButton) << int(CDropSource::Cancel);
    }
    void queryContinue()
    {
        QFETCH(bool, escape);
        QFETCH(int, buttons);
        QFETCH(int, answer);
        QCOMPARE(int(CDropSource::QueryContinueDrag(escape, Qt::MouseButtons(buttons))), answer);
    }

    void dragLoopEndsTheOperation()
    {
        QWidget source;
        // The guarded pointer turns null when the object is deleted, which lets the test observe
        // the end of its life without owning it.
        QPointer<CDataObject> data = new CDataObject({ItemOf(S("away.txt"))});
        data->SetAsyncMode(true);
        // Offscreen the loop returns at once with no target.
        QCOMPARE(int(CDropSource::DoDragDrop(&source, data)), int(Qt::IgnoreAction));
        // The object is still alive when the call returns and goes away only once the event loop
        // runs, so the async flag can still be read here.
        QVERIFY(data);
        QVERIFY(!data->GetAsyncMode());
        QTRY_VERIFY(!data); // the drag owned it
        // Nothing is removed by the source, whatever the result.
        QVERIFY(QFile::exists(S("away.txt")));
    }

    // Locations are written as a prefix and a relative path, D: for m_disk and S: for m_shm. The
    // bare words computer and trash stand for the virtual folders.
    void chooseEffect_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("allowed");
        QTest::addColumn<int>("effect");
        const int all = int(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
        QTest::newRow("same device moves") << "D:here.txt"
                                           << "D:root/f1" << 0 << all << int(Qt::MoveAction);
        QTest::newRow("other device copies") << "S:away.txt"
                                             << "D:root/f1" << 0 << all << int(Qt::CopyAction);
        QTest::newRow("ctrl copies")
            << "D:here.txt"
            << "D:root/f1" << int(Qt::ControlModifier) << all << int(Qt::CopyAction);
        QTest::newRow("shift moves")
            << "S:away.txt"
            << "D:root/f1" << int(Qt::ShiftModifier) << all << int(Qt::MoveAction);
        QTest::newRow("ctrl shift links")
            << "D:here.txt"
            << "D:root/f1" << int(Qt::ControlModifier | Qt::ShiftModifier) << all
            << int(Qt::LinkAction);
        // On the same device a move would be preferred, but the source allows only a copy, so the
        // choice falls back to that.
        QTest::newRow("move not offered")
            << "D:here.txt"
            << "D:root/f1" << 0 << int(Qt::CopyAction) << int(Qt::CopyAction);
        // The item's parent is already the target, so without modifiers there is nothing to do.
        // The next two rows hold Ctrl to show that even a copy is refused when a folder would land
        // in itself or beneath itself.
        QTest::newRow("already there") << "D:root/f1"
                                       << "D:root" << 0 << all << int(Qt::IgnoreAction);
        QTest::newRow("into itself")
            << "D:root"
            << "D:root" << int(Qt::ControlModifier) << all << int(Qt::IgnoreAction);
        QTest::newRow("into own child")
            << "D:root"
            << "D:root/f1" << int(Qt::ControlModifier) << all << int(Qt::IgnoreAction);
        QTest::newRow("computer") << "D:here.txt"
                                  << "computer" << 0 << all << int(Qt::IgnoreAction);
        // Ctrl asks for a copy elsewhere, but a drop on the trash stays a move.
        QTest::newRow("trash") << "D:here.txt"
                               << "trash" << int(Qt::ControlModifier) << all << int(Qt::MoveAction);
    }
    void chooseEffect()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(int, modifiers);
        QFETCH(int, allowed);
        QFETCH(int, effect);
        // The virtual names are tested first, since anything that doesn't start with D would
        // otherwise be taken as a path in m_shm. For example, D:root/f1 loses two characters and
        // becomes root/f1 below m_disk.
        auto item = [this](const QString &where) {
            if (where == QLatin1String("computer"))
                return CItemIdList({CShellNamespace::ComputerSegment});
            if (where == QLatin1String("trash"))
                return CItemIdList({CShellNamespace::TrashSegment});
            return ItemOf(where.startsWith('D') ? D(where.mid(2)) : S(where.mid(2)));
        };
        QCOMPARE(int(CDropEffect::Choose({item(source)}, item(target),
                     Qt::KeyboardModifiers(modifiers), Qt::DropActions(allowed))),
            effect);
    }

    void dropRouting_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("effect");
        QTest::addColumn<QString>("lands");
        QTest::addColumn<int>("highlight");
        QTest::newRow("label") << "label" << 0 << int(Qt::CopyAction) << "root/f1/away.txt" << 1;
        QTest::newRow("icon goes to the root")
            << "icon" << 0 << int(Qt::CopyAction) << "root/away.txt" << 0;
        QTest::newRow("empty space") << "empty" << 0 << int(Qt::CopyAction) << "root/away.txt" << 0;
        QTest::newRow("shift moves")
            << "label" << int(Qt::ShiftModifier) << int(Qt::MoveAction) << "root/f1/away.txt" << 1;
        QTest::newRow("virtual folder")
            << "computer" << 0 << int(Qt::IgnoreAction) << QString() << 0;
    }
    void dropRouting()
    {
        QFETCH(QString, where);
        QFETCH(int, modifiers);
        QFETCH(int, effect);
        QFETCH(QString, lands);
        QFETCH(int, highlight);
        CFakeTreeHost host;
        host.m_root = ItemOf(D("root"));
        // Row 1 is a real folder and row 2 a virtual one that takes no files, so the same drag can
        // meet both an accepting and a refusing row.
        host.m_folders = {ItemOf(D("root/f1")), CItemIdList({CShellNamespace::ComputerSegment})};
        CShellTreeDropTarget target(&host);
        CDataObject data({ItemOf(S("away.txt"))});
        const QPoint p = where == "label" ? host.Label(1)
            : where == "icon"             ? host.Icon(1)
            : where == "computer"         ? host.Label(2)
                                          : QPoint(300, 300);
        const auto mods = Qt::KeyboardModifiers(modifiers);
        const Qt::DropActions all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        // The drag enters over empty space: y = 300 gives row 10, past the two rows, so the root
        // folder is the target and the file from the other device would be copied. The later
        // DragOver then has to change the target.
        QCOMPARE(int(target.DragEnter(&data, QPoint(300, 300), {}, Qt::LeftButton, all)),
            int(Qt::CopyAction));
        QCOMPARE(int(target.DragOver(p, mods, Qt::LeftButton, all)), effect);
        QCOMPARE(host.m_highlight, highlight);
        QCOMPARE(int(target.Drop(p, mods)), effect);
        QCOMPARE(host.m_highlight, 0);
        WaitForEngine();
        if (!lands.isEmpty())
            QVERIFY(QFile::exists(D(lands)));
        // A move took the source away; nothing else touches it.
        QCOMPARE(QFile::exists(S("away.txt")), effect != int(Qt::MoveAction));
        QVERIFY(!target.IsDragging());
    }

    void hoverTogglesExpansion()
    {
        CFakeTreeHost host;
        host.m_root = ItemOf(D("root"));
        host.m_folders = {ItemOf(D("root/f1")), ItemOf(D("root/f2"))};
        CShellTreeDropTarget target(&host);
        CDataObject data({ItemOf(S("away.txt"))});
        target.DragEnter(&data, host.Icon(1), {}, Qt::LeftButton, Qt::CopyAction);
        // HoverToggleCount ticks over an icon aren't enough; the tick after them toggles the row.
        // The count then starts again, so another HoverToggleCount + 1 ticks are needed for the
        // second toggle.
        for (int i = 0; i < CShellTreeDropTarget::HoverToggleCount; ++i)
            target.OnRestTimer();
        QVERIFY(host.m_toggled.isEmpty());
        target.OnRestTimer();
        QCOMPARE(host.m_toggled, QList<int>{1});
        for (int i = 0; i < CShellTreeDropTarget::HoverToggleCount + 1; ++i)
            target.OnRestTimer();
        QCOMPARE(host.m_toggled, (QList<int>{1, 1}));
        // Moving to another icon starts counting afresh.
        target.DragOver(host.Icon(2), {}, Qt::LeftButton, Qt::CopyAction);
        for (int i = 0; i < CShellTreeDropTarget::HoverToggleCount; ++i)
            target.OnRestTimer();
        QCOMPARE(host.m_toggled.size(), 2);
        // Passing over a label resets the count.
        target.DragOver(host.Label(2), {}, Qt::LeftButton, Qt::CopyAction);
        target.DragOver(host.Icon(2), {}, Qt::LeftButton, Qt::CopyAction);
        target.OnRestTimer();
        QCOMPARE(host.m_toggled.size(), 2);
        target.DragLeave();
        QCOMPARE(host.m_highlight, 0);
        QVERIFY(!target.IsDragging());
    }

    void restTimerRepeatsDragOver()
    {
        CFakeTreeHost host;
        host.m_root = ItemOf(D("root"));
        host.m_folders = {ItemOf(D("root/f1"))};
        CShellTreeDropTarget target(&host);
        CDataObject data({ItemOf(S("away.txt"))});
        target.DragEnter(&data, host.Icon(1), {}, Qt::LeftButton, Qt::CopyAction);
        // Nothing here calls OnRestTimer, so the toggle can come only from the target's own timer,
        // which needs the event loop that this wait runs.
        QTRY_COMPARE_WITH_TIMEOUT(host.m_toggled.size(), 1, 5000);
        target.DragLeave();
    }

    void autoScroll_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("vertical");
        QTest::addColumn<int>("horizontal");
        // Eight drag-overs: the near band scrolls four lines, the far band two.
        QTest::newRow("near top") << QPoint(200, 10) << 46 << 50;
        QTest::newRow("far top") << QPoint(200, 30) << 48 << 50;
        QTest::newRow("near bottom") << QPoint(200, 390) << 54 << 50;
        QTest::newRow("far right") << QPoint(360, 200) << 50 << 52;
        // The axes scroll independently: a point near two edges moves both bars by the full four
        // lines, from 50 to 46.
        QTest::newRow("near left and top") << QPoint(5, 5) << 46 << 46;
        QTest::newRow("middle") << QPoint(200, 200) << 50 << 50;
    }
    void autoScroll()
    {
        QFETCH(QPoint, point);
        QFETCH(int, vertical);
        QFETCH(int, horizontal);
        CFakeTreeHost host;
        host.m_root = ItemOf(D("root"));
        CShellTreeDropTarget target(&host);
        CDataObject data({ItemOf(S("away.txt"))});
        target.DragEnter(&data, point, {}, Qt::LeftButton, Qt::CopyAction);
        // DragEnter counts as the first of the eight drag-overs. In the near band they move the
        // bar 4 lines, one for every two events; in the far band 2 lines, one for every four.
        for (int i = 0; i < 7; ++i)
            target.DragOver(point, {}, Qt::LeftButton, Qt::CopyAction);
        QCOMPARE(host.m_vertical.value(), vertical);
        QCOMPARE(host.m_horizontal.value(), horizontal);
        target.DragLeave();
    }

    void rightButtonDropAsks_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("moved");
        QTest::newRow("move") << int(Qt::MoveAction) << true;
        QTest::newRow("dismissed") << int(Qt::IgnoreAction) << false;
    }
    void rightButtonDropAsks()
    {
        QFETCH(int, choice);
        QFETCH(bool, moved);
        CFakeTreeHost host;
        host.m_root = ItemOf(D("root"));
        host.m_folders = {ItemOf(D("root/f1"))};
        CShellTreeDropTarget target(&host);
        Qt::DropActions offered;
        // The hook takes the place of the menu: it notes the actions on offer and answers with the
        // row's choice, so no user is needed.
        CShellTreeDropTarget::SetDropMenuHook([&](Qt::DropActions o, const QPoint &) {
            offered = o;
            return Qt::DropAction(choice);
        });
        CDataObject data({ItemOf(S("away.txt"))});
        const Qt::DropActions all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        // Drop has no button argument, so the target has to remember from here that the right
        // button is in use. The default for these two devices would be a copy, so a moved file
        // shows that the answer decided.
        target.DragEnter(&data, host.Label(1), {}, Qt::RightButton, all);
        target.Drop(host.Label(1), {});
        QCOMPARE(offered, all);
        WaitForEngine();
        QCOMPARE(QFile::exists(D("root/f1/away.txt")), moved);
        QCOMPARE(QFile::exists(S("away.txt")), !moved);
    }

    void malformedDataTakesNothing()
    {
        CFakeTreeHost host;
        host.m_root = ItemOf(D("root"));
        host.m_folders = {ItemOf(D("root/f1"))};
        CShellTreeDropTarget target(&host);
        QMimeData data;
        // The explicit length keeps the zero bytes, which would otherwise end the string after its
        // first byte.
        data.setData(CDataObject::IdListFormat, QByteArray("\x05\x00\x00\x00", 4));
        QCOMPARE(int(target.DragEnter(&data, host.Label(1), {}, Qt::LeftButton, Qt::CopyAction)),
            int(Qt::IgnoreAction));
        QCOMPARE(host.m_highlight, 0);
        // A drop after a refused enter must be harmless and report that nothing was taken.
        QCOMPARE(int(target.Drop(host.Label(1), {})), int(Qt::IgnoreAction));
    }
};

// A full QApplication is needed, since the tests create widgets and scroll bars.
QTEST_MAIN(tst_DropTarget)
#include "tst_droptarget.moc"
