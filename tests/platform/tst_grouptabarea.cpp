// The group-tab rows: pages in rows, the active row and page, moving pages
// between rows, close buttons and the list of pages.
#include "platform/CColorTabBar.h"
#include "platform/CGroupTabArea.h"
#include "platform/CGroupTabRow.h"

#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

// Each test builds its own area through Area() and cleanup() destroys it, so no rows, colours or
// active page carry over to the next test.
class TestGroupTabArea : public QObject
{
    Q_OBJECT

    std::unique_ptr<CGroupTabArea> m_area;
    // Guarded pointers, which turn null when a page is deleted, so a test can tell whether a page
    // outlived its row or its removal.
    QList<QPointer<QWidget>> m_pages;

    // Replaces the previous area with a shown one that holds pages p0, p1 and so on. Each added
    // page becomes the active one, so with three pages the test starts at p2. The line edit in
    // each page gives focusPicksTheActiveRow something that can take the focus.
    CGroupTabArea &Area(int pages)
    {
        m_area = std::make_unique<CGroupTabArea>();
        m_area->resize(800, 600);
        m_area->show();
        m_pages.clear();
        for (int i = 0; i < pages; ++i) {
            auto *page = new QWidget;
            new QLineEdit(page);
            m_pages.append(page);
            m_area->AddPage(page, QStringLiteral("p%1").arg(i));
        }
        return *m_area;
    }
    // Joins the labels in header order, so that one comparison such as "p0 p2" covers both the
    // number of headers and their order.
    static QString Labels(CGroupTabRow *row)
    {
        QStringList labels;
        for (int i = 0; i < row->Count(); ++i)
            labels.append(row->Label(i));
        return labels.join(u' ');
    }

private Q_SLOTS:
    void cleanup() { m_area.reset(); }

    void addedPagesBecomeActive()
    {
        // Starts without pages so that the spy is connected before the first one is added and sees
        // both activations.
        CGroupTabArea &area = Area(0);
        QSignalSpy active(&area, &CGroupTabArea::ActivePageChanged);
        auto *first = new QWidget;
        auto *second = new QWidget;
        area.AddPage(first, QStringLiteral("a"));
        area.AddPage(second, QStringLiteral("b"));
        QCOMPARE(area.ActivePage(), second);
        QCOMPARE(active.count(), 2);
        QCOMPARE(active.last().at(0).value<QWidget *>(), second);
        // Adding a page twice changes nothing.
        area.AddPage(first, QStringLiteral("again"));
        QCOMPARE(Labels(area.Row(0)), QStringLiteral("a b"));
    }

    void removeTakesTheHeaderAtOnce()
    {
        CGroupTabArea &area = Area(3);
        QWidget *middle = m_pages[1];
        area.SetActivePage(middle);
        QVERIFY(area.RemovePage(middle));
        QCOMPARE(Labels(area.Row(0)), QStringLiteral("p0 p2"));
        QVERIFY(m_pages[1]); // not deleted: the caller decides
        QVERIFY(!area.Contains(middle));
        // Which neighbour takes over is left open; the rule is only that a remaining page becomes
        // active.
        QVERIFY(area.ActivePage() == m_pages[2] || area.ActivePage() == m_pages[0]);
        QVERIFY(!area.RemovePage(middle));
        delete middle;
        // The only row stays even when empty.
        area.RemovePage(m_pages[0]);
        area.RemovePage(m_pages[2]);
        QCOMPARE(area.RowCount(), 1);
        QCOMPARE(area.ActivePage(), nullptr);
        delete m_pages[0];
        delete m_pages[2];
    }

    void movingPagesBetweenRows()
    {
        CGroupTabArea &area = Area(3);
        QSignalSpy moved(&area, &CGroupTabArea::PageMovedToRow);
        // With -1 the new row goes after the existing one: Row(0) is still the row that holds p1
        // and p2 below.
        CGroupTabRow *second = area.InsertRow(-1);
        QCOMPARE(area.RowCount(), 2);
        QVERIFY(area.MovePage(m_pages[0], second));
        QCOMPARE(Labels(area.Row(0)), QStringLiteral("p1 p2"));
        QCOMPARE(Labels(second), QStringLiteral("p0"));
        // The move also activates the target row and the moved page, although p2 was the active
        // page before.
        QCOMPARE(area.ActiveRow(), second);
        QCOMPARE(area.ActivePage(), m_pages[0].data());
        QCOMPARE(moved.count(), 1);
        // Into the same row, or of a page that is not there: refused.
        QVERIFY(!area.MovePage(m_pages[0], second));
        // The last page leaving a row takes the row away; the page lives.
        QPointer<CGroupTabRow> row(second);
        QVERIFY(area.MovePage(m_pages[0], area.Row(0)));
        QCOMPARE(area.RowCount(), 1);
        // Deferred deletions wait for the event loop, so they are delivered by hand here; a row
        // that was handed to deleteLater() would otherwise still exist at the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!row);
        QVERIFY(m_pages[0]);
        QCOMPARE(Labels(area.Row(0)), QStringLiteral("p1 p2 p0"));
        // The page sits in a container inside the row, so the row is its grandparent. The page
        // must have been re-parented, or it would have died with the row it left.
        QCOMPARE(m_pages[0]->parentWidget()->parentWidget(), area.Row(0));
    }

    void closeButtonOnlyOnTheCurrentHeader()
    {
        CGroupTabArea &area = Area(3);
        CGroupTabRow *row = area.Row(0);
        area.SetActivePage(m_pages[1]);
        QTabBar *bar = row->TabBar();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(bar->tabButton(i, QTabBar::RightSide)->isVisible(), i == 1);
        QSignalSpy close(&area, &CGroupTabArea::CloseRequested);
        qobject_cast<QToolButton *>(bar->tabButton(1, QTabBar::RightSide))->click();
        QCOMPARE(close.count(), 1);
        QCOMPARE(close.at(0).at(0).value<QWidget *>(), m_pages[1].data());
    }

    void labelsAndDocumentsList()
    {
        CGroupTabArea &area = Area(2);
        area.SetLabel(m_pages[0], QStringLiteral("R&D"));
        CGroupTabRow *row = area.Row(0);
        QCOMPARE(row->Label(0), QStringLiteral("R&D"));
        QCOMPARE(area.Label(m_pages[0]), QStringLiteral("R&D"));
        QMenu *menu = row->DocumentsButton()->menu();
        // Stands for opening the menu, so that entries filled in at that moment are present
        // without a popup on the screen.
        Q_EMIT menu->aboutToShow();
        QCOMPARE(menu->actions().size(), 2);
        // A single ampersand in an action's text marks a shortcut letter, so the menu has to
        // double it, while the header's label stays "R&D".
        QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("R&&D"));
        // p1 was added last and is therefore the active page, which the list shows as checked.
        QVERIFY(menu->actions().at(1)->isChecked());
        menu->actions().at(0)->trigger();
        QCOMPARE(area.ActivePage(), m_pages[0].data());
    }

    void headerUnderAPoint()
    {
        CGroupTabArea &area = Area(2);
        CGroupTabRow *second = area.InsertRow(-1);
        area.MovePage(m_pages[1], second);
        QTRY_VERIFY(second->TabBar()->isVisible());
        // HeaderRect and HeaderAt both work in screen coordinates here, which is why the point in
        // the last check goes through mapToGlobal first.
        const CGroupTabArea::Header hit = area.HeaderAt(second->HeaderRect(0).center());
        QCOMPARE(hit.row, second);
        QCOMPARE(hit.index, 0);
        QCOMPARE(area.HeaderAt(area.mapToGlobal(QPoint(400, 300))).row, nullptr);
    }

    void focusPicksTheActiveRow()
    {
        CGroupTabArea &area = Area(2);
        CGroupTabRow *second = area.InsertRow(-1);
        area.MovePage(m_pages[1], second);
        // Makes the first row active beforehand, so that the later switch to the second row can
        // come only from the focus change.
        area.SetActivePage(m_pages[0]);
        QCOMPARE(area.ActiveRow(), area.Row(0));
        area.activateWindow();
        // A widget gets the keyboard focus only in an active window, so the test has to wait for
        // that before calling setFocus().
        QVERIFY(QTest::qWaitForWindowActive(&area));
        m_pages[1]->findChild<QLineEdit *>()->setFocus();
        QTRY_COMPARE(area.ActiveRow(), second);
        QCOMPARE(area.ActivePage(), m_pages[1].data());
    }

    void headersTakeTheirHeightWhenAddedWhileHidden()
    {
        // The frame builds its rows hidden and shows them later: the header's
        // layout has measured the empty bar by then, and anything reading the
        // bar's tab rectangles before the show settles the bar's own layout.
        CGroupTabArea &area = Area(0);
        CGroupTabRow *row = area.Row(0);
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QCOMPARE(row->TabBar()->height(), 0);
        area.hide();
        area.AddPage(new QWidget, QStringLiteral("a"));
        area.AddPage(new QWidget, QStringLiteral("b"));
        QVERIFY(!row->HeaderRect(1).isEmpty());
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        const int height = row->TabBar()->sizeHint().height();
        QVERIFY(height > 0);
        // The layout may need another pass of the event loop after the show, hence a comparison
        // that retries.
        QTRY_COMPARE(row->TabBar()->height(), height);
        QCOMPARE(row->HeaderAt(row->HeaderRect(1).center()), 1);
    }

    void autoColourByPlace()
    {
        CGroupTabArea &area = Area(3);
        // The second colour is the background. Page 0 has no colour of its own, which is reported
        // as an invalid QColor.
        area.SetHeaderColors(m_pages[1], QColor(Qt::blue), QColor(Qt::yellow));
        CGroupTabRow *row = area.Row(0);
        QCOMPARE(row->HeaderBackgroundColor(1), QColor(Qt::yellow));
        QVERIFY(!row->HeaderBackgroundColor(0).isValid());
        area.SetAutoColor(true);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(row->HeaderBackgroundColor(i), CGroupTabArea::AutoColorAt(i));
        area.SetAutoColor(false);
        // Automatic colours only cover a page's own colours and do not overwrite them, so yellow
        // is back once they are off.
        QCOMPARE(row->HeaderBackgroundColor(1), QColor(Qt::yellow));
    }
};

QTEST_MAIN(TestGroupTabArea)
#include "tst_grouptabarea.moc"
