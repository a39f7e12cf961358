// The functions the program exports for plug-ins, called as a plug-in
// would, against a real main frame whose views are fakes.
#include "app/CFrameCommands.h"
#include "app/CLastRun.h"
#include "app/CMainFrame.h"
#include "platform/CKeyState.h"
#include "platform/CPopupMenu.h"
#include "shellkit/CHostApi.h"
#include "shellkit/IShellBrowser.h"
#include "shellkit/core/CShellNamespace.h"
#include "support/CFakeViewFactory.h"
#include "support/CMessageRecorder.h"
#include "support/CTabArrangement.h"
#include "support/CTabFolders.h"
#include "support/CTestProgramFolder.h"
#include "tabs/CFrameTabs.h"
#include "tabs/CViewTabCtrl.h"
#include "tabs/CViewTabFrame.h"

#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QtTest>

#include <thread>

extern "C" {
// With C linkage the linker matches names only, so these declarations must be kept in step with
// the real parameter lists by hand. The result is 1 when a tab was opened and 0 when nothing was,
// for example because the item is a file or no plug-in was chosen.
int OpenNewTab(
    QWidget *owner, const CItemIdList *item, int activate, int newGroup, int choosePlugin);
// Does the same work as OpenNewTab, but takes the target and the plug-in choice from the modifier
// keys held at the time of the call.
int OpenNewTabByMouse(QWidget *owner, const CItemIdList *item);
// Accepts any window and gives 0 for one that is not the view of a folder tab.
int CloseTab(QWidget *view);
CPluginView *AddView(const CItemIdList *item, int activate);
// Records the folder in the history of the last run; the tests call it when a view goes away.
void CloseView(const CItemIdList *item);
IShellBrowser *GetShellBrowser();
void ChangeViewData(const CItemIdList *item);
// A result other than 0 tells the calling view that the key was used up, so the view must not
// handle it again.
int KeyCommandExecute(int virtualKey, int shift, int ctrl, int alt);
int MouseGesture(QWidget *window);
}

namespace {
const QString kNoFrame = QStringLiteral("MainFrame is not created");

// The unchecked cast holds because the views in these tests come from CFakeViewFactory. A null
// view gives an empty name.
QString fakeName(CPluginView *view)
{
    return view ? static_cast<CFakeView *>(view)->Name() : QString();
}
} // namespace

// Drives the exported functions against a frame that init() builds anew for each test. Most of
// these functions take no frame, so they have to find the current one themselves. Results are
// compared mainly through the text form of the tab arrangement.
class TestHostExports : public QObject
{
    Q_OBJECT

    CTabFolders m_dir;
    std::unique_ptr<CTestProgramFolder> m_program;
    std::unique_ptr<CMessageRecorder> m_messages;
    std::unique_ptr<CFakeViewFactory> m_factory;
    // Declared after the factory because the frame holds a plain pointer to it: members are
    // destroyed in reverse order, so the frame goes first, as it does in cleanup().
    std::unique_ptr<CMainFrame> m_frame;

    CItemIdList Item(const QString &name) const { return m_dir.Item(name); }
    CFrameTabs *Tabs() const { return m_frame->Tabs(); }
    // Writes each group as its name and tabs, with brackets round the current tab and a star
    // before the active group: "g:a,[c] *h:[a]" has two groups, h is active, and c is current in
    // g.
    QString Arrangement() const { return CTabArrangement::Of(Tabs()); }
    CViewTabFrame *Group(const QString &name, const QStringList &folders)
    {
        return CTabArrangement::AddGroup(Tabs(), m_dir, name, folders);
    }
    // Takes the same notation without marks. The last tab of each group and the last group end up
    // active, so "g:a,c h:a" starts as "g:a,[c] *h:[a]".
    void Setup(const QString &setup) { CTabArrangement::Setup(Tabs(), m_dir, setup); }
    QString PaneTexts() const
    {
        QStringList texts;
        for (int i = 0; i < 3; ++i)
            texts.append(m_frame->StatusPane(i)->text());
        return texts.join(u'|');
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.IsValid()); }

    void init()
    {
        m_program = std::make_unique<CTestProgramFolder>();
        m_messages = std::make_unique<CMessageRecorder>();
        m_factory = std::make_unique<CFakeViewFactory>();
        m_frame = std::make_unique<CMainFrame>(m_factory.get());
        QVERIFY(m_frame->Create());
        m_frame->show();
    }

    void cleanup()
    {
        // The hooks are static and would otherwise stay in force for the next test.
        CKeyState::SetHook({});
        CPopupMenu::SetHook({});
        m_frame.reset();
        // Closed views are deleted through the event loop, so pending deletions must be delivered
        // before the count of living views can be expected to be 0.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m_factory->Log().Alive(), 0);
        m_factory.reset();
        m_messages.reset();
        m_program.reset();
    }

    void openNewTab_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("activate");
        QTest::addColumn<int>("newGroup");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("arrangement");

        QTest::newRow("new group beside others") << "g:a"
                                                 << "b" << 1 << 1 << 1 << "g:[a] *b:[b]";
        // A new group becomes the active one even when activate is 0; the flag makes a difference
        // only for a tab added to an existing group.
        QTest::newRow("new group in the background") << "g:a"
                                                     << "b" << 0 << 1 << 1 << "g:[a] *b:[b]";
        // The tab goes into the active group h, and a stays current there because activate is 0.
        QTest::newRow("background tab") << "g:a,c h:a"
                                        << "b" << 0 << 0 << 1 << "g:a,[c] *h:[a],b";
        QTest::newRow("active tab") << "g:a"
                                    << "b" << 1 << 0 << 1 << "*g:a,[b]";
        // Without any group there is nothing to add to, so a group named after the folder is made
        // and becomes active in spite of activate being 0.
        QTest::newRow("no group tab yet") << ""
                                          << "b" << 0 << 0 << 1 << "*b:[b]";
        QTest::newRow("a file opens nothing") << "g:a"
                                              << "f.txt" << 1 << 1 << 0 << "*g:[a]";
        // Refusing the file must not leave an empty group behind.
        QTest::newRow("a file makes no group") << ""
                                               << "f.txt" << 1 << 0 << 0 << "";
    }
    void openNewTab()
    {
        QFETCH(QString, setup);
        QFETCH(QString, folder);
        QFETCH(int, activate);
        QFETCH(int, newGroup);
        QFETCH(int, result);
        QFETCH(QString, arrangement);
        Setup(setup);
        const CItemIdList item = Item(folder);
        QCOMPARE(OpenNewTab(m_frame.get(), &item, activate, newGroup, 0), result);
        QCOMPARE(Arrangement(), arrangement);
        QCOMPARE(m_factory->ChooserShown(), 0);
    }

    void openNewTabChoosingThePlugin()
    {
        Setup(QStringLiteral("g:a"));
        const CItemIdList item = Item(QStringLiteral("b"));
        // No chosen plug-in stands for a chooser that was left without an answer: the call gives 0
        // and the arrangement stays as it was.
        m_factory->SetChosenPlugin(nullptr);
        QCOMPARE(OpenNewTab(m_frame.get(), &item, 1, 0, 1), 0);
        QCOMPARE(m_factory->ChooserShown(), 1);
        QCOMPARE(Arrangement(), QStringLiteral("*g:[a]"));
    }

    void openNewTabByMouse_data()
    {
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("arrangement");
        QTest::newRow("none") << 0 << 0 << "*g:[a]";
        // Alt says only that the plug-in should be asked for, not where to open the folder, so
        // alone it does nothing.
        QTest::newRow("alt alone") << int(Qt::AltModifier) << 0 << "*g:[a]";
        QTest::newRow("shift") << int(Qt::ShiftModifier) << 1 << "g:[a] *b:[b]";
        // Shift alone makes a new group and Ctrl alone an active tab, but both together give a
        // background tab in the current group.
        QTest::newRow("shift ctrl")
            << int(Qt::ShiftModifier | Qt::ControlModifier) << 1 << "*g:[a],b";
        QTest::newRow("ctrl") << int(Qt::ControlModifier) << 1 << "*g:a,[b]";
    }
    void openNewTabByMouse()
    {
        QFETCH(int, keys);
        QFETCH(int, result);
        QFETCH(QString, arrangement);
        Setup(QStringLiteral("g:a"));
        // The keys are captured by value because the hook stays set until cleanup(), after this
        // function's variables are gone.
        CKeyState::SetHook([keys] { return Qt::KeyboardModifiers(keys); });
        const CItemIdList item = Item(QStringLiteral("b"));
        QCOMPARE(OpenNewTabByMouse(m_frame.get(), &item), result);
        QCOMPARE(Arrangement(), arrangement);
    }

    void openNewTabByMouseWithAltAsksForThePlugin()
    {
        Setup(QStringLiteral("g:a"));
        CKeyState::SetHook([] { return Qt::AltModifier | Qt::ShiftModifier; });
        const CItemIdList item = Item(QStringLiteral("b"));
        m_factory->SetChosenPlugin(nullptr);
        QCOMPARE(OpenNewTabByMouse(m_frame.get(), &item), 0);
        QCOMPARE(m_factory->ChooserShown(), 1);
        QCOMPARE(Arrangement(), QStringLiteral("*g:[a]"));
    }

    void closeViewRecordsTheFolder()
    {
        const CItemIdList a = Item(QStringLiteral("a"));
        const CItemIdList b = Item(QStringLiteral("b"));
        CloseView(&a);
        CloseView(&b);
        CloseView(&a);
        CloseView(nullptr);
        // Closing a again moves it to the end instead of adding it twice, so a, b, a becomes b, a.
        // The null item adds nothing.
        QCOMPARE(m_frame->LastRun().History().Entries(),
            (QStringList{
                m_dir.FilePath(QStringLiteral("b")), m_dir.FilePath(QStringLiteral("a"))}));
    }

    // The view plug-in's list hands every key to the host first; the
    // binding may close that very view (or its group) before the call ends.
    void keyCommandExecute_data()
    {
        QTest::addColumn<QStringList>("bindings"); // name=command,command ...
        QTest::addColumn<int>("choice"); // the menu's answer for a key bound twice
        QTest::addColumn<QString>("arrangement");
        QTest::addColumn<QStringList>("closed");
        QTest::newRow("closes the calling view")
            << QStringList{"閉じる=FolderTab:Close"} << -1 << "h:[c] *g:[a]" << QStringList{"b"};
        // Two bindings share the key, so the menu decides, and choice 1 picks the second. Its
        // first command closes the calling group, and View:Copy then has to cope with that view
        // being closed already.
        QTest::newRow("choice closes the calling group")
            << QStringList{"タブを閉じる=FolderTab:Close",
                   "グループを閉じる=GroupTab:Close,View:Copy"}
            << 1 << "*h:[c]" << QStringList{"a", "b"};
    }
    void keyCommandExecute()
    {
        QFETCH(QStringList, bindings);
        QFETCH(int, choice);
        QFETCH(QString, arrangement);
        QFETCH(QStringList, closed);
        CKeyCommandManager &store = m_frame->Commands().KeyCommands();
        for (const QString &binding : bindings) {
            const QString name = binding.section(u'=', 0, 0);
            // Both bindings ask for the same key and so end up in one key array, which is what
            // makes the menu necessary. Commands() gives a reference, so the assignment changes
            // the stored binding.
            store.AddKeyCommand(store.FindOrAddKeyArray(QStringLiteral("Ctrl+W")), name)->Commands()
                = binding.section(u'=', 1).split(u',');
        }
        // value() gives null for an index out of range, so -1 means that no entry is chosen.
        CPopupMenu::SetHook([choice](QMenu &menu) { return menu.actions().value(choice); });
        Setup(QStringLiteral("h:c"));
        Group(QStringLiteral("g"), {QStringLiteral("a"), QStringLiteral("b")});
        // Plays the part of a plug-in that reports its folder when its view is destroyed; this is
        // how the closed folders get into the history checked below.
        m_factory->Log().destroyHook = [](const CItemIdList &folder) { CloseView(&folder); };
        // Starts at -1 so that a hook that never ran can be told from an export that answered 0.
        int answer = -1;
        m_factory->Log().keyHook = [&](CFakeView *, QKeyEvent *event) {
            // A simulated Ctrl+W also sends the Ctrl key as an event of its own, which must not
            // reach the host as a command.
            if (event->key() != Qt::Key_W)
                return false;
            answer = KeyCommandExecute(0x57, 0, 1, 0);
            return answer != 0;
        };
        QWidget *view = Tabs()->ActiveView();
        // Views are numbered as they are created: c is v1, a is v2 and b is v3, so the key goes to
        // the view of b.
        QCOMPARE(fakeName(Tabs()->ActiveView()), QStringLiteral("v3"));
        QTest::keyClick(view, Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(answer, 1);
        QCOMPARE(Arrangement(), arrangement);
        // The tabs are gone as soon as the call returns, but the views die later, since one of
        // them is still handling the key. The check therefore retries while events run.
        QTRY_COMPARE(m_factory->Log().destroyed, int(closed.size()));
        QStringList paths;
        for (const QString &name : closed)
            paths.append(m_dir.FilePath(name));
        // Both lists are sorted because the order in which the views of a closed group are
        // destroyed does not matter here.
        std::sort(paths.begin(), paths.end());
        QStringList recorded = m_frame->LastRun().History().Entries();
        std::sort(recorded.begin(), recorded.end());
        QCOMPARE(recorded, paths);
        // The views that remain are destroyed in cleanup() together with the frame, and the hook
        // must not call back into the host at that point.
        m_factory->Log().destroyHook = {};
    }

    void keyCommandExecuteWithoutActiveFolderTab()
    {
        CKeyCommandManager &store = m_frame->Commands().KeyCommands();
        store.AddKeyCommand(store.FindOrAddKeyArray(QStringLiteral("Ctrl+W")), "x")->Commands()
            = QStringList{QStringLiteral("GroupTab:Close")};
        // There is no group at all here, and below there is one without a folder tab. In both
        // cases the key is left unhandled, so even GroupTab:Close does not run.
        QCOMPARE(KeyCommandExecute(0x57, 0, 1, 0), 0);
        Tabs()->CreateGroupTab(QStringLiteral("g"));
        QCOMPARE(KeyCommandExecute(0x57, 0, 1, 0), 0);
        QCOMPARE(Arrangement(), QStringLiteral("*g:"));
    }

    void closeTabInAnInactiveGroup()
    {
        CViewTabFrame *first
            = Group(QStringLiteral("g"), {QStringLiteral("a"), QStringLiteral("b")});
        Group(QStringLiteral("h"), {QStringLiteral("c")});
        CPluginView *view = first->Strip()->GetView(1);
        // Read now, because the view no longer exists when its name is compared.
        const QString name = fakeName(view);
        QCOMPARE(CloseTab(view), 1);
        QCOMPARE(Arrangement(), QStringLiteral("g:[a] *h:[c]"));
        // The caller may be that very view: it lives until its handler is done.
        QCOMPARE(m_factory->Log().destroyed, 0);
        QCOMPARE(view->GetFolder(), Item(QStringLiteral("b")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m_factory->Log().Of(QStringLiteral("destroy")), QStringList{name});

        // A window that is no folder tab's view.
        QWidget stranger;
        QCOMPARE(CloseTab(&stranger), 0);
        // The frame is a window of the program itself, but still no folder tab's view.
        QCOMPARE(CloseTab(m_frame.get()), 0);
        QCOMPARE(Arrangement(), QStringLiteral("g:[a] *h:[c]"));
    }

    void closeTabOfTheLastFolderTabClosesTheGroup()
    {
        CViewTabFrame *first = Group(QStringLiteral("g"), {QStringLiteral("a")});
        Group(QStringLiteral("h"), {QStringLiteral("c")});
        QCOMPARE(CloseTab(first->Strip()->GetView(0)), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Arrangement(), QStringLiteral("*h:[c]"));
    }

    void addView_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("activate");
        QTest::addColumn<QString>("arrangement");
        QTest::newRow("into the active group") << "g:a" << 1 << "*g:a,[b]";
        QTest::newRow("in the background") << "g:a" << 0 << "*g:[a],b";
        QTest::newRow("a group named after the folder") << "" << 1 << "*b:[b]";
    }
    void addView()
    {
        QFETCH(QString, setup);
        QFETCH(int, activate);
        QFETCH(QString, arrangement);
        Setup(setup);
        const CItemIdList item = Item(QStringLiteral("b"));
        CPluginView *view = AddView(&item, activate);
        QVERIFY(view);
        QCOMPARE(view->GetFolder(), item);
        QCOMPARE(Arrangement(), arrangement);
        // The view handed out must be the one in the strip, not merely one that shows the same
        // folder.
        QVERIFY(Tabs()->ActiveStrip()->GetTabFromWnd(view) >= 0);
    }

    void changeViewData_data()
    {
        QTest::addColumn<int>("autoNameChange");
        QTest::addColumn<QString>("arrangement");
        QTest::newRow("on") << 1 << "g:[a] h:[b],c";
        QTest::newRow("off") << 0 << "g:[a] h:[x],c";
    }
    void changeViewData()
    {
        QFETCH(int, autoNameChange);
        QFETCH(QString, arrangement);
        m_frame->FrameSettings().m_autoNameChange = autoNameChange;
        CViewTabFrame *other = Group(QStringLiteral("g"), {QStringLiteral("a")});
        CViewTabFrame *active = Tabs()->CreateGroupTab(QStringLiteral("h"));
        // The label "x" differs from both folders, so the result shows whether the tab was
        // renamed: on gives "b", off keeps "x".
        CPluginView *view
            = Tabs()->AddFolderTab(active, Item(QStringLiteral("a")), nullptr, true, "x");
        Tabs()->AddFolderTab(active, Item(QStringLiteral("c")), nullptr, false, QString());
        view->BrowseFolder(Item(QStringLiteral("b")));
        // Only the active tab of the active group is renamed.
        const CItemIdList item = Item(QStringLiteral("b"));
        ChangeViewData(&item);
        // The star is removed because this test is about labels and not about which group is
        // active.
        QCOMPARE(Arrangement().remove(u'*'), arrangement);
        // The window title follows the folder in both rows of the table, whatever the renaming
        // setting is.
        QCOMPARE(m_frame->windowTitle(),
            QStringLiteral("[ %1 ] - Kestrune").arg(m_dir.FilePath(QStringLiteral("b"))));
        QCOMPARE(other->Strip()->GetTabLabel(0), QStringLiteral("a"));
    }

    void changeViewDataWithoutGroupTab()
    {
        const CItemIdList item = Item(QStringLiteral("b"));
        ChangeViewData(&item);
        QCOMPARE(Arrangement(), QString());
        QCOMPARE(m_frame->windowTitle(), QStringLiteral("Kestrune"));
    }

    void shellBrowserWindows()
    {
        IShellBrowser *browser = GetShellBrowser();
        QVERIFY(browser);
        // Repeated calls hand out the same object, so a caller may compare the pointers.
        QCOMPARE(GetShellBrowser(), browser);
        QCOMPARE(browser->GetWindow(), m_frame.get());
        QCOMPARE(browser->GetControlWindow(IShellBrowser::FCW_STATUS), m_frame->statusBar());
        QCOMPARE(browser->GetControlWindow(2), nullptr);
        QCOMPARE(browser->GetControlWindow(0), nullptr);
    }

    void statusPaneText_data()
    {
        QTest::addColumn<int>("pane");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("set");
        QTest::addColumn<QString>("panes");
        QTest::newRow("pane 0") << 0 << "12 個の項目" << true << "12 個の項目|one|two";
        QTest::newRow("pane 1") << 1 << "3.2 MB" << true << "zero|3.2 MB|two";
        QTest::newRow("pane 2 cleared") << 2 << "" << true << "zero|one|";
        // A pane holds a single line, so the line break becomes a space.
        QTest::newRow("one line") << 1 << "a\nb" << true << "zero|a b|two";
        QTest::newRow("markup stays text") << 0 << "<b>x</b>" << true << "<b>x</b>|one|two";
        QTest::newRow("pane 3") << 3 << "clock" << false << "zero|one|two";
        QTest::newRow("pane -1") << -1 << "x" << false << "zero|one|two";
    }
    void statusPaneText()
    {
        QFETCH(int, pane);
        QFETCH(QString, text);
        QFETCH(bool, set);
        QFETCH(QString, panes);
        IShellBrowser *browser = GetShellBrowser();
        int i = 0;
        // Every pane gets a known text first, so that a write to the wrong pane, or one for pane 3
        // or -1, would show up in the joined text.
        for (const char *before : {"zero", "one", "two"})
            QVERIFY(browser->SetStatusPaneText(i++, QString::fromLatin1(before)));
        QCOMPARE(browser->SetStatusPaneText(pane, text), set);
        QCOMPARE(PaneTexts(), panes);
        QCOMPARE(m_frame->StatusPane(0)->textFormat(), Qt::PlainText);
        // The panes belong to the frame's status bar.
        QCOMPARE(m_frame->StatusPane(0)->parentWidget(), m_frame->statusBar());
    }

    void referenceCountOnlyCounts()
    {
        QPointer<CMainFrame> frame(m_frame.get());
        IShellBrowser *browser = GetShellBrowser();
        QCOMPARE(browser->AddRef(), 1ul);
        QCOMPARE(browser->AddRef(), 2ul);
        QCOMPARE(browser->Release(), 1ul);
        QCOMPARE(browser->Release(), 0ul);
        // The count stops at 0 instead of wrapping round, so a surplus Release() does no harm and
        // the next AddRef() gives 1 again.
        QCOMPARE(browser->Release(), 0ul);
        QCOMPARE(browser->AddRef(), 1ul);
        // Delivers pending deletions, so that a frame or browser released by deleteLater() would
        // be noticed by the checks below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(frame);
        QCOMPARE(GetShellBrowser(), browser);
        QCOMPARE(browser->GetWindow(), m_frame.get());
    }

    void callsOffTheUiThreadAreRefused()
    {
        Setup(QStringLiteral("g:a"));
        const qsizetype before = m_messages->Texts().size();
        const CItemIdList item = Item(QStringLiteral("b"));
        // A value that is not null and never dereferenced, so that the null found later can come
        // only from the call in the thread.
        IShellBrowser *browser = reinterpret_cast<IShellBrowser *>(1);
        int opened = -1;
        // One expected message for each of the two calls in the thread; the test fails if either
        // is missing.
        for (int i = 0; i < 2; ++i)
            QTest::ignoreMessage(
                QtCriticalMsg, QRegularExpression(QStringLiteral("off the user-interface thread")));
        std::thread worker([&] {
            browser = GetShellBrowser();
            opened = OpenNewTab(nullptr, &item, 1, 0, 0);
        });
        // Joining puts the thread's writes before the reads below, so plain variables are enough.
        worker.join();
        QCOMPARE(browser, nullptr);
        QCOMPARE(opened, 0);
        QCOMPARE(Arrangement(), QStringLiteral("*g:[a]"));
        // The refusal is only logged and adds nothing to the recorded messages, unlike a call
        // without a frame.
        QCOMPARE(m_messages->Texts().size(), before);
    }

    void everyExportChecksTheFrame()
    {
        // The exports stay callable after the frame is gone and must notice that by themselves.
        m_frame.reset();
        const qsizetype before = m_messages->Texts().size();
        const CItemIdList item = Item(QStringLiteral("b"));
        QWidget window;
        QCOMPARE(OpenNewTab(&window, &item, 1, 1, 0), 0);
        QCOMPARE(OpenNewTabByMouse(&window, &item), 0);
        QCOMPARE(CloseTab(&window), 0);
        QCOMPARE(AddView(&item, 1), nullptr);
        CloseView(&item);
        QCOMPARE(GetShellBrowser(), nullptr);
        ChangeViewData(&item);
        QCOMPARE(KeyCommandExecute(0x57, 0, 1, 0), 0);
        QCOMPARE(MouseGesture(&window), 0);
        // Nine exports are called above and each must report the missing frame exactly once,
        // including those that return nothing.
        QCOMPARE(m_messages->Texts().mid(before), QStringList(9, kNoFrame));
        QCOMPARE(m_factory->Log().created, 0);
    }
};

QTEST_MAIN(TestHostExports)
#include "tst_hostexports.moc"
