// The frame's command dispatch, menu ids, key bindings and pre-translation,
// on a real frame with fake views.
#include "app/CFrameCommands.h"
#include "app/CFramePreTranslate.h"
#include "app/CKestruneApp.h"
#include "app/CMainFrame.h"
#include "app/CMainMenu.h"
#include "krview/CKRCommandNames.h"
#include "krview/list/CListKeyTable.h"
#include "platform/CColorTabBar.h"
#include "platform/CGroupTabArea.h"
#include "platform/CGroupTabRow.h"
#include "platform/CIniFile.h"
#include "platform/CPopupMenu.h"
#include "support/CFakeViewFactory.h"
#include "support/CMessageRecorder.h"
#include "support/CTabFolders.h"
#include "support/CTestProgramFolder.h"
#include "tabs/CFrameTabs.h"
#include "tabs/CViewTabCtrl.h"
#include "tabs/CViewTabFrame.h"

#include <QAction>
#include <QClipboard>
#include <QDockWidget>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QStringListModel>
#include <QtTest>

namespace {

// Deletions queued with deleteLater() wait for an event loop, which these tests mostly don't run.
// This delivers the pending ones at once; the null receiver means those of all objects in this
// thread.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Goes straight to the target through sendEvent(), so a held button can be claimed without a press
// before it. One notch is a delta of 120, positive for up and negative for down.
void sendWheel(QWidget *target, int delta, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys)
{
    const QPoint pos = target->rect().center();
    // The null QPoint is the pixel delta, so a receiver has only the angle delta to go by.
    QWheelEvent event(QPointF(pos), QPointF(target->mapToGlobal(pos)), QPoint(), QPoint(0, delta),
        buttons, keys, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// Takes a screen point, as the header rectangles are in screen coordinates, and maps it into the
// target. Only the press is sent, no release, so what the callers check must happen on the press.
void sendMiddlePress(QWidget *target, const QPoint &globalPos)
{
    const QPoint pos = target->mapFromGlobal(globalPos);
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(pos), QPointF(globalPos), Qt::MiddleButton,
        Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A list inside a view that asks the host's bindings first, as the view
// plug-in's list does.
class CBindingList : public QObject
{
public:
    // The filter ends with this object, which the tests keep on the stack: it goes at the end of
    // the test, before cleanup() destroys the frame it refers to.
    CBindingList(CMainFrame &frame, QListView *list) : m_frame(frame)
    {
        list->installEventFilter(this);
    }
    // True stops the key before the list sees it, so a key whose binding ran has no second effect
    // in the list. An answer of 0 lets the key go on to the list and from there to the frame.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const bool alt = key->modifiers() & Qt::AltModifier;
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        // The bindings are asked with key codes in which A is 0x41. F is five places after A, so
        // it gives 0x41 + 5 = 0x46. Keys other than letters are passed with their Qt code.
        int vk = key->key();
        if (vk >= Qt::Key_A && vk <= Qt::Key_Z)
            vk = 0x41 + (vk - Qt::Key_A);
        return m_frame.Commands().KeyCommandExecute(vk, shift, ctrl, alt) != 0;
    }

private:
    CMainFrame &m_frame;
};

} // namespace

// Drives a real CMainFrame whose views come from a fake factory. The fake views write what reaches
// them into a log, as "v2 View:Copy" for the second view opened, and the tests compare that log
// and the tab counts. init() and cleanup() run around each test and each data row, so view numbers
// start again at v1.
class TestFrameCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void dispatch_data();
    void dispatch();
    void missingTargetsAnswerZero();
    void catalogueHoldsEachNameOnce();
    void menuIdsRunTheirCommands_data();
    void menuIdsRunTheirCommands();
    void keyCommandExecuteNeedsAnActiveFolderTab();
    void bindingThatClosesTheCallingView();
    void choiceThatClosesTheCallingGroup();
    void ctrlNMakesAGroupTab();
    void editBoxKeepsItsEditKeys();
    void tabCyclesShownPanes();
    void middleClickClosesAnInactiveGroupTab();
    void rightButtonWheelSwitchesFolderTabs();
    void wheelOverGroupHeaders();
    void boundAltLetterRunsAndMenuStaysShut();
    void backButtonGoesBack();
    void keyBindingsAreSavedWithTheSettings();
    void shippedDefaultsUseTheCatalogue();

private:
    // The frame holds a raw pointer to the factory, so the factory must outlive it. Members are
    // destroyed in reverse order, which gives the same sequence as cleanup() if that did not run.
    std::unique_ptr<CTestProgramFolder> m_program;
    std::unique_ptr<CMessageRecorder> m_messages;
    std::unique_ptr<CFakeViewFactory> m_factory;
    std::unique_ptr<CMainFrame> m_frame;
    CTabFolders m_dirs;

    CMainFrame &Frame() { return *m_frame; }
    CFakeViewLog &Log() { return m_factory->Log(); }
    CFrameTabs *Tabs() { return m_frame->Tabs(); }
    CGroupTabRow *Row() { return Tabs()->Area()->Row(0); }
    // With newGroup the folder gets a group tab of its own, otherwise it joins the active one. A
    // failed QCOMPARE here leaves only this helper: the test is marked as failed but its next
    // lines still run.
    void Open(const QString &name, bool newGroup)
    {
        QCOMPARE(Frame().OpenFolder(m_dirs.Item(name), QString(), true, newGroup), 1);
    }
    // A second call with the same key adds another named entry to that key's array and does not
    // replace the first; this is how a test gets a key with a choice.
    void Bind(const QString &key, const QString &name, const QStringList &commands)
    {
        CKeyCommandManager &store = Frame().Commands().KeyCommands();
        store.AddKeyCommand(store.FindOrAddKeyArray(key), name)->Commands() = commands;
    }
    // Needed by the tests that depend on focus, visibility or real key events. The pointer serves
    // as a yes or no for QVERIFY: null when the window was not exposed in time.
    QWidget *ShowFrame()
    {
        Frame().show();
        if (!QTest::qWaitForWindowExposed(&Frame()))
            return nullptr;
        Frame().activateWindow();
        return &Frame();
    }
};

void TestFrameCommands::init()
{
    m_program = std::make_unique<CTestProgramFolder>();
    m_messages = std::make_unique<CMessageRecorder>();
    m_factory = std::make_unique<CFakeViewFactory>();
    m_frame = std::make_unique<CMainFrame>(m_factory.get());
    QVERIFY(m_frame->Create());
    // The fake views accept a command with "View:" anywhere in it, so "FolderTab:View:Copy" counts
    // as handled by the view too. Others are answered with 0 and go on to the tabs.
    Log().answer = [](const QString &command) { return command.contains(u"View:") ? 1 : 0; };
}

void TestFrameCommands::cleanup()
{
    // The hook may hold references to locals of the test that has just returned, so it goes before
    // anything else can open a menu.
    CPopupMenu::SetHook({});
    m_frame.reset();
    // Views queued for deletion must go while the factory lives, because their destruction is
    // written to the log it owns.
    flushDeletes();
    m_factory.reset();
    m_messages.reset();
    m_program.reset();
}

// The rows assume the folders opened by dispatch(): c in one group, then a and b in a second, so
// the active view is b's, v3. A tabsLeft of 0 means that the tab count is not checked.
void TestFrameCommands::dispatch_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("viewSaw");
    QTest::addColumn<int>("tabsLeft");
    QTest::addColumn<int>("groupsLeft");
    QTest::newRow("view") << "View:Copy" << 1 << QStringList{"v3 View:Copy"} << 2 << 2;
    QTest::newRow("view wins over folder tab")
        << "FolderTab:View:Copy" << 1 << QStringList{"v3 FolderTab:View:Copy"} << 2 << 2;
    // The view declines this one and it is not in the log, so viewSaw is empty. Tab b closes and a
    // stays: one tab, still two groups.
    QTest::newRow("folder tab") << "FolderTab:Close" << 1 << QStringList() << 1 << 2;
    QTest::newRow("group tab anywhere in the name")
        << "XGroupTab:Close" << 0 << QStringList() << 2 << 2;
    // The active group goes with both a and b, and c's group is left. The strip then active is
    // another one, so its tabs are not counted.
    QTest::newRow("group tab") << "GroupTab:Close" << 1 << QStringList() << 0 << 1;
    QTest::newRow("other context") << "Favorite:Open" << 0 << QStringList() << 2 << 2;
}

void TestFrameCommands::dispatch()
{
    QFETCH(QString, command);
    QFETCH(int, result);
    QFETCH(QStringList, viewSaw);
    QFETCH(int, tabsLeft);
    QFETCH(int, groupsLeft);
    Open("c", true);
    Open("a", true);
    Open("b", false);
    QCOMPARE(Frame().DispatchCommand(command), result);
    QCOMPARE(Log().Of("command"), viewSaw);
    QCOMPARE(Tabs()->Groups().size(), groupsLeft);
    if (tabsLeft > 0)
        QCOMPARE(Tabs()->ActiveStrip()->GetTabsNum(), tabsLeft);
    flushDeletes();
}

// Two stages: first no group tab at all, then a group tab without a folder tab. "GroupTab:Close"
// is left out of the second, as it would have a target there.
void TestFrameCommands::missingTargetsAnswerZero()
{
    for (const char *command : {"View:Copy", "GroupTab:Close", "FolderTab:Close"})
        QCOMPARE(Frame().DispatchCommand(command), 0);
    QVERIFY(Tabs()->CreateGroupTab());
    QCOMPARE(Frame().DispatchCommand("View:Copy"), 0);
    QCOMPARE(Frame().DispatchCommand("FolderTab:Close"), 0);
    QVERIFY(Log().Of("command").isEmpty());
}

void TestFrameCommands::catalogueHoldsEachNameOnce()
{
    const QStringList kr = CKRCommandNames::All();
    QCOMPARE(kr.size(), 37);
    // Of the four names of the second list two are new: "View:Copy" and "FolderTab:Close" are
    // known already, while "view:copy" differs in case and counts as a name of its own, like
    // "View:Extra".
    const QStringList catalogue = CFrameCommands::Catalogue(
        {kr, {"View:Copy", "FolderTab:Close", "view:copy", "View:Extra"}});
    // A set drops repeats, so equal sizes prove that the list has none.
    QCOMPARE(QSet<QString>(catalogue.cbegin(), catalogue.cend()).size(), catalogue.size());
    // KRView, two new names of the second plug-in, ten folder-tab commands, the
    // setting and favourite, fifteen group-tab commands.
    QCOMPARE(catalogue.size(), 37 + 2 + 10 + 2 + 15);
    for (const char *name :
        {"View:Copy", "view:copy", "FolderTab:ViewSetting", "FolderTab:Favorite",
            "FolderTab:ActivateLeft", "GroupTab:Close", "GroupTab:ActivateNextGroup"})
        QVERIFY2(catalogue.contains(name), name);
    // Names that must stay out of the list offered for key bindings.
    for (const char *name : {"FolderTab:Lock", "GroupTab:Collect", "GroupTab:CollectChild"})
        QVERIFY2(!catalogue.contains(name), name);
    // The frame made without plug-ins has the tab commands only.
    QCOMPARE(Frame().Commands().Catalogue(), CFrameCommands::Catalogue({}));
}

// Both folders are in one group and b is active, so the view that answers is v2. Closing the
// others leaves b alone, closing the active tab leaves a: one tab in both cases.
void TestFrameCommands::menuIdsRunTheirCommands_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("viewSaw");
    QTest::addColumn<int>("tabsLeft");
    QTest::newRow("edit copy") << 40023 << QStringList{"v2 View:Copy"} << 2;
    QTest::newRow("edit invert") << 40026 << QStringList{"v2 View:InvertSelect"} << 2;
    // This row and the next expect silence: the log stays empty and both tabs remain, so an id
    // without a command must not fall through to another one.
    QTest::newRow("accelerator copy id does nothing") << 57634 << QStringList() << 2;
    QTest::newRow("edit id without a name") << 40030 << QStringList() << 2;
    QTest::newRow("folder tab close") << 40300 << QStringList() << 1;
    QTest::newRow("folder tab close others") << 40304 << QStringList() << 1;
}

void TestFrameCommands::menuIdsRunTheirCommands()
{
    QFETCH(int, id);
    QFETCH(QStringList, viewSaw);
    QFETCH(int, tabsLeft);
    Open("a", true);
    Open("b", false);
    // Checked before the command runs, while there are a group tab and two folder tabs for these
    // items to act on.
    for (int edit : {40021, 40023, 40027, 40200, 40201, 40300, 40306})
        QVERIFY(Frame().MainMenu()->Action(edit)->isEnabled());
    Frame().OnCommand(id);
    QCOMPARE(Log().Of("command"), viewSaw);
    QCOMPARE(Tabs()->ActiveStrip()->GetTabsNum(), tabsLeft);
    QCOMPARE(CFrameCommands::CommandForMenuId(40201), QStringLiteral("GroupTab:Close"));
    flushDeletes();
}

// 0x57 is W, and the flags are shift, ctrl, alt in that order. In an empty group the binding is
// refused with 0, though its command needs only the group. With folder a in it the same call
// answers 1 and closes the group.
void TestFrameCommands::keyCommandExecuteNeedsAnActiveFolderTab()
{
    Bind("Ctrl+W", "閉じる", {"GroupTab:Close"});
    QVERIFY(Tabs()->CreateGroupTab());
    QCOMPARE(Frame().Commands().KeyCommandExecute(0x57, false, true, false), 0);
    QCOMPARE(Tabs()->Groups().size(), 1);
    Open("a", false);
    QCOMPARE(Frame().Commands().KeyCommandExecute(0x57, false, true, false), 1);
    QCOMPARE(Tabs()->Groups().size(), 0);
    flushDeletes();
}

// The command runs from inside the key handler of the view it closes. Destroying the view there
// would return into a dead object, so it must leave the strip at once but die later.
void TestFrameCommands::bindingThatClosesTheCallingView()
{
    Bind("Ctrl+W", "閉じる", {"FolderTab:Close"});
    Open("a", true);
    Open("b", false);
    QVERIFY(ShowFrame());
    int answer = -1;
    // Plays the part of a view that asks the host's bindings from its own key handler, and keeps
    // the answer for the check below.
    Log().keyHook = [&](CFakeView *, QKeyEvent *event) {
        if (event->key() != Qt::Key_W)
            return false;
        answer = Frame().Commands().KeyCommandExecute(
            0x57, false, event->modifiers() & Qt::ControlModifier, false);
        return answer != 0;
    };
    QWidget *view = Tabs()->ActiveView();
    // Both views must accept focus: the closing one to receive the key, the other to take over the
    // keyboard afterwards.
    for (int i = 0; i < 2; ++i)
        Tabs()->ActiveStrip()->GetView(i)->setFocusPolicy(Qt::StrongFocus);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(answer, 1);
    QCOMPARE(Tabs()->ActiveStrip()->GetTabsNum(), 1);
    // The keyboard goes on in the tab shown now.
    QCOMPARE(QApplication::focusWidget(), Tabs()->ActiveView());
    // Still 0 although the tab is gone: the deletion is only queued. QTRY_COMPARE then runs the
    // event loop until v2, the view of b, is destroyed.
    QCOMPARE(Log().destroyed, 0);
    QTRY_COMPARE(Log().destroyed, 1);
    QCOMPARE(Log().Of("destroy"), QStringList{"v2"});
}

// Two bindings on one key bring up a menu of their names. The second is chosen, whose first
// command closes the group of the view that is still handling the key, so the commands after it
// have lost their target.
void TestFrameCommands::choiceThatClosesTheCallingGroup()
{
    Bind("Ctrl+W", "タブを閉じる", {"FolderTab:Close"});
    Bind("Ctrl+W", "グループを閉じる", {"GroupTab:Close", "View:Copy"});
    Open("a", true);
    Open("b", false);
    QVERIFY(ShowFrame());
    QStringList texts;
    // Stands in for the user: notes the captions, then picks the second entry. value(1) gives null
    // instead of failing when the menu is shorter, and the texts compared below then show why.
    CPopupMenu::SetHook([&](QMenu &menu) -> QAction * {
        for (QAction *action : menu.actions())
            texts.append(action->text());
        return menu.actions().value(1);
    });
    int answer = -1;
    Log().keyHook = [&](CFakeView *, QKeyEvent *event) {
        if (event->key() != Qt::Key_W)
            return false;
        answer = Frame().Commands().KeyCommandExecute(0x57, false, true, false);
        return answer != 0;
    };
    QWidget *view = Tabs()->ActiveView();
    view->setFocusPolicy(Qt::StrongFocus);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(texts, (QStringList{"タブを閉じる", "グループを閉じる"}));
    // The group went; its view was no target of "View:Copy" any more.
    QCOMPARE(answer, 1);
    QCOMPARE(Tabs()->Groups().size(), 0);
    QVERIFY(Log().Of("command").isEmpty());
    // Both views of the group were only queued for deletion, so the count reaches 0 once the event
    // loop runs.
    QTRY_COMPARE(Log().Alive(), 0);
}

void TestFrameCommands::ctrlNMakesAGroupTab()
{
    Open("a", true);
    QVERIFY(ShowFrame());
    QWidget *view = Tabs()->ActiveView();
    view->setFocusPolicy(Qt::StrongFocus);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(Tabs()->Groups().size(), 2);
    // A binding of the list comes first.
    Bind("Ctrl+N", "n", {"View:Refresh"});
    auto *list = new QListView(view);
    CBindingList binding(Frame(), list);
    list->show();
    list->setFocus();
    Open("b", false);
    QTest::keyClick(Tabs()->ActiveView(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(Tabs()->Groups().size(), 3);
}

// The same kind of key meets two receivers. A line edit must get its copy key before the frame's
// accelerators do; a view that has no use for it must not turn it into a command.
void TestFrameCommands::editBoxKeepsItsEditKeys()
{
    Open("a", true);
    QVERIFY(ShowFrame());
    QDockWidget *pane = Frame().Pane(224);
    auto *edit = new QLineEdit(QStringLiteral("テキスト"), pane);
    pane->setWidget(edit);
    pane->show();
    pane->raise();
    edit->setFocus();
    edit->selectAll();
    // A known text on the clipboard makes both outcomes visible: replaced when the edit box
    // copied, unchanged when nobody did.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("テキスト"));
    // In a control that does not take it, the frame's accelerator swallows it.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QWidget *view = Tabs()->ActiveView();
    view->setFocusPolicy(Qt::StrongFocus);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QCOMPARE(Log().Of("command"), QStringList());
}

void TestFrameCommands::tabCyclesShownPanes()
{
    QVERIFY(ShowFrame());
    QList<QLineEdit *> edits;
    // Side by side, so each is shown when it is visible.
    const Qt::DockWidgetArea areas[]
        = {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea, Qt::BottomDockWidgetArea};
    int place = 0;
    for (int id : {221, 220, 224}) {
        QDockWidget *pane = Frame().Pane(id);
        auto *edit = new QLineEdit(pane);
        pane->setWidget(edit);
        // removeDockWidget() also hides the pane, and adding it again does not show it. Pane 220
        // therefore stays hidden, with its edit box as edits[1], and cycling has to pass over it.
        Frame().removeDockWidget(pane);
        Frame().addDockWidget(areas[place++], pane);
        edits.append(edit);
    }
    // Only the folder tree pane and the property pane are shown.
    Frame().Pane(221)->show();
    Frame().Pane(224)->show();
    // Being shown is not enough: the pane counts only once it has a visible region, which comes
    // with the layout after show().
    QTRY_VERIFY(!Frame().Pane(224)->visibleRegion().isEmpty());
    edits[2]->activateWindow();
    edits[2]->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), edits[2]);
    CFramePreTranslate stage(&Frame());
    // With two panes shown, both values of the flag lead to the other one: from edits[2] to
    // edits[0] with true, and back with false.
    QVERIFY(stage.CyclePanes(edits[2], true));
    QCOMPARE(QApplication::focusWidget(), edits[0]);
    QVERIFY(stage.CyclePanes(edits[0], false));
    QCOMPARE(QApplication::focusWidget(), edits[2]);
    // Through the event filter; Ctrl+Tab is no cycling.
    QTest::keyClick(edits[2], Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), edits[0]);
    QTest::keyClick(edits[0], Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), edits[0]);
    // With one pane shown there is nowhere to go; the key stays the control's.
    Frame().Pane(224)->hide();
    QVERIFY(!stage.CyclePanes(edits[0], true));
    QVERIFY(!stage.CyclePanes(Frame().centralWidget(), true));
}

void TestFrameCommands::middleClickClosesAnInactiveGroupTab()
{
    Open("a", true);
    Open("b", true);
    Open("c", true);
    QVERIFY(ShowFrame());
    CGroupTabRow *row = Row();
    QCOMPARE(row->CurrentIndex(), 2);
    // Kept from the time when a header was there: the last press needs this place after the group
    // tabs are gone.
    const QPoint point = row->HeaderRect(0).center();
    sendMiddlePress(row->TabBar(), point);
    QCOMPARE(row->Count(), 2);
    QCOMPARE(row->Label(0), Tabs()->Groups()[0]->Name());
    // The active group is still c's. Its index falls from 2 to 1 because a header before it went.
    QCOMPARE(row->CurrentIndex(), 1);
    // The last group tab of the row, then nothing under the point.
    sendMiddlePress(row->TabBar(), row->HeaderRect(0).center());
    sendMiddlePress(row->TabBar(), row->HeaderRect(0).center());
    QCOMPARE(Tabs()->Groups().size(), 0);
    sendMiddlePress(Frame().centralWidget(), point);
    flushDeletes();
}

// Without a button the wheel belongs to the list under the pointer. With the right button held it
// must switch folder tabs instead, and the list must not scroll as well.
void TestFrameCommands::rightButtonWheelSwitchesFolderTabs()
{
    Open("a", true);
    Open("b", false);
    QVERIFY(ShowFrame());
    auto *list = new QListView(Tabs()->ActiveView());
    auto *model = new QStringListModel(list);
    QStringList rows;
    // 200 rows in a list 100 pixels high leave room to scroll, so a wheel step that reaches the
    // list shows in the scroll bar.
    for (int i = 0; i < 200; ++i)
        rows.append(QString::number(i));
    model->setStringList(rows);
    list->setModel(model);
    list->resize(200, 100);
    list->show();
    QCOMPARE(Tabs()->ActiveStrip()->GetActiveTab(), 1);
    sendWheel(list->viewport(), -120, Qt::NoButton, Qt::NoModifier);
    const int scrolled = list->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);
    sendWheel(list->viewport(), 120, Qt::RightButton, Qt::NoModifier);
    // The list is not at its top, so an upward step that slipped through would have changed this
    // value.
    QCOMPARE(list->verticalScrollBar()->value(), scrolled);
    QCOMPARE(Tabs()->ActiveStrip()->GetActiveTab(), 0);
}

void TestFrameCommands::wheelOverGroupHeaders()
{
    Open("a", true);
    Open("b", true);
    Open("c", true);
    QVERIFY(ShowFrame());
    CGroupTabRow *row = Row();
    QWidget *bar = row->TabBar();
    // A copy of the order at the start. Later steps close some of these groups, so the pointers
    // serve only for comparing and must not be dereferenced.
    const QList<CViewTabFrame *> groups = Tabs()->Groups();
    row->SetCurrentIndex(0);
    // Shift+up at the first place, and no keys at all: nothing.
    sendWheel(bar, 120, Qt::NoButton, Qt::ShiftModifier);
    sendWheel(bar, 120, Qt::NoButton, Qt::NoModifier);
    sendWheel(bar, -120, Qt::NoButton, Qt::NoModifier);
    QCOMPARE(row->CurrentIndex(), 0);
    QCOMPARE(Tabs()->Groups(), groups);
    // Shift+down moves the active group tab right.
    sendWheel(bar, -120, Qt::NoButton, Qt::ShiftModifier);
    QCOMPARE(row->CurrentIndex(), 1);
    QCOMPARE(Tabs()->Groups(), (QList<CViewTabFrame *>{groups[1], groups[0], groups[2]}));
    // Ctrl: the neighbours.
    sendWheel(bar, -120, Qt::NoButton, Qt::ControlModifier);
    QCOMPARE(row->CurrentIndex(), 2);
    sendWheel(bar, 120, Qt::NoButton, Qt::ControlModifier);
    QCOMPARE(row->CurrentIndex(), 1);
    // Ctrl+Shift+up closes the left neighbour and keeps the active one.
    sendWheel(bar, 120, Qt::NoButton, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Tabs()->Groups(), (QList<CViewTabFrame *>{groups[0], groups[2]}));
    QCOMPARE(Tabs()->ActiveGroup(), groups[0]);
    // Downwards it is the right neighbour: a, c becomes a. Together with the step before, the
    // active group has lost both neighbours and is the only one left.
    sendWheel(bar, -120, Qt::NoButton, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Tabs()->Groups(), (QList<CViewTabFrame *>{groups[0]}));
    flushDeletes();
}

// The list's filter is asked before the menu bar. A binding that ran must use up the Alt key
// stroke, or the command would run and a menu open as well.
void TestFrameCommands::boundAltLetterRunsAndMenuStaysShut()
{
    Open("a", true);
    QVERIFY(ShowFrame());
    auto *list = new QListView(Tabs()->ActiveView());
    CBindingList binding(Frame(), list);
    list->show();
    list->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), list);
    Bind("Alt+F", "コピー", {"View:Copy"});
    QTest::keyClick(list, Qt::Key_F, Qt::AltModifier);
    QCOMPARE(Log().Of("command"), QStringList{"v1 View:Copy"});
    QVERIFY(!QApplication::activePopupWidget());
    // Unbound: the File menu opens.
    QTest::keyClick(list, Qt::Key_E, Qt::AltModifier);
    QCOMPARE(Log().Of("command"), QStringList{"v1 View:Copy"});
    QTRY_VERIFY(QApplication::activePopupWidget());
    // An open popup keeps the keyboard and mouse to itself and would disturb what follows.
    QApplication::activePopupWidget()->close();
}

// The side buttons of the mouse reach the active view as commands. A click is a press and a
// release, and one log entry for each shows that only one of the two counts.
void TestFrameCommands::backButtonGoesBack()
{
    Open("a", true);
    QVERIFY(ShowFrame());
    QWidget *view = Tabs()->ActiveView();
    QTest::mouseClick(view, Qt::BackButton);
    QTest::mouseClick(view, Qt::ForwardButton);
    QCOMPARE(Log().Of("command"), (QStringList{"v1 View:Back", "v1 View:Forward"}));
}

void TestFrameCommands::keyBindingsAreSavedWithTheSettings()
{
    Bind("Ctrl+W", "閉じる", {"FolderTab:Close"});
    QVERIFY(Frame().SaveFrameSettings());
    // A second store, so that the label compared below comes from the saved file and not from the
    // frame's memory.
    CKeyCommandManager store;
    QVERIFY(store.LoadKeyCommands(m_program->SettingsFolder() + "KR_KEY.ini"));
    QCOMPARE(store.BindingLabel("Ctrl+W"), QString::fromUtf8("閉じる"));
}

// Reads the data files from the source folder and holds them against the catalogue, so a command
// added or renamed in only one place fails here. With KRView's names alone the catalogue has 37 +
// 10 + 2 + 15 = 64 entries.
void TestFrameCommands::shippedDefaultsUseTheCatalogue()
{
    const QStringList catalogue = CFrameCommands::Catalogue({CKRCommandNames::All()});
    CIniFile descriptions;
    QVERIFY(descriptions.Load(KR_SOURCE_DIR "/data/KR_Command.ini"));
    for (const QString &name : catalogue)
        QVERIFY2(!descriptions.Value("Description", name).isEmpty(), qPrintable(name));
    const QStringList described = descriptions.KeyNames("Description");
    // The sizes are compared besides the sets, since a set would hide a name described twice.
    QCOMPARE(described.size(), catalogue.size());
    QCOMPARE(QSet<QString>(described.cbegin(), described.cend()),
        QSet<QString>(catalogue.cbegin(), catalogue.cend()));

    CKeyCommandManager defaults;
    QVERIFY(defaults.LoadKeyCommands(KR_SOURCE_DIR "/data/KR_KEY.ini"));
    for (const char *key : {"Ctrl+W", "Ctrl+Tab", "Shift+Ctrl+Tab", "Ctrl+PgDn", "Ctrl+PgUp",
             "Alt+↑", "Ctrl+1", "Ctrl+5", "Shift+Ctrl+C", "←", "→", "↑", "↓→"})
        QVERIFY2(defaults.IsBound(QString::fromUtf8(key)), key);
    for (const QString &key : defaults.Keys()) {
        // The list's own keys, its history keys and the frame's stay theirs.
        QVERIFY2(CListKeyTable::CommandOf(key).isEmpty(), qPrintable(key));
        QVERIFY2(CFramePreTranslate::AcceleratorFor(key) == 0, qPrintable(key));
        QVERIFY2(key != QString::fromUtf8("Alt+←") && key != QString::fromUtf8("Alt+→")
                && key != u"Tab" && key != u"Shift+Tab",
            qPrintable(key));
        // The key comes from the store's own list, so its array exists and needs no null check.
        const CKeyCommandArray *array = defaults.FindKeyArray(key);
        for (int i = 0; i < array->GetSize(); ++i) {
            // A key may have several named bindings with several commands each, and one unknown
            // name among them would leave that step without effect.
            for (const QString &command : array->GetAt(i)->Commands())
                QVERIFY2(catalogue.contains(command), qPrintable(key + u' ' + command));
        }
    }
}

// Written out instead of a QTEST_MAIN so that the tests run under the program's own application
// class. It must exist before qExec(), because init() creates widgets.
int main(int argc, char **argv)
{
    CKestruneApp app(argc, argv);
    TestFrameCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_framecommands.moc"
