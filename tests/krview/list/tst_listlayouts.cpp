// How the list lays its items out in each layout and icon mode: nothing
// covers anything else, icons have the mode's size.
#include "krview/list/CShellListCtrl.h"
#include "krview/list/CShellListDelegate.h"
#include "krview/list/CShellListModel.h"
#include "shellkit/core/CShellNamespace.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The first entry becomes a directory and the others files, and the list must show as many rows as
// there are names here. The last name is far wider than any cell, so cutting short is exercised in
// each case.
const QStringList kNames{QStringLiteral("folder"), QStringLiteral("b.jpg"),
    QStringLiteral("a name long enough that no layout has room for all of it.txt")};
} // namespace

// The directory is filled once and no test changes it, so each test builds a list of its own and
// the order of tests does not matter. Show brings a list into one layout and mode. The tests then
// compare what the view reports as an item's cell with the delegate's parts and the label
// rectangle, all in viewport coordinates.
class tst_ListLayouts : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    void Show(CShellListCtrl &list, int layout, int mode)
    {
        list.resize(700, 400);
        list.SetLayout(layout);
        // The edge set here has to match the last entry of ExpectedEdge. The other modes bring
        // their own size.
        if (mode == CShellListCtrl::IconThumbnail)
            list.SetThumbnailSize(96);
        list.SetIconMode(mode);
        QVERIFY(list.NavigateTo(CShellNamespace::LocalItem(QFile::encodeName(m_dir.path()))));
        list.SortByColumn(0, true);
        // The tests address rows 1 and 2 directly, so a short listing must fail here first.
        QCOMPARE(list.Model()->RowCount(), int(kNames.size()));
        list.show();
        // Rectangles and grabbed pixels count only once the window is up and the pending layout
        // and paint events have run.
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCoreApplication::processEvents();
    }

    static int ExpectedEdge(int mode)
    {
        // The mode is used as the index, so the four icon mode constants have to stay 0 to 3 in
        // the order of this table. Thumbnail gives 96, the size Show sets.
        static const int edges[] = {16, 32, 48, 96};
        return edges[mode];
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Entry 0 is the folder, so the loop over the files starts at 1.
        QVERIFY(QDir(m_dir.path()).mkdir(kNames[0]));
        for (qsizetype i = 1; i < kNames.size(); ++i) {
            QFile f(m_dir.filePath(kNames[i]));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
    }

    void ModesData()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("small") << int(CShellListCtrl::IconSmall);
        QTest::newRow("large") << int(CShellListCtrl::IconLarge);
        QTest::newRow("extra large") << int(CShellListCtrl::IconExtraLarge);
        QTest::newRow("thumbnail") << int(CShellListCtrl::IconThumbnail);
    }

    void TileParts_data() { ModesData(); }

    // A tile shows check box, icon and lines side by side; the box is
    // drawn and a click on it toggles the mark.
    void TileParts()
    {
        QFETCH(int, mode);
        CShellListCtrl list;
        Show(list, CShellListCtrl::LayoutTile, mode);
        QAbstractItemView *view = list.ActiveView();
        const QModelIndex index = list.Model()->index(2, 0);
        const QRect cell = view->visualRect(index);
        // The name rectangle covers one line only, and parts.lines says how many lines of that
        // height are stacked from its top. Three lines of 20 pixels starting at 0 end at 60, which
        // just fits a cell 60 high: its bottom() is 59, hence the + 1 in the check below.
        const CShellListDelegate::TileParts parts = list.Delegate()->TileGeometry(view, index);

        QCOMPARE(parts.icon.size(), QSize(ExpectedEdge(mode), ExpectedEdge(mode)));
        QVERIFY(parts.check.isValid());
        QVERIFY(!parts.check.intersects(parts.icon));
        QVERIFY(!parts.check.intersects(parts.name));
        QVERIFY(!parts.icon.intersects(parts.name));
        for (const QRect &r : {parts.check, parts.icon, parts.name})
            QVERIFY(cell.contains(r));
        // All lines fit in the cell, and the hit test's name is the drawn one.
        QVERIFY(parts.name.top() + parts.lines * parts.name.height() <= cell.bottom() + 1);
        QCOMPARE(list.LabelTextRect(2), parts.name);
        QVERIFY(parts.name.width() > 100);

        // Without a selection or a current item no highlight or focus frame is painted, so the
        // corner pixel is plain background and only the box itself counts as ink.
        view->selectionModel()->clear();
        view->setCurrentIndex(QModelIndex());
        const QImage image = view->viewport()->grab().toImage();
        // QRect's right() and bottom() are the last pixels inside, so one less still lies in the
        // cell.
        const QColor back = image.pixelColor(cell.right() - 1, cell.bottom() - 1);
        int ink = 0;
        for (int y = parts.check.top(); y <= parts.check.bottom(); ++y) {
            for (int x = parts.check.left(); x <= parts.check.right(); ++x)
                ink += image.pixelColor(x, y) != back;
        }
        // More differing pixels than one row of the box holds: a box 16 wide needs at least 17, so
        // a single stray line does not pass for a check box.
        QVERIFY2(ink > parts.check.width(), "no check box drawn");

        QCOMPARE(index.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // Two clicks on the same spot: the first shows that the box is hit, the second that a
        // click toggles the mark and does not merely set it.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, parts.check.center());
        QCOMPARE(index.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, parts.check.center());
        QCOMPARE(index.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    }

    // A selected tile is highlighted over its whole cell, not only a strip.
    void TileSelection()
    {
        CShellListCtrl list;
        Show(list, CShellListCtrl::LayoutTile, CShellListCtrl::IconLarge);
        QAbstractItemView *view = list.ActiveView();
        const QModelIndex index = list.Model()->index(1, 0);
        view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        const QRect cell = view->visualRect(index);
        const QImage image = view->viewport()->grab().toImage();
        // Sampled near the far corner, where a highlight drawn only behind the icon or the text
        // would not reach.
        const QColor corner = image.pixelColor(cell.right() - 6, cell.bottom() - 6);
        // Whether the test window is the active one depends on the desktop, so the highlight of
        // either state will do.
        QVERIFY2(corner == view->palette().color(QPalette::Active, QPalette::Highlight)
                || corner == view->palette().color(QPalette::Inactive, QPalette::Highlight),
            qPrintable(corner.name()));
    }

    void ItemCells_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("mode");
        const QList<std::pair<const char *, int>> layouts{{"icon", CShellListCtrl::LayoutIcon},
            {"details", CShellListCtrl::LayoutDetails},
            {"small icon", CShellListCtrl::LayoutSmallIcon}, {"list", CShellListCtrl::LayoutList},
            {"tile", CShellListCtrl::LayoutTile}};
        const QList<std::pair<const char *, int>> modes{{"small", CShellListCtrl::IconSmall},
            {"large", CShellListCtrl::IconLarge}, {"extra large", CShellListCtrl::IconExtraLarge},
            {"thumbnail", CShellListCtrl::IconThumbnail}};
        // Five layouts times four modes make 20 rows, named like "tile, large".
        for (const auto &[layoutName, layout] : layouts) {
            for (const auto &[modeName, mode] : modes)
                QTest::addRow("%s, %s", layoutName, modeName) << layout << mode;
        }
    }

    // In every layout and icon mode the icons have the mode's size, every
    // cell has room for its icon, cells never overlap and each name lies in
    // its own cell, cut short rather than spilling over.
    void ItemCells()
    {
        QFETCH(int, layout);
        QFETCH(int, mode);
        CShellListCtrl list;
        Show(list, layout, mode);
        QAbstractItemView *view = list.ActiveView();
        const int edge = ExpectedEdge(mode);
        QCOMPARE(view->iconSize(), QSize(edge, edge));
        // Holds the cells of the rows already seen. Each new cell is compared with all of them, so
        // three rows make 0 + 1 + 2 = 3 comparisons and cover every pair once.
        QList<QRect> cells;
        for (int row = 0; row < list.Model()->RowCount(); ++row) {
            const QRect cell = view->visualRect(list.Model()->index(row, 0));
            QVERIFY(cell.isValid());
            QVERIFY2(cell.height() >= edge,
                qPrintable(
                    QStringLiteral("cell %1 high for a %2 icon").arg(cell.height()).arg(edge)));
            // Asked for the long name too, whose rectangle must end inside the cell although the
            // text does not fit.
            const QRect name = list.LabelTextRect(row);
            QVERIFY(!name.isEmpty());
            QVERIFY(cell.contains(name));
            for (const QRect &other : cells)
                QVERIFY(!other.intersects(cell));
            cells.append(cell);
        }
    }
};

// The tests show widgets, so they need the main function that makes a QApplication.
QTEST_MAIN(tst_ListLayouts)
#include "tst_listlayouts.moc"
