// Group tabs and the frame's tab operations, with fake views over real
// temporary folders.
#include "app/CFrameSettings.h"
#include "panes/CEditDlg.h"
#include "platform/CColorTabBar.h"
#include "platform/CGroupTabArea.h"
#include "platform/CGroupTabRow.h"
#include "platform/CKeyState.h"
#include "platform/CPopupMenu.h"
#include "pluginhost/CViewPlugin.h"
#include "shellkit/core/CShellNamespace.h"
#include "support/CFakeViewFactory.h"
#include "support/CTabFolders.h"
#include "tabs/CFrameTabs.h"
#include "tabs/CViewTabCtrl.h"
#include "tabs/CViewTabFrame.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

namespace {
// Delivers the event synchronously, so its effect can be checked on the next line. "button" is the
// one that changed and "buttons" are those held afterwards: a drag's move passes NoButton with
// LeftButton, its release LeftButton with NoButton.
void sendMouse(QWidget *target, QEvent::Type type, const QPoint &globalPos, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    const QPoint pos = target->mapFromGlobal(globalPos);
    QMouseEvent event(type, QPointF(pos), QPointF(globalPos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Objects given to deleteLater() go only when an event loop gets to them, and a test body does not
// return to one. This carries out the pending deletions at once, for every receiver.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The cast holds because the views here come from CFakeViewFactory. Without a view the name is a
// null string.
QString fakeName(CPluginView *view)
{
    return view ? static_cast<CFakeView *>(view)->Name() : QString();
}
} // namespace

// Each test function, and each data row, gets a new factory, default settings and a new CFrameTabs
// from init(); only the folders in m_dir are shared. The tests arrange groups, run a command or
// send mouse events, and then compare labels joined by spaces and the calls the fake views logged.
// cleanup() adds a check to every test: no view may be left alive.
class TestFrameTabs : public QObject
{
    Q_OBJECT

    CTabFolders m_dir;
    // The factory and the settings are declared before m_tabs, which holds plain pointers to both.
    // Members are destroyed in reverse order, so m_tabs goes first.
    std::unique_ptr<CFakeViewFactory> m_factory;
    CFrameSettings m_settings;
    std::unique_ptr<CFrameTabs> m_tabs;

    CItemIdList Item(const QString &name) const { return m_dir.Item(name); }
    CGroupTabArea *Area() const { return m_tabs->Area(); }
    CGroupTabRow *Row(int i = 0) const { return Area()->Row(i); }
    // Labels in header order with one space between them, so an expected row can be written as "g0
    // g2 g3". A row without headers gives an empty string.
    QString GroupNames(CGroupTabRow *row) const
    {
        QStringList names;
        for (int i = 0; i < row->Count(); ++i)
            names.append(row->Label(i));
        return names.join(u' ');
    }
    QString ActiveGroupName() const
    {
        CViewTabFrame *group = m_tabs->ActiveGroup();
        return group ? group->Name() : QString();
    }
    static QString TabLabels(CViewTabFrame *group)
    {
        QStringList labels;
        for (int i = 0; i < group->Strip()->GetTabsNum(); ++i)
            labels.append(group->Strip()->GetTabLabel(i));
        return labels.join(u' ');
    }
    // Groups g0 .. g(n-1) in one row, each with one folder tab t0 .. ; the last active.
    void MakeRow(int n)
    {
        // Every tab opens the same folder "a"; only the labels tell them apart. One view for each
        // group is what lets groupCommands compare the views alive with the number of groups.
        for (int i = 0; i < n; ++i) {
            CViewTabFrame *group = m_tabs->CreateGroupTab(QStringLiteral("g%1").arg(i));
            m_tabs->AddFolderTab(group, Item("a"), nullptr, true, QStringLiteral("t%1").arg(i));
        }
    }
    CViewTabFrame *Group(CGroupTabRow *row, int i) const
    {
        return qobject_cast<CViewTabFrame *>(row->Page(i));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.IsValid()); }

    // The settings are reset before CFrameTabs is built on them. The area gets a fixed size and is
    // shown so that headers and tabs have real rectangles, which the mouse and drop tests aim at.
    void init()
    {
        m_factory = std::make_unique<CFakeViewFactory>();
        m_settings = CFrameSettings();
        m_tabs = std::make_unique<CFrameTabs>(m_factory.get(), &m_settings);
        Area()->resize(900, 600);
        Area()->show();
    }

    void cleanup()
    {
        // The hooks are static and would outlive the test, and some of their lambdas refer to its
        // local variables. They are cleared here rather than in the tests because cleanup() also
        // runs after a check has failed.
        CKeyState::SetHook({});
        CPopupMenu::SetHook({});
        CEditDlg::SetHook({});
        // The order matters: first the tabs go, then the deletions they deferred are carried out,
        // and only then are the views counted. The factory owns the log, so it has to stay until
        // the count is done.
        m_tabs.reset();
        flushDeletes();
        // Every view made is destroyed, and only once (ASan sees a second time).
        QCOMPARE(m_factory->Log().Alive(), 0);
        m_factory.reset();
    }

    // The columns from "result" on are the state expected after the call. With groupBefore,
    // MakeRow(1) supplies g0 holding t0: opening "b" there gives one group with "t0 b", while
    // asking for a new group gives two, the active one named after the folder.
    void openFolder_data()
    {
        QTest::addColumn<bool>("groupBefore");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("newGroup");
        QTest::addColumn<bool>("failing");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("groups");
        QTest::addColumn<QString>("activeGroup");
        QTest::addColumn<QString>("activeTabs");
        QTest::newRow("folder, no group") << false << "b" << false << false << 1 << 1 << "b"
                                          << "b";
        QTest::newRow("folder into the active group")
            << true << "b" << false << false << 1 << 1 << "g0"
            << "t0 b";
        QTest::newRow("folder, new group") << true << "b" << true << false << 1 << 2 << "b"
                                           << "b";
        QTest::newRow("file") << false << "f.txt" << false << false << 0 << 0 << ""
                              << "";
        // A file is turned down before any group is made: even with newGroup set, g0 remains the
        // only one.
        QTest::newRow("file, new group") << true << "f.txt" << true << false << 0 << 1 << "g0"
                                         << "t0";
        QTest::newRow("missing") << false << "gone" << true << false << 0 << 0 << ""
                                 << "";
        // The group exists before its view is asked for, so a factory that fails gives result 0
        // but leaves group "b" behind without tabs.
        QTest::newRow("no view: the group stays empty")
            << false << "b" << false << true << 0 << 1 << "b"
            << "";
    }
    void openFolder()
    {
        QFETCH(bool, groupBefore);
        QFETCH(QString, path);
        QFETCH(bool, newGroup);
        QFETCH(bool, failing);
        if (groupBefore)
            MakeRow(1);
        m_factory->SetFailing(failing);
        // QTEST compares with the column of that name in the current row, so the expected values
        // need no QFETCH. The types must match exactly, which is why the size below is cast to
        // int.
        QTEST(m_tabs->OpenFolder(Item(path), QString(), true, newGroup), "result");
        QTEST(int(m_tabs->Groups().size()), "groups");
        QTEST(ActiveGroupName(), "activeGroup");
        QTEST(m_tabs->ActiveGroup() ? TabLabels(m_tabs->ActiveGroup()) : QString(), "activeTabs");
    }

    void openFolderUsesTheGivenTabName()
    {
        QCOMPARE(m_tabs->OpenFolder(Item("c"), QStringLiteral("作業"), true, false), 1);
        QCOMPARE(TabLabels(m_tabs->ActiveGroup()), QStringLiteral("作業"));
        // The given name goes to the tab alone; the group made for it is still called after the
        // folder.
        QCOMPARE(ActiveGroupName(), QStringLiteral("c"));
        QCOMPARE(m_tabs->ActiveView()->GetFolder(), Item("c"));
    }

    // Each row starts from g0 with t0 active and opens "b". Without keys nothing opens unless
    // forced. Ctrl adds a tab to the active group, Shift makes a new group, and both together add
    // a tab but leave t0 active. Alt brings up the chooser only when forced, and "chooser" counts
    // how often it was shown.
    void openByModifiers_data()
    {
        QTest::addColumn<int>("keys");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("choose");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("groups");
        QTest::addColumn<QString>("activeTabs");
        QTest::addColumn<QString>("activeTab");
        QTest::addColumn<int>("chooser");
        const int shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
        QTest::newRow("none") << 0 << false << false << 0 << 1 << "t0"
                              << "t0" << 0;
        QTest::newRow("none, forced") << 0 << true << false << 1 << 1 << "t0 b"
                                      << "b" << 0;
        QTest::newRow("ctrl") << ctrl << false << false << 1 << 1 << "t0 b"
                              << "b" << 0;
        QTest::newRow("shift") << shift << false << false << 1 << 2 << "b"
                               << "b" << 0;
        QTest::newRow("shift+ctrl: background")
            << (shift | ctrl) << false << false << 1 << 1 << "t0 b"
            << "t0" << 0;
        QTest::newRow("alt, chooser dismissed") << alt << true << false << 0 << 1 << "t0"
                                                << "t0" << 1;
        QTest::newRow("alt, plug-in chosen") << alt << true << true << 1 << 1 << "t0 b"
                                             << "b" << 1;
        QTest::newRow("alt alone: nothing") << alt << false << true << 0 << 1 << "t0"
                                            << "t0" << 0;
    }
    void openByModifiers()
    {
        QFETCH(int, keys);
        QFETCH(bool, force);
        QFETCH(bool, choose);
        MakeRow(1);
        CViewPlugin plugin(QStringLiteral("Other.krpi"));
        // A null plug-in plays the part of a chooser that was dismissed.
        m_factory->SetChosenPlugin(choose ? &plugin : nullptr);
        // The hook takes the place of the real keyboard state, so the result does not depend on
        // keys held during the run.
        CKeyState::SetHook([keys] { return Qt::KeyboardModifiers(keys); });
        QTEST(m_tabs->OpenByModifierKeys(QString(), Item("b"), Area(), force), "result");
        QTEST(int(m_tabs->Groups().size()), "groups");
        QTEST(TabLabels(m_tabs->ActiveGroup()), "activeTabs");
        QTEST(
            m_tabs->ActiveStrip()->GetTabLabel(m_tabs->ActiveStrip()->GetActiveTab()), "activeTab");
        QTEST(m_factory->ChooserShown(), "chooser");
        // Two requests mean the view from MakeRow and the one opened here. In the "alt alone" row
        // a plug-in is set as well, but nothing opens, so there is no second request to look at.
        if (choose && m_factory->RequestedPlugins().size() == 2)
            QCOMPARE(m_factory->RequestedPlugins().last(), &plugin);
    }

    // Each row starts from g0 to g3 with g3 active, and "index" is the header the command is aimed
    // at. Closing commands can also change the active group: CloseLeft at 2 leaves g2 and g3 and
    // makes g2 active although g3 still exists, and CloseLeft at 0 closes nothing but still
    // activates g0.
    void groupCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("active");
        QTest::newRow("Close") << "GroupTab:Close" << 1 << 1 << "g0 g2 g3"
                               << "g3";
        QTest::newRow("CloseRight") << "GroupTab:CloseRight" << 1 << 1 << "g0 g1"
                                    << "g1";
        QTest::newRow("CloseLeft at first") << "GroupTab:CloseLeft" << 0 << 1 << "g0 g1 g2 g3"
                                            << "g0";
        QTest::newRow("CloseLeft") << "GroupTab:CloseLeft" << 2 << 1 << "g2 g3"
                                   << "g2";
        QTest::newRow("CloseOther") << "GroupTab:CloseOther" << 2 << 1 << "g2"
                                    << "g2";
        QTest::newRow("CloseAllTabs") << "GroupTab:CloseAllTabs" << 1 << 1 << ""
                                      << "";
        QTest::newRow("CloseAllGroups") << "GroupTab:CloseAllGroups" << 1 << 1 << ""
                                        << "";
        // The neighbour is counted from the index, not from the active group: index 2 gives g1
        // while g3 is active.
        QTest::newRow("ActivateLeft") << "GroupTab:ActivateLeft" << 2 << 1 << "g0 g1 g2 g3"
                                      << "g1";
        QTest::newRow("ActivateLeft at first") << "GroupTab:ActivateLeft" << 0 << 1 << "g0 g1 g2 g3"
                                               << "g3";
        QTest::newRow("ActivateRight") << "GroupTab:ActivateRight" << 0 << 1 << "g0 g1 g2 g3"
                                       << "g1";
        // With a single row there is no other one to go to. The command is still recognised and
        // returns 1, but changes nothing; the same holds for the row below.
        QTest::newRow("ActivateNextGroup alone")
            << "GroupTab:ActivateNextGroup" << 1 << 1 << "g0 g1 g2 g3"
            << "g3";
        QTest::newRow("RelocatePrevGroup on the first row")
            << "GroupTab:RelocatePrevGroup" << 1 << 1 << "g0 g1 g2 g3"
            << "g3";
        // The last three rows return 0, for a name that is not a group command or an index that
        // has no header, and leave the tabs as they were.
        QTest::newRow("unknown") << "GroupTab:Nothing" << 1 << 0 << "g0 g1 g2 g3"
                                 << "g3";
        QTest::newRow("folder command") << "FolderTab:Close" << 1 << 0 << "g0 g1 g2 g3"
                                        << "g3";
        QTest::newRow("index -1") << "GroupTab:Close" << -1 << 0 << "g0 g1 g2 g3"
                                  << "g3";
    }
    void groupCommands()
    {
        QFETCH(QString, command);
        QFETCH(int, index);
        MakeRow(4);
        QTEST(m_tabs->ExecuteGroupCommand(command, index, Row()), "result");
        QTEST(GroupNames(Row()), "row");
        QTEST(ActiveGroupName(), "active");
        // Closed groups took their views with them.
        flushDeletes();
        // MakeRow gave each group one view, so the two numbers agree: after CloseRight at 1, for
        // example, g0 and g1 remain with two views.
        QCOMPARE(m_factory->Log().Alive(), int(m_tabs->Groups().size()));
    }

    void nameAndLocationCommands()
    {
        MakeRow(2);
        // Answers in place of the dialog. Building on the current text shows that the dialog was
        // offered the old name, and the "&" must come back as typed from the label, the name and
        // the window title, although Qt reads a single "&" in a tab's text as a mnemonic mark.
        CEditDlg::SetHook([](const QString &, const QString &current) -> std::optional<QString> {
            return current + QStringLiteral(" & 新");
        });
        QCOMPARE(m_tabs->ExecuteGroupCommand(QStringLiteral("GroupTab:Name"), 0, Row()), 1);
        CViewTabFrame *first = Group(Row(), 0);
        QCOMPARE(Row()->Label(0), QStringLiteral("g0 & 新"));
        QCOMPARE(first->Name(), QStringLiteral("g0 & 新"));
        QCOMPARE(first->windowTitle(), QStringLiteral("g0 & 新"));
        QVERIFY(Row()->HeadersOnTop());
        // Moves the headers away from the top, where the check above found them.
        QCOMPARE(m_tabs->ExecuteGroupCommand(QStringLiteral("GroupTab:Location"), 0, Row()), 1);
        QVERIFY(!Row()->HeadersOnTop());
    }

    void collectChildKeepsTheOrder()
    {
        MakeRow(4);
        // Two tabs in g2 so the inner order shows too.
        m_tabs->AddFolderTab(Group(Row(), 2), Item("b"), nullptr, false, QStringLiteral("t2b"));
        // The collecting group's own tab stays first, then the other groups follow from the last
        // to the first, each with its inner order kept: t1 of g1, t3 of g3, t2 and t2b of g2, t0
        // of g0.
        QCOMPARE(m_tabs->ExecuteGroupCommand(QStringLiteral("GroupTab:CollectChild"), 1, Row()), 1);
        QCOMPARE(GroupNames(Row()), QStringLiteral("g1"));
        QCOMPARE(TabLabels(Group(Row(), 0)), QStringLiteral("t1 t3 t2 t2b t0"));
        flushDeletes();
        // Moved views live on in the collecting group.
        QCOMPARE(m_factory->Log().Alive(), 5);
        // Four views from MakeRow and the extra one make five. None destroyed shows that the tabs
        // took their views along instead of getting new ones.
        QCOMPARE(m_factory->Log().destroyed, 0);
    }

    void relocateMovesTheTargetAndMakesRows()
    {
        MakeRow(4);
        QSignalSpy moved(Area(), &CGroupTabArea::PageMovedToRow);
        // g1 is not the active group: the command moves the one it names.
        QCOMPARE(
            m_tabs->ExecuteGroupCommand(QStringLiteral("GroupTab:RelocateNextGroup"), 1, Row()), 1);
        // There was no next row, so the command made one. The moved group is also the active one
        // afterwards, although g3 was active before.
        QCOMPARE(Area()->RowCount(), 2);
        QCOMPARE(GroupNames(Row(0)), QStringLiteral("g0 g2 g3"));
        QCOMPARE(GroupNames(Row(1)), QStringLiteral("g1"));
        QCOMPARE(ActiveGroupName(), QStringLiteral("g1"));
        QCOMPARE(moved.count(), 1);
        QCOMPARE(
            m_tabs->ExecuteGroupCommand(QStringLiteral("GroupTab:ActivatePrevGroup"), 0, Row(1)),
            1);
        // Going to another row activates that row's own current group, here g3, and not its first
        // header.
        QCOMPARE(ActiveGroupName(), QStringLiteral("g3"));
        QCOMPARE(
            m_tabs->ExecuteGroupCommand(QStringLiteral("GroupTab:ActivateNextGroup"), 0, Row(0)),
            1);
        QCOMPARE(ActiveGroupName(), QStringLiteral("g1"));
        // Back up: the emptied row goes.
        QCOMPARE(
            m_tabs->ExecuteGroupCommand(QStringLiteral("GroupTab:RelocatePrevGroup"), 0, Row(1)),
            1);
        QCOMPARE(Area()->RowCount(), 1);
        // The group is added at the end of the row and does not return to its old place between g0
        // and g2.
        QCOMPARE(GroupNames(Row(0)), QStringLiteral("g0 g2 g3 g1"));
    }

    void collectGathersEveryRow()
    {
        MakeRow(3);
        // From "g0 g1 g2", index 0 sends g0 down and leaves "g1 g2". Index 1 is then g2, which
        // joins g0, so the rows are "g1" and "g0 g2".
        m_tabs->ExecuteGroupCommand(QStringLiteral("GroupTab:RelocateNextGroup"), 0, Row());
        m_tabs->ExecuteGroupCommand(QStringLiteral("GroupTab:RelocateNextGroup"), 1, Row());
        QCOMPARE(Area()->RowCount(), 2);
        QCOMPARE(m_tabs->ExecuteGroupCommand(QStringLiteral("GroupTab:Collect"), 0, Row(1)), 1);
        QCOMPARE(Area()->RowCount(), 1);
        // The row the command was given keeps its order and comes first, and g1 from the other row
        // is added behind it.
        QCOMPARE(GroupNames(Row(0)), QStringLiteral("g0 g2 g1"));
    }

    void headerColoursAndAutoColour()
    {
        // With the default colours switched off, headers take their text and background colours
        // from the settings.
        m_settings.m_groupUseDefaultColor = 0;
        m_settings.m_groupTabBkColor = QColor(10, 20, 30);
        MakeRow(2);
        QCOMPARE(Row()->HeaderTextColor(0), m_settings.m_groupTabTextColor);
        QCOMPARE(Row()->HeaderBackgroundColor(1), m_settings.m_groupTabBkColor);
        m_tabs->ExecuteGroupCommand(QStringLiteral("GroupTab:RelocateNextGroup"), 0, Row());
        // Colours follow a header into its new row.
        QCOMPARE(Row(1)->HeaderBackgroundColor(0), m_settings.m_groupTabBkColor);
        // CFrameTabs holds a pointer to this settings object, so changing it and calling
        // ReapplySettings() is enough to reach the rows that already exist. The automatic colour
        // then takes precedence over the background set above.
        m_settings.m_groupAutoColor = 1;
        m_settings.m_groupTabTop = 0;
        m_tabs->ReapplySettings();
        QCOMPARE(Row(0)->HeaderBackgroundColor(0), CGroupTabArea::AutoColorAt(0));
        // Keeps the check above from passing only because the automatic colour happens to equal
        // the set one.
        QVERIFY(Row(0)->HeaderBackgroundColor(0) != m_settings.m_groupTabBkColor);
        QVERIFY(!Row(0)->HeadersOnTop());
        QVERIFY(!Row(1)->HeadersOnTop());
    }

    void switchOrder()
    {
        CViewTabFrame *group = m_tabs->CreateGroupTab(QStringLiteral("g"));
        QSignalSpy title(m_tabs.get(), &CFrameTabs::ActiveFolderChanged);
        for (const char *name : {"a", "b", "c"})
            m_tabs->AddFolderTab(group, Item(name), nullptr, false, QString());
        CFakeViewLog &log = m_factory->Log();
        // The first tab becomes active by itself; the others wait.
        QCOMPARE(log.calls, (QStringList{"init v1"}));
        log.calls.clear();
        title.clear();
        // The chosen view is handled first, then the others are deactivated from left to right,
        // including v2, which was never shown. A view shown for the first time gets "init" alone.
        group->Strip()->SetActiveTab(2);
        QCOMPARE(log.calls, (QStringList{"init v3", "deactivate v1", "deactivate v2"}));
        QCOMPARE(title.count(), 1);
        log.calls.clear();
        // v1 has been shown before, so this time "activate" follows its "init".
        group->Strip()->SetActiveTab(0);
        QCOMPARE(
            log.calls, (QStringList{"init v1", "activate v1", "deactivate v2", "deactivate v3"}));
        log.calls.clear();
        // Closing a tab left of the active one keeps it: no switch.
        group->Strip()->SetActiveTab(1);
        // v2 is now active at index 1. Closing v1 at index 0 shifts v2 to index 0, and this change
        // of index must not count as a switch, so no view may be initialised again.
        log.calls.clear();
        group->Strip()->ExecuteCommand(0, QStringLiteral("FolderTab:Close"));
        QCOMPARE(log.Of(QStringLiteral("init")), QStringList());
        QCOMPARE(fakeName(m_tabs->ActiveView()), QStringLiteral("v2"));
    }

    void lastFolderTabClosesTheGroupOnce()
    {
        MakeRow(2);
        CViewTabFrame *first = Group(Row(), 0);
        // A QPointer turns null when its object is destroyed, which lets the test tell a deferred
        // deletion from an immediate one.
        QPointer<CViewTabFrame> guard(first);
        // The command runs on the strip of the very group it closes, so the group has to outlive
        // the call; destroying it on the spot would take away the strip while its command is still
        // running.
        QCOMPARE(first->Strip()->ExecuteCommand(0, QStringLiteral("FolderTab:Close")), 1);
        // The header leaves at once, the window later.
        QCOMPARE(GroupNames(Row()), QStringLiteral("g1"));
        QVERIFY(guard);
        flushDeletes();
        QVERIFY(!guard);
        QCOMPARE(m_factory->Log().destroyed, 1);
    }

    // The tab a2 is dragged from group A, which is active, to the header of group B. "active" is
    // the group expected in front afterwards: B only for the moves that also show the tab. Shift,
    // Ctrl and Alt decide by themselves, and without a key a menu asks.
    void dropMovesFolderTab_data()
    {
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("menuChoice"); // 0 dismissed, 1 移動, 2 移動して表示
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QString>("active");
        QTest::newRow("shift: move and show") << int(Qt::ShiftModifier) << 0 << true << "B";
        QTest::newRow("ctrl: move") << int(Qt::ControlModifier) << 0 << true << "A";
        QTest::newRow("alt: move") << int(Qt::AltModifier) << 0 << true << "A";
        QTest::newRow("menu: move") << 0 << 1 << true << "A";
        QTest::newRow("menu: move and show") << 0 << 2 << true << "B";
        QTest::newRow("menu dismissed") << 0 << 0 << false << "A";
    }
    void dropMovesFolderTab()
    {
        QFETCH(int, keys);
        QFETCH(int, menuChoice);
        QFETCH(bool, moved);
        // B is made first so that A, made last, is active and its strip is the one in view to drag
        // from.
        CViewTabFrame *b = m_tabs->CreateGroupTab(QStringLiteral("B"));
        m_tabs->AddFolderTab(b, Item("b"), nullptr, true, QStringLiteral("b1"));
        CViewTabFrame *a = m_tabs->CreateGroupTab(QStringLiteral("A"));
        m_tabs->AddFolderTab(a, Item("a"), nullptr, true, QStringLiteral("a1"));
        m_tabs->AddFolderTab(a, Item("c"), nullptr, true, QStringLiteral("a2"));
        // Locked beforehand so that the checks below can see the lock travel with the tab.
        a->Strip()->ExecuteCommand(1, QStringLiteral("FolderTab:Lock"));
        CPluginView *view = a->Strip()->GetView(1);
        CKeyState::SetHook([keys] { return Qt::KeyboardModifiers(keys); });
        QStringList offered;
        // Notes the entries offered and picks one in place of the user. menuChoice counts from 1,
        // so 2 takes the entry at index 1, and 0 returns null, as if the menu had been dismissed.
        CPopupMenu::SetHook([&](QMenu &menu) -> QAction * {
            for (QAction *action : menu.actions())
                offered.append(action->text());
            return menuChoice ? menu.actions().at(menuChoice - 1) : nullptr;
        });
        // Drag a2 out of A's strip and drop it on B's header.
        QWidget *bar = a->Strip()->TabBar();
        // The tab's rectangle is relative to the bar and has to be mapped, whereas HeaderRect() is
        // used as a global position as it stands.
        const QPoint start = bar->mapToGlobal(a->Strip()->TabBar()->tabRect(1).center());
        const QPoint target = Row()->HeaderRect(Row()->IndexOf(b)).center();
        // All three events go to the source bar, even the ones over B's header: while a button is
        // held, Qt keeps sending mouse events to the widget that was pressed.
        sendMouse(bar, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        sendMouse(bar, QEvent::MouseMove, target, Qt::NoButton, Qt::LeftButton);
        QVERIFY(m_tabs->DropFeedback()->isVisible());
        sendMouse(bar, QEvent::MouseButtonRelease, target, Qt::LeftButton, Qt::NoButton);
        QVERIFY(!m_tabs->DropFeedback()->isVisible());
        // The menu may appear only when no key was held.
        QCOMPARE(offered.isEmpty(), keys != 0);
        if (!offered.isEmpty())
            QCOMPARE(offered, (QStringList{"移動", "移動して表示"}));
        QCOMPARE(TabLabels(b), moved ? QStringLiteral("b1 a2") : QStringLiteral("b1"));
        QCOMPARE(TabLabels(a), moved ? QStringLiteral("a1") : QStringLiteral("a1 a2"));
        if (moved) {
            // The moved tab becomes B's active one even where A stays the active group, and it
            // keeps the same view object.
            QCOMPARE(b->Strip()->GetActiveView(), view);
            QVERIFY(b->Strip()->IsTabLocked(1));
            // isVisibleTo() asks whether the view would show if B did, so it also holds while B is
            // hidden behind A.
            QVERIFY(view->isVisibleTo(b));
        }
        QTEST(ActiveGroupName(), "active");
        flushDeletes();
        QCOMPARE(m_factory->Log().destroyed, 0);
    }

    void droppingTheLastTabClosesTheSourceGroup()
    {
        CViewTabFrame *b = m_tabs->CreateGroupTab(QStringLiteral("B"));
        m_tabs->AddFolderTab(b, Item("b"), nullptr, true, QStringLiteral("b1"));
        CViewTabFrame *a = m_tabs->CreateGroupTab(QStringLiteral("A"));
        CPluginView *view = m_tabs->AddFolderTab(a, Item("a"), nullptr, true, QStringLiteral("a1"));
        QPointer<CViewTabFrame> source(a);
        // With Shift held the drop needs no menu and brings the target group to the front.
        CKeyState::SetHook([] { return Qt::KeyboardModifiers(Qt::ShiftModifier); });
        // Calls the drop directly with a global position, without the mouse events of the drag. a1
        // was A's only tab, so A closes once it has left, while its view lives on in B.
        m_tabs->DropFolderTab(a->Strip(), Row()->HeaderRect(Row()->IndexOf(b)).center());
        QCOMPARE(GroupNames(Row()), QStringLiteral("B"));
        QCOMPARE(ActiveGroupName(), QStringLiteral("B"));
        flushDeletes();
        QVERIFY(!source);
        QCOMPARE(b->Strip()->GetView(1), view);
        QCOMPARE(m_factory->Log().destroyed, 0);
        // Onto its own header, or nowhere: nothing.
        m_tabs->DropFolderTab(b->Strip(), Row()->HeaderRect(Row()->IndexOf(b)).center());
        // This point lies inside the 900 × 600 area but below the headers.
        m_tabs->DropFolderTab(b->Strip(), Area()->mapToGlobal(QPoint(450, 500)));
        QCOMPARE(TabLabels(b), QStringLiteral("b1 a1"));
    }

    void showInCurrentTabAndAddView()
    {
        // Without a group there is no current tab, so the first call makes group "a" with the view
        // v1 and then browses it. The second finds v1 and browses it again, which is why the log
        // names the same view twice.
        QCOMPARE(m_tabs->ShowInCurrentTab(Item("a")), 1);
        QCOMPARE(ActiveGroupName(), QStringLiteral("a"));
        QCOMPARE(m_factory->Log().Of(QStringLiteral("browse")), QStringList{"v1"});
        QCOMPARE(m_tabs->ShowInCurrentTab(Item("b")), 1);
        QCOMPARE(m_factory->Log().Of(QStringLiteral("browse")), (QStringList{"v1", "v1"}));
        QCOMPARE(m_tabs->ActiveView()->GetFolder(), Item("b"));
        // With false the new tab joins the active group in the background: the strip has two tabs,
        // yet v1 stays active.
        CPluginView *added = m_tabs->AddView(Item("c"), false);
        QVERIFY(added);
        QCOMPARE(m_tabs->Groups().size(), 1);
        QCOMPARE(m_tabs->ActiveStrip()->GetTabsNum(), 2);
        QCOMPARE(fakeName(m_tabs->ActiveView()), QStringLiteral("v1"));
    }

    void toolTipShowsTheFolderPath()
    {
        MakeRow(1);
        CViewTabCtrl *strip = m_tabs->ActiveStrip();
        const QPoint pos = strip->TabBar()->tabRect(0).center();
        // A hand-made help event takes the place of hovering, so there is no delay to wait for.
        QHelpEvent help(QEvent::ToolTip, pos, strip->TabBar()->mapToGlobal(pos));
        QApplication::sendEvent(strip->TabBar(), &help);
        QVERIFY2(QToolTip::text().contains(m_dir.FilePath("a")), qPrintable(QToolTip::text()));
        // The tool tip's text is shared by the whole application and would otherwise still be
        // there for a later test.
        QToolTip::hideText();
    }

    void headerContextMenuActsOnTheClickedHeader()
    {
        MakeRow(3);
        QStringList top;
        // Separators are noted as "-", so the comparison below covers the grouping of the menu as
        // well as the order of its entries.
        CPopupMenu::SetHook([&](QMenu &menu) -> QAction * {
            for (QAction *action : menu.actions())
                top.append(action->isSeparator() ? QStringLiteral("-") : action->text());
            return menu.actions().at(0); // "タブを閉じる(&C)"
        });
        QWidget *bar = Row()->TabBar();
        const QPoint at = Row()->HeaderRect(0).center();
        // MakeRow(3) leaves g2 active and the click goes to header 0. That g0 is the one missing
        // at the end shows that the menu acts on the header under the mouse.
        sendMouse(bar, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        sendMouse(bar, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
        QCOMPARE(top,
            (QStringList{"タブを閉じる(&C)", "複数のタブを閉じる(&M)", "名前の変更(&N)",
                "前のグループへタブを配置", "次のグループへタブを配置", "グループを纏める",
                "グループ内のタブを纏める", "タブの配置を変更", "-", "お気に入りに追加(&F)"}));
        QCOMPARE(GroupNames(Row()), QStringLiteral("g1 g2"));
    }

    void favouritesGetTheTabs()
    {
        MakeRow(1);
        // Added in the background and without a name: t0 stays active, and the tab is called "b"
        // after its folder.
        m_tabs->AddFolderTab(m_tabs->ActiveGroup(), Item("b"), nullptr, false, QString());
        QString name;
        QList<CFrameTabs::FavoriteEntry> entries;
        bool group = false;
        // The sink stores what it is given in the locals above, so each command overwrites the
        // result of the one before.
        m_tabs->SetFavoriteSink(
            [&](const QString &n, const QList<CFrameTabs::FavoriteEntry> &e, bool g) {
                name = n;
                entries = e;
                group = g;
            });
        QCOMPARE(m_tabs->ExecuteGroupCommand(QStringLiteral("GroupTab:Favorite")), 1);
        QCOMPARE(name, QStringLiteral("g0"));
        QVERIFY(group);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(1).name, QStringLiteral("b"));
        QCOMPARE(entries.at(1).path, m_dir.FilePath("b"));
        // The folder tab command passes on the active tab alone, with the group flag off. That is
        // t0, hence the path of "a" and not of "b".
        QCOMPARE(m_tabs->ExecuteFolderTabCommand(QStringLiteral("FolderTab:Favorite")), 1);
        QVERIFY(!group);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.at(0).path, m_dir.FilePath("a"));
    }

    void commandNamesInCatalogueOrder()
    {
        // Comparing string lists takes the order into account, so moving an entry fails as much as
        // dropping one. The names do not cover all that ExecuteGroupCommand accepts: Collect and
        // CollectChild, used in tests above, are not among them.
        QCOMPARE(CFrameTabs::GroupCommandNames(),
            (QStringList{"GroupTab:Name", "GroupTab:RelocatePrevGroup",
                "GroupTab:RelocateNextGroup", "GroupTab:Close", "GroupTab:CloseRight",
                "GroupTab:CloseLeft", "GroupTab:CloseOther", "GroupTab:CloseAllTabs",
                "GroupTab:Location", "GroupTab:Favorite", "GroupTab:CloseAllGroups",
                "GroupTab:ActivateLeft", "GroupTab:ActivateRight", "GroupTab:ActivatePrevGroup",
                "GroupTab:ActivateNextGroup"}));
    }
};

// Generates a main() with a QApplication, which the widgets in these tests need.
QTEST_MAIN(TestFrameTabs)
#include "tst_frametabs.moc"
