/*
 * Builds a whole main frame for each test and looks at its docks through QMainWindow's own
 * interface. NewFrame replaces the current frame with one that is created, given its settings,
 * shown and exposed, so a settings file must be written before it is called. The restart test
 * calls it twice and carries just the saved state from the first frame to the second. References
 * to a frame, and pointers to its panes or tabs, end with the next NewFrame or with cleanup.
 */
#include "app/CMainFrame.h"
#include "panes/CPropertyView.h"
#include "support/CMessageRecorder.h"
#include "support/CTestProgramFolder.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QToolBar>
#include <QtTest>

// The frame's three docking panes: their arrangement at creation, their
// state across a restart through the frame's window state, and the frame's
// menu of bars and panes.
class TestPanes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void panesAreTabbedAtTheLeftWithFolderTreeInFront();
    void dockingWindowSettingPlacesTheTabs_data();
    void dockingWindowSettingPlacesTheTabs();
    void stateComesBackAfterRestart_data();
    void stateComesBackAfterRestart();
    void propertyPaneInsetsTheSheetAndPassesFocus();
    void barsMenuListsPanesAndFilledBars();

private:
    std::unique_ptr<CTestProgramFolder> m_program;
    std::unique_ptr<CMessageRecorder> m_messages;
    std::unique_ptr<CMainFrame> m_frame;
    CMainFrame &NewFrame();
    QTabBar *PaneTabs() const;
    static QStringList Labels(const QTabBar *bar);
};

CMainFrame &TestPanes::NewFrame()
{
    // Destroys the old frame before the new one is constructed. With the assignment alone, both
    // would exist for a while, because make_unique runs before the old pointer is released.
    m_frame.reset();
    m_frame = std::make_unique<CMainFrame>();
    // QVERIFY returns without a value on failure and cannot be used in a function that returns a
    // reference, so failures here end the program.
    if (!m_frame->Create())
        qFatal("frame creation failed");
    m_frame->ApplySettings();
    m_frame->show();
    if (!QTest::qWaitForWindowExposed(m_frame.get()))
        qFatal("frame not shown");
    return *m_frame;
}

// The tab row QMainWindow makes for a group of tabbed docks.
QTabBar *TestPanes::PaneTabs() const
{
    // Searching direct children leaves out tab bars nested inside panes or other widgets. Hidden
    // and empty ones are passed over too, and the result is null when no panes are tabbed.
    for (QTabBar *bar : m_frame->findChildren<QTabBar *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (bar->isVisible() && bar->count() > 0)
            return bar;
    }
    return nullptr;
}

QStringList TestPanes::Labels(const QTabBar *bar)
{
    QStringList labels;
    // A null bar gives an empty list, so callers can pass PaneTabs() straight in.
    for (int i = 0; bar && i < bar->count(); ++i)
        labels.append(bar->tabText(i));
    return labels;
}

void TestPanes::init()
{
    m_program = std::make_unique<CTestProgramFolder>();
    m_messages = std::make_unique<CMessageRecorder>();
}

void TestPanes::cleanup()
{
    // The frame goes first, while the message recorder and the program folder it was created with
    // still exist.
    m_frame.reset();
    m_messages.reset();
    m_program.reset();
}

void TestPanes::panesAreTabbedAtTheLeftWithFolderTreeInFront()
{
    CMainFrame &frame = NewFrame();
    QTabBar *tabs = PaneTabs();
    QVERIFY(tabs);
    QCOMPARE(Labels(tabs),
        QStringList({QStringLiteral("お気に入り"), QStringLiteral("フォルダー"),
            QStringLiteral("プロパティ")}));
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("フォルダー"));
    // 220 is the favourites pane, 221 the folder tree and 224 the property pane.
    for (int id : {220, 221, 224}) {
        QDockWidget *pane = frame.Pane(id);
        QVERIFY(pane);
        QCOMPARE(frame.dockWidgetArea(pane), Qt::LeftDockWidgetArea);
        QVERIFY(!pane->isFloating());
        QCOMPARE(pane->allowedAreas(), Qt::AllDockWidgetAreas);
        // testFlags requires all three features together, so losing one of them fails the test.
        QVERIFY(pane->features().testFlags(QDockWidget::DockWidgetClosable
            | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable));
    }
    QCOMPARE(frame.Pane(221)->width(), 200);
    // Only the tab in front is seen.
    QVERIFY(!frame.Pane(221)->visibleRegion().isEmpty());
    // Tests the visible region, since a dock behind another tab need not count as hidden.
    QVERIFY(frame.Pane(220)->visibleRegion().isEmpty());
}

void TestPanes::dockingWindowSettingPlacesTheTabs_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QTabWidget::TabPosition>("position");
    QTest::newRow("1 top") << QByteArray("1") << QTabWidget::North;
    QTest::newRow("0 bottom") << QByteArray("0") << QTabWidget::South;
}

void TestPanes::dockingWindowSettingPlacesTheTabs()
{
    QFETCH(QByteArray, value);
    QFETCH(QTabWidget::TabPosition, position);
    // Written before NewFrame, because the frame's settings are applied in there.
    m_program->WriteFile(
        QStringLiteral("Kestrune.ini"), "[Location]\r\nDockingWindow=" + value + "\r\n");
    CMainFrame &frame = NewFrame();
    QCOMPARE(frame.tabPosition(Qt::LeftDockWidgetArea), position);
    QTabBar *tabs = PaneTabs();
    QVERIFY(tabs);
    // tabPosition gives the frame's setting for the area; the shape shows that the tab row on
    // screen follows it.
    QCOMPARE(tabs->shape(),
        position == QTabWidget::North ? QTabBar::RoundedNorth : QTabBar::RoundedSouth);
}

void TestPanes::stateComesBackAfterRestart_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("floated") << QStringLiteral("float");
    // The text is a list of steps separated by spaces, carried out in order, so this row floats
    // the pane and docks it again before saving.
    QTest::newRow("floated, then docked again") << QStringLiteral("float dock");
    QTest::newRow("closed") << QStringLiteral("close");
    QTest::newRow("moved to the right") << QStringLiteral("right");
}

void TestPanes::stateComesBackAfterRestart()
{
    QFETCH(QString, change);
    QByteArray state;
    {
        // The block keeps these names from being used after the first frame has been destroyed.
        CMainFrame &frame = NewFrame();
        QDockWidget *favorites = frame.Pane(220);
        for (const QString &step : change.split(u' ')) {
            if (step == u"float")
                favorites->setFloating(true);
            else if (step == u"dock")
                favorites->setFloating(false);
            else if (step == u"close")
                favorites->close();
            else if (step == u"right")
                frame.addDockWidget(Qt::RightDockWidgetArea, favorites);
        }
        // saveState records docks by object name, so the panes of the second frame must carry the
        // same names as those of the first for the state to reach them.
        state = frame.saveState();
    }
    // A restart: a new frame makes its panes, then takes the saved state.
    m_frame.reset();
    CMainFrame &frame = NewFrame();
    QVERIFY(frame.restoreState(state));
    QDockWidget *favorites = frame.Pane(220);
    // Compares with the whole text, so "float dock" expects a docked pane.
    QTRY_COMPARE(favorites->isFloating(), change == u"float");
    QCOMPARE(favorites->isHidden(), change == u"close");
    if (change == u"right") {
        QCOMPARE(frame.dockWidgetArea(favorites), Qt::RightDockWidgetArea);
    } else if (change == u"float dock") {
        QCOMPARE(frame.dockWidgetArea(favorites), Qt::LeftDockWidgetArea);
        // A dock is not counted among its own tabbed neighbours: 2 means that all three panes
        // share one group again.
        QCOMPARE(frame.tabifiedDockWidgets(favorites).size(), 2);
    }
    // In all rows the folder tree must stay docked at the left, whatever happened to the
    // favourites pane.
    QCOMPARE(frame.dockWidgetArea(frame.Pane(221)), Qt::LeftDockWidgetArea);
    QVERIFY(!frame.Pane(221)->isFloating());
}

void TestPanes::propertyPaneInsetsTheSheetAndPassesFocus()
{
    CMainFrame &frame = NewFrame();
    auto *pane = qobject_cast<CPropertyView *>(frame.Pane(224));
    QVERIFY(pane);
    // Brings the pane's tab to the front, so that its sheet is on view for the focus check.
    pane->raise();
    auto *sheet = new QLineEdit;
    pane->SetSheet(sheet);
    // The sheet was made without a parent; SetSheet puts it under the client widget.
    QCOMPARE(sheet->parentWidget(), pane->Client());
    pane->Client()->resize(180, 300);
    const QRect client = pane->Client()->rect();
    // One pixel stays free at the left, right and bottom and none at the top. A client of 180 by
    // 300 gives a sheet at 1, 0 of 178 by 299.
    QTRY_COMPARE(sheet->geometry(), QRect(1, 0, client.width() - 2, client.height() - 1));
    // A widget reports focus only while its window is the active one.
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    pane->setFocus();
    QTRY_VERIFY(sheet->hasFocus());
    // A new sheet replaces the old one.
    QPointer<QWidget> old = sheet;
    pane->SetSheet(new QWidget);
    // QPointer turns null when its object is destroyed. There is no waiting here, so SetSheet has
    // to delete the old sheet before it returns.
    QVERIFY(!old);
}

void TestPanes::barsMenuListsPanesAndFilledBars()
{
    CMainFrame &frame = NewFrame();
    // Without an action this bar would be empty and missing from the menu.
    frame.ToolBar(59402)->addAction(QStringLiteral("/"));
    // createPopupMenu hands the menu over to its caller, who has to delete it.
    std::unique_ptr<QMenu> menu(frame.createPopupMenu());
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts.append(action->text());
    }
    // The empty bars are left out (the tool bar without tool commands); the
    // folder bar always has its folders, the favourite and launcher bars
    // their "追加", the address and search bars their boxes.
    QCOMPARE(texts,
        QStringList({QStringLiteral("フォルダー"), QStringLiteral("お気に入り"),
            QStringLiteral("プロパティ"), QStringLiteral("ドライブ バー"),
            QStringLiteral("フォルダ バー"), QStringLiteral("お気に入り バー"),
            QStringLiteral("ランチャー バー"), QStringLiteral("アドレス"),
            QStringLiteral("検索")}));
    // Counts separators too, so this works because the three panes head the menu with no separator
    // among them.
    QAction *property = menu->actions().at(2);
    QVERIFY(property->isChecked());
    property->trigger();
    QVERIFY(frame.Pane(224)->isHidden());
    property->trigger();
    QVERIFY(!frame.Pane(224)->isHidden());
}

QTEST_MAIN(TestPanes)
#include "tst_panes.moc"
