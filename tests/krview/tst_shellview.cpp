// The shell view with a stub host: this program exports the host functions
// itself (see tests/CMakeLists.txt), so the view finds them as it finds the
// real program's.
#include "krview/CColorPropPage.h"
#include "krview/CKRColorSettings.h"
#include "krview/CKRCommandNames.h"
#include "krview/CKREdit.h"
#include "krview/CKRFolderListCtrl.h"
#include "krview/CKRFolderTreeCtrl.h"
#include "krview/CKRShellView.h"
#include "krview/CKRViewPropSheet.h"
#include "krview/CViewSettingManager.h"
#include "krview/CZSplitterWnd.h"
#include "krview/list/CListDetailsView.h"
#include "krview/list/CShellListModel.h"
#include "platform/CColorButton.h"
#include "platform/CPopupMenu.h"
#include "platform/CRegisteredMessage.h"
#include "shellkit/CShellTreeModel.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/ShellDefs.h"
#include "support/CFakeNamespace.h"
#include "support/CListChangeLog.h"
#include "support/CMessageRecorder.h"
#include "support/CWorkerPasses.h"

#include <QDir>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
// The arguments of one OpenNewTab call. The item is held by value, so a test can compare it long
// after the call has returned; the owner is a bare pointer kept only to be compared with a widget
// that is still alive.
struct OpenCall
{
    QWidget *owner;
    CItemIdList item;
    // Recorded exactly as passed. The tests read activate and newGroup as a pair: (1, 0) for a new
    // tab, (0, 0) for a background tab and (1, 1) for a new tab group.
    int activate, newGroup, choosePlugin;
};

// What the stub host saw and will answer.
struct HostRecord
{
    QList<OpenCall> opened;
    QList<CItemIdList> openedByMouse;
    QList<CItemIdList> viewData;
    QList<CItemIdList> closed;
    QList<QList<int>> keys;
    // Counts the MouseGesture calls whatever the stub answers, so a test can tell "the host was
    // not asked" (0) from "asked and declined" (1 with gestureAnswer 0).
    int gestures = 0;
    // The answers default to 0, which leaves the key or the mouse press to the view. A test sets
    // one to 1 to play a host that has dealt with the input itself.
    int keyAnswer = 0;
    int gestureAnswer = 0;
    int openByMouseAnswer = 0;
};
// The exported functions are plain C functions with no object to write to, so they share this
// global. init() replaces it before each test and data row, which lets tests compare whole lists
// rather than differences.
HostRecord g_host;
} // namespace

// extern "C" keeps the names unmangled, so a lookup by plain name can find them. Default
// visibility keeps them exported even when the program is built with hidden symbols.
#define HOST_EXPORT extern "C" __attribute__((visibility("default")))
HOST_EXPORT int OpenNewTab(
    QWidget *owner, const CItemIdList *item, int activate, int newGroup, int choosePlugin)
{
    g_host.opened.append({owner, *item, activate, newGroup, choosePlugin});
    return 1;
}
HOST_EXPORT int OpenNewTabByMouse(QWidget *, const CItemIdList *item)
{
    g_host.openedByMouse.append(*item);
    return g_host.openByMouseAnswer;
}
HOST_EXPORT int CloseTab(QWidget *)
{
    return 0;
}
// The stub offers no plug-in view, so every folder in these tests is shown by the ordinary list.
HOST_EXPORT CPluginView *AddView(const CItemIdList *, int)
{
    return nullptr;
}
HOST_EXPORT void CloseView(const CItemIdList *item)
{
    g_host.closed.append(*item);
}
HOST_EXPORT void *GetShellBrowser()
{
    return nullptr;
}
HOST_EXPORT void ChangeViewData(const CItemIdList *item)
{
    g_host.viewData.append(*item);
}
// The order in the record is key, shift, ctrl, alt: Alt+Left arrives as {0x25, 0, 0, 1}. The call
// is recorded before the answer is given, so keys the host declines are in the list too.
HOST_EXPORT int KeyCommandExecute(int virtualKey, int shift, int ctrl, int alt)
{
    g_host.keys.append({virtualKey, shift, ctrl, alt});
    return g_host.keyAnswer;
}
HOST_EXPORT int MouseGesture(QWidget *)
{
    ++g_host.gestures;
    return g_host.gestureAnswer;
}

namespace {
// Records the commands the view hands to its list.
class CRecordingList : public CKRFolderListCtrl
{
public:
    using CKRFolderListCtrl::CKRFolderListCtrl;
    // Records the name before passing it on, so a command shows up even if the base class refuses
    // it. Commands the view carries out itself do not pass through here, and that is how
    // commandRouting tells the two kinds apart.
    bool ExecuteCommand(const QString &name) override
    {
        commands.append(name);
        // The column chooser is modal: answered here.
        if (name == "ColDetails")
            return true;
        return CKRFolderListCtrl::ExecuteCommand(name);
    }
    QStringList commands;
};

// Swaps the recording list in through the view's virtual factory; all else is the real view. The
// tests call Create() after construction, once this override is in force.
class CTestView : public CKRShellView
{
public:
    // The static_cast holds because CreateList() below makes nothing but CRecordingList objects.
    // If that override changes, this cast has to change with it.
    CRecordingList *Recorder() const { return static_cast<CRecordingList *>(List()); }

protected:
    CKRFolderListCtrl *CreateList(QWidget *parent) override { return new CRecordingList(parent); }
};
} // namespace

// Qt Test runs the private slots as tests: initTestCase() and cleanupTestCase() once, init() and
// cleanup() around each test and each row of a _data() table. A test gets a fresh directory tree,
// default settings and an empty host record, builds a view with MakeView(), drives it, waits with
// Quiet() or a QTRY macro, and then compares the view's state with g_host and m_navigations.
class TestShellView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void historyTable();
    void twoTreeNotificationsOneNavigation();
    void treeSelectionNavigatesOnceWithoutEcho();
    void listEnteringFolderFollowsOnce();
    void listAboveTreeRootRebuildsTree();
    void treeFollowsListIntoVirtualFolders();
    void commandRouting_data();
    void commandRouting();
    void everyCatalogueCommandIsMapped();
    void settingsAppliedAndSplitterRules();
    void colorsReachBothControls();
    void listKeepsItsOwnColors();
    void clampedSettings_data();
    void clampedSettings();
    void fileCreatedWhileInactiveAppearsOnActivation();
    void rightPressRouting_data();
    void rightPressRouting();
    void middlePressOpensFoldersOnly();
    void tabCommandsAndMenuEntries();
    void hostKeysComeFirst();
    void renameSelectsNameBeforeExtension();
    void searchItems();
    void settingsMenu();
    void closeViewOnDestruction();
    void treeLeftPressThroughHost();
    void unreadableStartFolderSays();

private:
    // With show set, returns null if the window is not exposed in time, so callers check the
    // result with QVERIFY. Tests that only read state pass false and need no window on screen.
    std::unique_ptr<CTestView> MakeView(const QString &folder, bool show = true);
    // Takes a path relative to the test directory; an empty string means the directory itself.
    // Item("A") is the folder A in it, and Item({}) is its parent.
    CItemIdList Item(const QString &relative) const;
    QString Path(const QString &relative) const { return QDir(m_dir.path()).filePath(relative); }
    int Navigations() const { return m_navigations; }
    void Watch(CTestView *view);
    int RowOf(CTestView *view, const QString &name) const;
    static bool Quiet(CTestView *view);

    std::unique_ptr<QTemporaryDir> m_tmp;
    QDir m_dir;
    // Owned by this object. It is created once and only its contents are replaced between tests,
    // so the instance pointer handed to CViewSettingManager stays valid for the whole run.
    CViewSettingManager *m_settings = nullptr;
    // How often the watched list has been filled since init(). Tests mostly take the value before
    // an action and compare the difference, because the first fill in InitializeView() counts as
    // well.
    int m_navigations = 0;
};

void TestShellView::initTestCase()
{
    m_settings = new CViewSettingManager;
    CViewSettingManager::SetInstance(m_settings);
}

void TestShellView::cleanupTestCase()
{
    // The shared pointer is cleared before the object goes, so nothing can reach a deleted manager
    // through it.
    CViewSettingManager::SetInstance(nullptr);
    delete m_settings;
}

void TestShellView::init()
{
    // Everything a former test may have changed is put back here rather than in cleanup(), so the
    // starting state does not depend on how that test ended.
    g_host = HostRecord();
    *m_settings = CViewSettingManager();
    m_navigations = 0;
    m_tmp = std::make_unique<QTemporaryDir>();
    m_dir = QDir(m_tmp->path());
    for (const char *folder : {"A", "A/Asub", "B", "C"})
        QVERIFY(m_dir.mkpath(folder));
    // The resulting tree has three folders and one file at the top, so a list of the root has four
    // rows: A, B, C and file.txt. The search and menu tests rely on exactly these names.
    for (const char *file : {"A/a1.txt", "B/b.txt", "C/c.txt", "file.txt"}) {
        QFile f(m_dir.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
}

void TestShellView::cleanup()
{
    // A failed check returns from the test at once, and some tests leave their hook in place.
    // Those hooks refer to local variables of the test, so they have to be gone before another
    // menu opens.
    CPopupMenu::SetHook({});
    m_tmp.reset();
}

CItemIdList TestShellView::Item(const QString &relative) const
{
    return CShellNamespace::LocalItem(QFile::encodeName(
        relative.isEmpty() ? m_dir.path() : QDir(m_dir.path()).filePath(relative)));
}

// Makes m_navigations count the fills of this view's list. The connection must exist before the
// first fill, and tests that compare exact counts rely on a fill arriving as a single insertion.
void TestShellView::Watch(CTestView *view)
{
    // Every navigation fills the list with one batch of rows.
    connect(view->List()->Model(), &QAbstractItemModel::rowsInserted, this,
        [this] { ++m_navigations; });
}

// The order matters. The folder is set before InitializeView(), which loads it, and Watch() comes
// between the two, so the first fill is counted: historyTable finds m_navigations at 1 straight
// away. That first load is not reported through ChangeViewData, which is why tests can compare
// g_host.viewData with only the folders they went to themselves.
std::unique_ptr<CTestView> TestShellView::MakeView(const QString &folder, bool show)
{
    auto view = std::make_unique<CTestView>();
    view->Create(nullptr);
    view->SetFolder(Item(folder));
    view->resize(900, 500);
    if (show) {
        view->show();
        // The mouse tests send events to the window and work out their points from the layout, so
        // the window has to be on screen before a test goes on.
        if (!QTest::qWaitForWindowExposed(view.get()))
            return nullptr;
    }
    Watch(view.get());
    view->InitializeView();
    return view;
}

// The tree's and the list's workers have looked at their queues, what they
// posted has been handled and no tree selection waits to be followed: a late
// echo would have shown by now.
bool TestShellView::Quiet(CTestView *view)
{
    // qWaitFor handles events between its attempts, and false means that it timed out. All three
    // conditions have to hold in the same attempt: work finished in the tree can start work in the
    // list, and the reverse.
    return QTest::qWaitFor([view] {
        return CWorkerPasses::Settle(*view->Tree()) && CWorkerPasses::Settle(*view->List())
            && !view->HasPendingNavigationForTest();
    });
}

// Finds a row by its exact display name, or gives -1. Tests look rows up this way at the moment of
// use, so they do not depend on the sort order or on rows staying where they were.
int TestShellView::RowOf(CTestView *view, const QString &name) const
{
    CShellListModel *model = view->List()->Model();
    for (int row = 0; row < model->RowCount(); ++row) {
        if (model->NameText(*model->At(row)) == name)
            return row;
    }
    return -1;
}

// Walks one view through a table of steps and checks the complete state after each. The steps
// build on each other, so a row cannot be moved or removed without working out again the ones
// after it.
void TestShellView::historyTable()
{
    auto view = MakeView({});
    QVERIFY(view);
    QCOMPARE(m_navigations, 1);
    enum Action { Browse, Back, Forward, AltLeft, AltRight, Delete };
    struct Step
    {
        Action action;
        // For Browse the folder to go to and for Delete the one to remove from disk; the other
        // actions ignore it. An empty string is the start folder.
        const char *folder;
        int result; // BrowseFolder's result; -1 for the others
        // The expected history, oldest entry first, as relative names. They are turned into
        // parsing names before the comparison.
        QStringList history;
        // Zero-based index of the shown entry in the history. It can lie before the last entry
        // after going back: two steps back from {"", "A", "B"} at 2 give 0, with all three entries
        // kept.
        int position;
        const char *shown;
        // Fills and ChangeViewData calls expected during this step alone, not since the start. A
        // step that goes nowhere expects 0 for both.
        int navigations;
        int viewData;
    };
    // Three rules show here. Browsing to the current folder adds nothing and answers 0. Browsing
    // from the middle drops what lay ahead: at position 1 of {"", "A", "B"}, going to C leaves
    // {"", "A", "C"}. A deleted folder stays in the history until a move reaches it: going back
    // from C skips A, removes it and lands on the start folder, leaving {"", "C"} at position 0.
    const QList<Step> steps = {
        {Browse, "A", 1, {"", "A"}, 1, "A", 1, 1},
        {Browse, "A", 0, {"", "A"}, 1, "A", 0, 0},
        {Browse, "B", 1, {"", "A", "B"}, 2, "B", 1, 1},
        {Back, "", -1, {"", "A", "B"}, 1, "A", 1, 1},
        {AltLeft, "", -1, {"", "A", "B"}, 0, "", 1, 1},
        {Back, "", -1, {"", "A", "B"}, 0, "", 0, 0},
        {Forward, "", -1, {"", "A", "B"}, 1, "A", 1, 1},
        {Browse, "C", 1, {"", "A", "C"}, 2, "C", 1, 1},
        {Delete, "A", -1, {"", "A", "C"}, 2, "C", 0, 0},
        {Back, "", -1, {"", "C"}, 0, "", 1, 1},
        {AltRight, "", -1, {"", "C"}, 1, "C", 1, 1},
        {Forward, "", -1, {"", "C"}, 1, "C", 0, 0},
    };
    int stepNumber = 0;
    for (const Step &step : steps) {
        // Names the step in a failure message, counting from 0; without it a failed check in this
        // loop would not tell which row it belongs to.
        const QByteArray where = "step " + QByteArray::number(stepNumber++);
        const int navigationsBefore = m_navigations;
        const qsizetype viewDataBefore = g_host.viewData.size();
        QAbstractItemView *list = view->List()->ActiveView();
        switch (step.action) {
        case Browse:
            QCOMPARE(view->BrowseFolder(Item(step.folder)), step.result);
            break;
        case Back:
            // The command answers 1 even when there is nothing to go back to. Whether the view
            // moved is seen only from the checks after the switch.
            QCOMPARE(view->ExecuteCommand("View:Back"), 1);
            break;
        case Forward:
            QCOMPARE(view->ExecuteCommand("View:Forward"), 1);
            break;
        case AltLeft:
            // Sent to the list, as the keyboard would with the focus there. The host stub is asked
            // first and answers 0, so the key gets through to the history.
            QTest::keyClick(list, Qt::Key_Left, Qt::AltModifier);
            break;
        case AltRight:
            QTest::keyClick(list, Qt::Key_Right, Qt::AltModifier);
            break;
        case Delete:
            // Only the disk changes here. The view shows C at this point, so neither the history
            // nor the list may react yet.
            QVERIFY(QDir(Path(step.folder)).removeRecursively());
            break;
        }
        // Waiting comes before the checks because a second, unwanted navigation would arrive late;
        // the counts could still look right if read too early.
        QVERIFY2(Quiet(view.get()), where);
        QStringList expected;
        for (const QString &relative : step.history)
            expected.append(CShellNamespace::ParsingName(Item(relative)));
        QVERIFY2(view->History() == expected, where);
        QVERIFY2(view->HistoryPosition() == step.position, where);
        QVERIFY2(view->GetFolder() == Item(step.shown), where);
        QVERIFY2(view->List()->Folder() == Item(step.shown), where);
        QVERIFY2(m_navigations - navigationsBefore == step.navigations, where);
        QVERIFY2(g_host.viewData.size() - viewDataBefore == step.viewData, where);
    }
    // The last move was the Alt+Right to C. The Forward after it was at the end of the history and
    // must have reported nothing.
    QCOMPARE(g_host.viewData.last(), Item("C"));
}

// Two tree messages in a row must end in one navigation, to the later folder. The view therefore
// has to put off following a message instead of loading a folder while it handles the event.
void TestShellView::twoTreeNotificationsOneNavigation()
{
    auto view = MakeView({});
    QVERIFY(view);
    const int before = m_navigations;
    // The messages carry the addresses of these two items, so both are named variables that live
    // until the test ends, not temporaries.
    const CItemIdList a = Item("A"), b = Item("B");
    CMessageEvent first(CKRShellView::TreeChangedMessage(), quintptr(&a));
    CMessageEvent second(CKRShellView::TreeChangedMessage(), quintptr(&b));
    QCoreApplication::sendEvent(view.get(), &first);
    QCoreApplication::sendEvent(view.get(), &second);
    // sendEvent() delivers at once, so both messages have been handled by now. An unchanged count
    // shows that the navigation itself was put off.
    QCOMPARE(m_navigations, before);
    QTRY_COMPARE(view->List()->Folder(), b);
    QVERIFY(Quiet(view.get()));
    QCOMPARE(m_navigations, before + 1);
    QCOMPARE(view->History().size(), 2);
    QCOMPARE(view->History().last(), CShellNamespace::ParsingName(b));
    // A was overtaken before it was followed, so the host must not hear of it either.
    QCOMPARE(g_host.viewData, QList<CItemIdList>{b});
}

// The tree leads and the list follows. When the list arrives, the view brings the tree into line,
// and that must not be taken for a new selection, or the folder would be loaded and reported
// twice.
void TestShellView::treeSelectionNavigatesOnceWithoutEcho()
{
    auto view = MakeView({});
    QVERIFY(view);
    CShellTreeModel *model = view->Tree()->TreeModel();
    // The tree gets its children from a worker, so the folder may not be there right after start.
    // An id of 0 means the key is not in the model yet.
    QTRY_VERIFY(model->IdOfKey(Path("A")) != 0);
    const int before = m_navigations;
    view->Tree()->setCurrentIndex(model->IndexOf(model->IdOfKey(Path("A"))));
    QTRY_COMPARE(view->List()->Folder(), Item("A"));
    QVERIFY(Quiet(view.get()));
    QCOMPARE(m_navigations, before + 1);
    QCOMPARE(view->History().size(), 2);
    QCOMPARE(g_host.viewData.size(), 1);
    // A cleared selection carries no folder.
    view->Tree()->setCurrentIndex(QModelIndex());
    QVERIFY(Quiet(view.get()));
    QCOMPARE(m_navigations, before + 1);
    QCOMPARE(g_host.viewData.size(), 1);
}

// The reverse direction: the list enters a folder by itself, the tree is moved to match, and the
// selection this causes must not start a second navigation.
void TestShellView::listEnteringFolderFollowsOnce()
{
    auto view = MakeView({});
    QVERIFY(view);
    const int row = RowOf(view.get(), "B");
    QVERIFY(row >= 0);
    const int before = m_navigations;
    QVERIFY(view->List()->OpenItem(row, true));
    QVERIFY(Quiet(view.get()));
    QCOMPARE(view->GetFolder(), Item("B"));
    QCOMPARE(m_navigations, before + 1);
    QCOMPARE(view->History().size(), 2);
    QCOMPARE(g_host.viewData, QList<CItemIdList>{Item("B")});
}

// The tree starts at B, so B's parent has no node in it that could be selected. Going up therefore
// has to give the tree a new root and still count as one navigation.
void TestShellView::listAboveTreeRootRebuildsTree()
{
    auto view = MakeView("B");
    QVERIFY(view);
    CShellTreeModel *model = view->Tree()->TreeModel();
    QCOMPARE(model->KeyOf(model->RootId()), Path("B"));
    const int before = m_navigations;
    // Goes straight to the list rather than through View:UpOneLevel, so the view learns of the
    // change only from the list.
    QVERIFY(view->List()->ExecuteCommand("UpOneLevel"));
    QCOMPARE(view->GetFolder(), Item({}));
    // The tree follows the list instead of showing the folder it left.
    QCOMPARE(model->KeyOf(model->RootId()), QDir::cleanPath(m_dir.path()));
    QTRY_COMPARE(view->Tree()->SelectedPath(), QDir::cleanPath(m_dir.path()));
    QCOMPARE(m_navigations, before + 1);
    QCOMPARE(g_host.viewData, QList<CItemIdList>{Item({})});
}

void TestShellView::treeFollowsListIntoVirtualFolders()
{
    auto view = MakeView({});
    QVERIFY(view);
    // Up to the desktop, which no local tree can show: the tree starts there.
    QVERIFY(view->BrowseFolder(CShellNamespace::Root()));
    QVERIFY(Quiet(view.get()));
    CShellTreeCtrl *tree = view->Tree();
    CShellTreeModel *model = tree->TreeModel();
    QCOMPARE(tree->ItemFolder(model->RootId()), CShellNamespace::Root());
    QTRY_COMPARE(tree->SelectedFolder(), CShellNamespace::Root());
    // Into コンピューター from the list: the tree selects it below its root.
    QTRY_VERIFY(RowOf(view.get(), QStringLiteral("コンピューター")) >= 0);
    // Taken after the jump to the desktop has settled, so the check at the end counts only the
    // step into the next folder.
    const int before = m_navigations;
    QVERIFY(view->List()->OpenItem(RowOf(view.get(), QStringLiteral("コンピューター")), true));
    QVERIFY(Quiet(view.get()));
    const CItemIdList computer({CShellNamespace::ComputerSegment});
    QCOMPARE(view->GetFolder(), computer);
    QTRY_COMPARE(tree->SelectedFolder(), computer);
    // The new folder lies below the desktop, so selecting it is enough; the root must not have
    // been replaced as it is when the list leaves the tree.
    QCOMPARE(tree->ItemFolder(model->RootId()), CShellNamespace::Root());
    QCOMPARE(m_navigations, before + 1);
}

// Pairs each public command with the name the list should receive. The two can differ by more than
// the prefix: View:InvertSelect becomes SelectInvert, and View:Thumbnail16 becomes "Thumbnail 16"
// with a space. A result of -1 means the return value is not checked.
void TestShellView::commandRouting_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("listCommand"); // empty: the list gets nothing
    QTest::addColumn<int>("result");
    QTest::newRow("icon") << "View:Icon"
                          << "Icon" << 1;
    QTest::newRow("list") << "View:List"
                          << "List" << 1;
    QTest::newRow("tile") << "View:Tail"
                          << "Tail" << 1;
    QTest::newRow("thumbnail 16") << "View:Thumbnail16"
                                  << "Thumbnail 16" << 1;
    QTest::newRow("thumbnail 256") << "View:Thumbnail256"
                                   << "Thumbnail 256" << 1;
    QTest::newRow("invert select") << "View:InvertSelect"
                                   << "SelectInvert" << 1;
    QTest::newRow("check to select") << "View:CheckToSelect"
                                     << "CheckSelect" << 1;
    QTest::newRow("up") << "View:UpOneLevel"
                        << "UpOneLevel" << 1;
    QTest::newRow("properties") << "View:Properties"
                                << "Property" << -1;
    QTest::newRow("column details") << "View:ColumnDetails"
                                    << "ColDetails" << -1;
    // From here the list gets nothing: the view handles the next three itself and answers 1, even
    // though a new view has nothing to go back to. The last three are unknown and answer 0, which
    // shows that the prefix is required and that case matters.
    QTest::newRow("back") << "View:Back"
                          << "" << 1;
    QTest::newRow("toggle tree") << "View:ToggleTree"
                                 << "" << 1;
    QTest::newRow("save") << "View:SaveSetting"
                          << "" << 1;
    QTest::newRow("unknown") << "View:Foo"
                             << "" << 0;
    QTest::newRow("bare list command") << "SmallIcon"
                                       << "" << 0;
    QTest::newRow("other case") << "view:copy"
                                << "" << 0;
}

// Starts in A so that going up has a parent to reach. The list's record must hold exactly the
// expected command, so anything the view sent it by name while starting up would fail the test
// too.
void TestShellView::commandRouting()
{
    QFETCH(QString, command);
    QFETCH(QString, listCommand);
    QFETCH(int, result);
    auto view = MakeView("A");
    QVERIFY(view);
    const int got = view->ExecuteCommand(command);
    if (result >= 0)
        QCOMPARE(got, result);
    QCOMPARE(view->Recorder()->commands,
        listCommand.isEmpty() ? QStringList() : QStringList{listCommand});
    if (command == "View:Icon")
        QCOMPARE(view->List()->Layout(), int(CShellListCtrl::LayoutIcon));
    if (command == "View:List")
        QCOMPARE(view->List()->Layout(), int(CShellListCtrl::LayoutList));
    if (command.startsWith("View:Thumbnail")) {
        // "View:Thumbnail" is 14 characters long, so what follows is the size: View:Thumbnail256
        // gives 256.
        QCOMPARE(view->List()->ThumbnailSize(), command.mid(14).toInt());
        QCOMPARE(view->List()->GetIconMode(), int(CShellListCtrl::IconThumbnail));
    }
    if (command == "View:ToggleTree")
        QVERIFY(view->Splitter()->IsFirstPaneHidden());
    if (command == "View:UpOneLevel")
        QCOMPARE(view->GetFolder(), Item({}));
}

// An empty result from MapCommand() means that a name is unknown, so a command added to the
// catalogue without a mapping fails here by name.
void TestShellView::everyCatalogueCommandIsMapped()
{
    for (const QString &name : CKRCommandNames::All())
        QVERIFY2(!CKRShellView::MapCommand(name).isEmpty(), qPrintable(name));
    // Pins the size of the table, so an entry that appears or disappears is noticed even if the
    // catalogue does not list it. Adding a command means changing this number.
    QCOMPARE(CKRShellView::CommandMap().size(), 39);
}

// Follows one stored setting through its life: applied at start, saved while the tree is hidden,
// brought back when the tree is shown, and saved again under the default key.
void TestShellView::settingsAppliedAndSplitterRules()
{
    // The entry is made before the view exists, because the view reads it on starting. The
    // reference is kept to see later what the save command writes into the same entry.
    CViewSetting &setting = m_settings->GetOrCreate(CShellNamespace::ParsingName(Item("B")));
    // The order is icon mode, layout, thumbnail size, tree hidden, tree width. The checks below
    // read layout 3 and icon mode 2 from it, so swapping the first two values would show.
    setting = {2, 3, 96, true, 300};
    auto view = MakeView("B");
    QVERIFY(view);
    CZSplitterWnd *splitter = view->Splitter();
    QCOMPARE(view->List()->Layout(), 3);
    QCOMPARE(view->List()->GetIconMode(), 2);
    QCOMPARE(view->List()->ThumbnailSize(), 96);
    QVERIFY(splitter->IsFirstPaneHidden());
    QVERIFY(!view->Tree()->isVisible());

    // Saving while hidden keeps the width the tree will come back with.
    setting = {};
    // The entry has just been emptied, so whatever it holds afterwards was written by this
    // command. The width of 300 has to come from what the splitter remembers, since the hidden
    // pane has none on screen.
    QCOMPARE(view->ExecuteCommand("View:SaveSetting"), 1);
    QCOMPARE(setting, (CViewSetting{2, 3, 96, true, 300}));

    QCOMPARE(view->ExecuteCommand("View:ToggleTree"), 1);
    QVERIFY(view->Tree()->isVisible());
    QCOMPARE(splitter->sizes().first(), 300);
    // The extra width must go to the list. At 900 the list had less than 600 beside a tree of 300;
    // at 1100 it gets nearly 800, so passing 650 proves that the resize has taken effect before
    // the tree is measured again.
    view->resize(1100, 500);
    QTRY_COMPARE(view->List()->width() > 650, true);
    QCOMPARE(splitter->sizes().first(), 300);

    // Stands in for dragging the bar. Hiding and showing must then bring back 250, not the 300
    // that came from the setting.
    splitter->setSizes({250, 800});
    splitter->ToggleFirstPane();
    splitter->ToggleFirstPane();
    QCOMPARE(splitter->sizes().first(), 250);
    QCOMPARE(view->ExecuteCommand("View:SaveDefaultSetting"), 1);
    const CViewSetting *saved = m_settings->Find(CViewSettingManager::DefaultKey());
    QVERIFY(saved);
    QCOMPARE(saved->treeHide, false);
    QCOMPARE(saved->treeWidth, 250);
}

// The colour object is deleted before anything is compared, so the controls can pass only if they
// took their colours while the view was being made.
void TestShellView::colorsReachBothControls()
{
    auto *colors = new CKRColorSettings;
    colors->SetStateColor("GhostedColor", QColor(1, 2, 3));
    colors->SetStateColor("DefaultBackColor", QColor(10, 20, 30));
    colors->SetStateColor("DefaultTextColor", QColor(40, 50, 60));
    CKRColorSettings::SetInstance(colors);
    auto view = MakeView("A", false);
    CKRColorSettings::SetInstance(nullptr);
    delete colors;
    QCOMPARE(view->Tree()->Colors().hidden, QColor(1, 2, 3));
    QCOMPARE(view->Tree()->Colors().normal, QColor(40, 50, 60));
    QCOMPARE(view->Tree()->palette().color(QPalette::Base), QColor(10, 20, 30));
    // Checks both of the list's inner views, not just the one in use, so switching the layout
    // cannot bring up other colours.
    for (QWidget *list : {static_cast<QWidget *>(view->List()->DetailsView()),
             static_cast<QWidget *>(view->List()->IconView())}) {
        QCOMPARE(list->palette().color(QPalette::Base), QColor(10, 20, 30));
        QCOMPARE(list->palette().color(QPalette::Text), QColor(40, 50, 60));
    }
}

// Each view's list draws from the copy it took when it first showed: a
// later change of the plug-in's maps reaches only views made afterwards.
void TestShellView::listKeepsItsOwnColors()
{
    CKRColorSettings colors;
    colors.SetStateColor("ReadOnlyColor", QColor(1, 1, 1));
    colors.SetStateColor("NewContentColor", QColor(2, 2, 2));
    colors.SetExtensionColor("jpg", QColor(3, 3, 3));
    CKRColorSettings::SetInstance(&colors);
    // Made between the two sets of colours. It has to take its copy now, because the changes below
    // are made to the same object.
    auto first = MakeView("A", false);
    colors.SetStateColor("ReadOnlyColor", QColor(4, 4, 4));
    // Replaces the whole extension map instead of adding to it, so the second view must know png
    // and no longer know jpg.
    colors.SetExtensionColors({{"png", QColor(5, 5, 5)}});
    auto second = MakeView("A", false);
    CKRColorSettings::SetInstance(nullptr);

    QColor ext;
    const CKRColorSettings &kept = first->List()->ItemColors();
    QCOMPARE(kept.StateColor("ReadOnlyColor"), QColor(1, 1, 1));
    QCOMPARE(kept.StateColor("NewContentColor"), QColor(2, 2, 2));
    QVERIFY(kept.ExtensionColor("jpg", ext));
    QCOMPARE(ext, QColor(3, 3, 3));
    QVERIFY(!kept.ExtensionColor("png", ext));

    const CKRColorSettings &later = second->List()->ItemColors();
    QCOMPARE(later.StateColor("ReadOnlyColor"), QColor(4, 4, 4));
    QVERIFY(!later.ExtensionColor("jpg", ext));
    QVERIFY(later.ExtensionColor("png", ext));
    QCOMPARE(ext, QColor(5, 5, 5));
}

// The first three columns are what is stored, the last three what the list must report. A layout
// outside 0 to 4 falls back to 1, and a thumbnail size outside 16 to 1024 falls back to 64. The
// fallback is not the nearest limit: 15 becomes 64, not 16.
void TestShellView::clampedSettings_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("thumbnail");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("wantLayout");
    QTest::addColumn<int>("wantThumbnail");
    QTest::addColumn<int>("wantIcon");
    QTest::newRow("in range") << 4 << 16 << 3 << 4 << 16 << 3;
    // 1024 is kept; the list itself shows at most 512.
    QTest::newRow("largest") << 0 << 1024 << 1 << 0 << 512 << 1;
    QTest::newRow("layout too big") << 5 << 64 << 0 << 1 << 64 << 0;
    QTest::newRow("layout negative") << -1 << 64 << 0 << 1 << 64 << 0;
    QTest::newRow("thumbnail too small") << 1 << 15 << 0 << 1 << 64 << 0;
    QTest::newRow("thumbnail too big") << 1 << 1025 << 0 << 1 << 64 << 0;
    QTest::newRow("icon out of range keeps the list's") << 1 << 64 << 7 << 1 << 64 << 0;
}

void TestShellView::clampedSettings()
{
    QFETCH(int, layout);
    QFETCH(int, thumbnail);
    QFETCH(int, icon);
    // CViewSetting takes the icon mode first and the layout second, the other way round from the
    // table's columns. The entry has to be there before the view is made.
    m_settings->GetOrCreate(CShellNamespace::ParsingName(Item("C")))
        = CViewSetting{icon, layout, thumbnail, false, 220};
    QFETCH(int, wantLayout);
    QFETCH(int, wantThumbnail);
    QFETCH(int, wantIcon);
    auto view = MakeView("C", false);
    QCOMPARE(view->List()->Layout(), wantLayout);
    QCOMPARE(view->List()->ThumbnailSize(), wantThumbnail);
    QCOMPARE(view->List()->GetIconMode(), wantIcon);
}

// While a view is inactive its list may hear of changes but must not show them; activation catches
// up. Deactivating has to switch off automatic refresh in both the list and the tree.
void TestShellView::fileCreatedWhileInactiveAppearsOnActivation()
{
    auto view = MakeView("C");
    QVERIFY(view);
    QVERIFY(view->List()->AutoRefresh());
    view->DeactivateView();
    QVERIFY(!view->List()->AutoRefresh());
    QVERIFY(!view->Tree()->IsAutoRefresh());
    // Attached before the file is created, so the notification cannot slip past between the two.
    CListChangeLog changes(*view->List());
    {
        // The inner block closes the file before the waiting starts, so no further change to it
        // comes from here.
        QFile f(Path("C/new.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The list has heard of the file, and its settle time is long over.
    QTRY_VERIFY(changes.Saw(SHCNE_UPDATEITEM, "new.txt"));
    // A missing row proves something only once the list has had its chance to add it, so all
    // pending work is allowed to finish first.
    QVERIFY(CWorkerPasses::SettleAll(*view->List()));
    QCOMPARE(RowOf(view.get(), "new.txt"), -1);
    view->ActivateView();
    QTRY_VERIFY(RowOf(view.get(), "new.txt") >= 0);
    QVERIFY(view->List()->AutoRefresh());
    QVERIFY(view->Tree()->IsAutoRefresh());
    // A second activation keeps what was changed meanwhile.
    view->List()->SetAutoRefresh(false);
    view->ActivateView();
    QVERIFY(!view->List()->AutoRefresh());
}

// The host's gesture is asked for everywhere except on a label, where the press belongs to the
// item. On empty space an unclaimed press clears the selection; a claimed one leaves it alone.
void TestShellView::rightPressRouting_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("gestureAnswer");
    QTest::addColumn<int>("gestures");
    QTest::addColumn<bool>("selectionKept");
    QTest::newRow("label") << "label" << 1 << 0 << true;
    QTest::newRow("icon, no gesture") << "icon" << 0 << 1 << true;
    QTest::newRow("icon, gesture") << "icon" << 1 << 1 << true;
    QTest::newRow("empty space") << "empty" << 0 << 1 << false;
    QTest::newRow("empty space, gesture") << "empty" << 1 << 1 << true;
}

// Press and release are sent separately because they decide different things: the press asks the
// host and may change the selection, and the release opens the menu unless a gesture took the
// press.
void TestShellView::rightPressRouting()
{
    QFETCH(QString, where);
    QFETCH(int, gestureAnswer);
    QFETCH(int, gestures);
    QFETCH(bool, selectionKept);
    auto view = MakeView({});
    QVERIFY(view);
    g_host.gestureAnswer = gestureAnswer;
    CListDetailsView *details = view->List()->DetailsView();
    const int row = RowOf(view.get(), "file.txt");
    const QModelIndex index = view->List()->Model()->index(row, 0);
    // One row is selected beforehand, so that a press which clears the selection can be told from
    // one that keeps it.
    details->selectionModel()->select(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QRect text = view->List()->LabelTextRect(row);
    QPoint point;
    if (where == "label")
        point = QPoint(text.left() + 3, text.center().y());
    else if (where == "icon")
        point = QPoint(text.left() - details->iconSize().width() / 2 - 2, text.center().y());
    else
        point = QPoint(20, details->viewport()->height() - 5);
    // These two checks are about the test itself: they make sure that the computed point really is
    // on the label, on the icon or on neither before the press is judged.
    QCOMPARE(view->List()->LabelTextRect(row).contains(point), where == "label");
    QCOMPARE(details->indexAt(point).isValid(), where != "empty");
    // The event goes to the window rather than to the widget, so Qt finds the receiver as it would
    // for a real mouse. The point therefore has to be in window coordinates.
    QWindow *window = view->windowHandle();
    const QPoint inWindow = details->viewport()->mapTo(view.get(), point);
    QTest::mousePress(window, Qt::RightButton, {}, inWindow);
    QCOMPARE(g_host.gestures, gestures);
    QCOMPARE(details->selectionModel()->hasSelection(), selectionKept);
    // A gesture's release opens no menu; any other opens one.
    int menus = 0;
    // Takes the place of the user at the menu. Returning null chooses nothing, so the test counts
    // the menu without carrying out an entry.
    CPopupMenu::SetHook([&](QMenu &) -> QAction * {
        ++menus;
        return nullptr;
    });
    QTest::mouseRelease(window, Qt::RightButton, {}, inWindow);
    CPopupMenu::SetHook({});
    // No menu only if the host was asked and said yes. In the label row the answer is 1 but the
    // host was not asked, so 1 menu is expected.
    QCOMPARE(menus, gestures && gestureAnswer ? 0 : 1);
}

void TestShellView::middlePressOpensFoldersOnly()
{
    auto view = MakeView({});
    QVERIFY(view);
    CListDetailsView *details = view->List()->DetailsView();
    // The file comes first on purpose: if it opened a tab, there would be two records and the
    // first would not be A.
    for (const char *name : {"file.txt", "A"}) {
        const QModelIndex index = view->List()->Model()->index(RowOf(view.get(), name), 0);
        const QPoint point
            = details->viewport()->mapTo(view.get(), details->visualRect(index).center());
        QTest::mouseClick(view->windowHandle(), Qt::MiddleButton, {}, point);
    }
    QCOMPARE(g_host.opened.size(), 1);
    QCOMPARE(g_host.opened[0].item, Item("A"));
    QCOMPARE(g_host.opened[0].owner, static_cast<QWidget *>(view->List()));
    QCOMPARE(QList<int>({g_host.opened[0].activate, g_host.opened[0].newGroup,
                 g_host.opened[0].choosePlugin}),
        QList<int>({1, 0, 0}));
    // Opening a folder in a tab must leave this view where it was.
    QCOMPARE(view->GetFolder(), Item({}));
}

void TestShellView::tabCommandsAndMenuEntries()
{
    auto view = MakeView({});
    QVERIFY(view);
    CKRFolderListCtrl *list = view->List();
    QAbstractItemView *active = list->ActiveView();
    const auto focus = [&](const char *name) {
        active->setCurrentIndex(list->Model()->index(RowOf(view.get(), name), 0));
    };
    focus("B");
    QVERIFY(list->ExecuteCommand("OpenNewTab"));
    QVERIFY(list->ExecuteCommand("OpenNewTabBackGround"));
    QVERIFY(list->ExecuteMenuId(702));
    QCOMPARE(g_host.opened.size(), 3);
    // In the order of the three calls above: new tab, background tab, new group. Menu id 702 is
    // thus tied to a newGroup of 1.
    const QList<QPair<int, int>> flags{{1, 0}, {0, 0}, {1, 1}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(g_host.opened[i].item, Item("B"));
        QCOMPARE(qMakePair(g_host.opened[i].activate, g_host.opened[i].newGroup), flags[i]);
    }
    QMenu menu;
    menu.addAction("last");
    // The entries go in front of what the menu already holds: two commands, a separator and then
    // "last" make four.
    list->AddOpenMenus(&menu);
    QCOMPARE(menu.actions().size(), 4);
    QCOMPARE(menu.actions()[0]->data().toInt(), 700);
    QCOMPARE(menu.actions()[0]->text(), QString::fromUtf8("新しいタブで開く"));
    QCOMPARE(menu.actions()[1]->data().toInt(), 702);
    QVERIFY(menu.actions()[2]->isSeparator());
    QVERIFY(menu.actions()[0]->isEnabled());

    focus("file.txt");
    // The command is accepted for a file too but opens nothing, so the number of records stays at
    // 3. In the menu the same case shows as greyed entries.
    QVERIFY(list->ExecuteCommand("OpenNewTab"));
    QCOMPARE(g_host.opened.size(), 3);
    QMenu fileMenu;
    list->AddOpenMenus(&fileMenu);
    QVERIFY(!fileMenu.actions()[0]->isEnabled());
    QVERIFY(!fileMenu.actions()[1]->isEnabled());
}

void TestShellView::hostKeysComeFirst()
{
    auto view = MakeView({});
    QVERIFY(view);
    // Gives the history an entry to go back to. Without it the view would stay put whoever handled
    // the key.
    view->BrowseFolder(Item("A"));
    QAbstractItemView *list = view->List()->ActiveView();
    // With 1 the host has used the key and the view must not act on it. The same key press is
    // repeated below with 0, and only then may the view go back.
    g_host.keyAnswer = 1;
    QTest::keyClick(list, Qt::Key_Left, Qt::AltModifier);
    // The Alt key's own press goes to the host as well.
    QCOMPARE(g_host.keys.last(), QList<int>({0x25, 0, 0, 1}));
    QCOMPARE(view->GetFolder(), Item("A"));
    g_host.keyAnswer = 0;
    QTest::keyClick(list, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(view->GetFolder(), Item({}));
}

void TestShellView::renameSelectsNameBeforeExtension()
{
    auto view = MakeView({});
    QVERIFY(view);
    CKRFolderListCtrl *list = view->List();
    list->ActiveView()->setCurrentIndex(list->Model()->index(RowOf(view.get(), "file.txt"), 0));
    QCOMPARE(view->ExecuteCommand("View:Rename"), 1);
    // The editor need not be there when the command returns, and its selection may be set later
    // still, so both are waited for.
    QTRY_VERIFY(list->RenameEdit());
    auto *edit = qobject_cast<CKREdit *>(list->RenameEdit());
    QVERIFY(edit);
    QCOMPARE(edit->SelectionMode(), int(CKREdit::BeforeExtension));
    QTRY_COMPARE(edit->selectedText(), QString("file"));
    list->EndRename(false);
}

// The second argument selects what happens to the matches: 0 moves to the next one, 1 selects and
// checks all of them, 2 keeps only them in the list.
void TestShellView::searchItems()
{
    auto view = MakeView({});
    QVERIFY(view);
    CKRFolderListCtrl *list = view->List();
    QAbstractItemView *active = list->ActiveView();
    const auto currentName = [&] {
        const LISTITEMINFO *info = list->Model()->At(active->currentIndex().row());
        return info ? list->Model()->NameText(*info) : QString();
    };
    // Nothing matches: one round, and the call ends.
    QCOMPARE(view->SearchItems({"*.none"}, 0), 1);
    QVERIFY(!active->selectionModel()->hasSelection());
    active->setCurrentIndex(list->Model()->index(RowOf(view.get(), "B"), 0));
    // "?" matches names of one character, so A, B and C but not file.txt. From B the next match is
    // A or C, depending on the sort order. Two more calls complete the round of three and come
    // back to B.
    QCOMPARE(view->SearchItems({"?"}, 0), 1);
    const QString next = currentName();
    QVERIFY(next == "A" || next == "C");
    QCOMPARE(view->SearchItems({"?"}, 0), 1);
    QCOMPARE(view->SearchItems({"?"}, 0), 1);
    QCOMPARE(currentName(), QString("B"));
    QCOMPARE(active->selectionModel()->selectedRows().size(), 1);

    // Matching ignores case: "a" finds A and "FILE.*" finds file.txt. Both are selected and
    // checked together, which gives the count of 2 in each check.
    QCOMPARE(view->SearchItems({"a", "FILE.*"}, 1), 1);
    QCOMPARE(active->selectionModel()->selectedRows().size(), 2);
    int checked = 0;
    for (int row = 0; row < list->Model()->RowCount(); ++row)
        checked += list->Model()->At(row)->checked ? 1 : 0;
    QCOMPARE(checked, 2);

    QCOMPARE(view->SearchItems({"*.txt"}, 2), 1);
    QTRY_COMPARE(list->Model()->RowCount(), 1);
    QCOMPARE(RowOf(view.get(), "file.txt"), 0);

    // An empty list ends at once as well.
    QCOMPARE(view->SearchItems({"*.none"}, 2), 1);
    QTRY_COMPARE(list->Model()->RowCount(), 0);
    QCOMPARE(view->SearchItems({"*"}, 0), 1);
    // Other modes change nothing and answer the same.
    QCOMPARE(view->SearchItems({"*"}, 3), 1);
    QCOMPARE(view->SearchItems({"*"}, -1), 1);
    QCOMPARE(list->Model()->RowCount(), 0);
}

// Plays the user through the hook: choice is the entry to pick, counted from 1, and is changed
// between the calls. The hook also notes the labels of the last menu shown.
void TestShellView::settingsMenu()
{
    auto view = MakeView({});
    QVERIFY(view);
    int choice = 0;
    QStringList labels;
    CPopupMenu::SetHook([&](QMenu &menu) -> QAction * {
        labels.clear();
        for (QAction *action : menu.actions())
            labels.append(action->text());
        // QList::value() gives null for an index outside the list, so a choice of 0 asks for index
        // -1 and means that the menu was closed without picking anything.
        return menu.actions().value(choice - 1);
    });
    choice = 1;
    QCOMPARE(view->ShowSettingMenu(), 1);
    QCOMPARE(labels,
        QStringList(
            {QString::fromUtf8("ツリー表示の切り替え"), QString::fromUtf8("ビューの設定保存"),
                QString::fromUtf8("現在のビューの設定をデフォルトにする"),
                QString::fromUtf8("設定ダイアログ")}));
    QVERIFY(view->Splitter()->IsFirstPaneHidden());
    // The first choice hid the tree, so the default saved here must say that it is hidden.
    choice = 3;
    view->ShowSettingMenu();
    QVERIFY(m_settings->Find(CViewSettingManager::DefaultKey()));
    QCOMPARE(m_settings->Find(CViewSettingManager::DefaultKey())->treeHide, true);
    // Entry 4 opens the settings sheet on the plug-in's colour maps.
    CKRColorSettings colors;
    CKRColorSettings::SetInstance(&colors);
    // Takes the pointer back even if a check fails and returns early; colors is a local object and
    // would otherwise leave a dangling instance behind.
    const auto unset = qScopeGuard([] { CKRColorSettings::SetInstance(nullptr); });
    int listWidth = 0;
    QString title;
    // The sheet is modal, so the call that opens it does not return until it closes. The timer is
    // started first and fires inside the sheet's own event loop, where it can change a colour and
    // accept.
    QTimer::singleShot(0, this, [&] {
        auto *sheet = qobject_cast<CKRViewPropSheet *>(QApplication::activeModalWidget());
        QVERIFY(sheet);
        title = sheet->windowTitle();
        listWidth = sheet->ListWidth();
        sheet->ColorPage()->StateButton("CutColor")->SetColor(QColor(1, 2, 3));
        sheet->accept();
    });
    choice = 4;
    view->ShowSettingMenu();
    QCOMPARE(title, QString::fromUtf8("設定"));
    QCOMPARE(listWidth, 150);
    // The colour was set on a button of the sheet, so finding it in the shared map shows that
    // accepting writes the changes back.
    QCOMPARE(colors.StateColor("CutColor"), QColor(1, 2, 3));
    choice = 0;
    view->ShowSettingMenu();
    QVERIFY(view->Splitter()->IsFirstPaneHidden());
}

// The host is told which folder is closed when the view goes, and it must be the folder shown
// last, B, not the one the view started in.
void TestShellView::closeViewOnDestruction()
{
    auto view = MakeView("A", false);
    view->BrowseFolder(Item("B"));
    view.reset();
    QCOMPARE(g_host.closed, QList<CItemIdList>{Item("B")});
    CTestView empty;
    empty.Create(nullptr);
    QCOMPARE(g_host.closed.size(), 1);
}

// Goes through the tree's mouse buttons and menu with one point on the node of C. The left press
// is offered to the host first: with an answer of 1 the tree must not move, with 0 it selects the
// folder and the list follows.
void TestShellView::treeLeftPressThroughHost()
{
    auto view = MakeView({});
    QVERIFY(view);
    CKRFolderTreeCtrl *tree = view->Tree();
    CShellTreeModel *model = tree->TreeModel();
    QTRY_VERIFY(model->IdOfKey(Path("C")) != 0);
    const QModelIndex index = model->IndexOf(model->IdOfKey(Path("C")));
    const QPoint point = tree->viewport()->mapTo(view.get(), tree->visualRect(index).center());
    g_host.openByMouseAnswer = 1;
    QTest::mouseClick(view->windowHandle(), Qt::LeftButton, {}, point);
    QCOMPARE(g_host.openedByMouse, QList<CItemIdList>{Item("C")});
    QVERIFY(tree->currentIndex() != index);
    g_host.openByMouseAnswer = 0;
    QTest::mouseClick(view->windowHandle(), Qt::LeftButton, {}, point);
    QCOMPARE(tree->currentIndex(), index);
    QTRY_COMPARE(view->GetFolder(), Item("C"));
    // C is already selected and shown, and the middle button still opens it as an active tab in
    // the same group.
    QTest::mouseClick(view->windowHandle(), Qt::MiddleButton, {}, point);
    QCOMPARE(g_host.opened.size(), 1);
    QCOMPARE(g_host.opened[0].item, Item("C"));
    QCOMPARE(qMakePair(g_host.opened[0].activate, g_host.opened[0].newGroup), qMakePair(1, 0));

    // The item menu starts with the tab entries; 302 opens a new group.
    QStringList labels;
    CPopupMenu::SetHook([&](QMenu &menu) -> QAction * {
        for (QAction *action : menu.actions())
            labels.append(action->isSeparator() ? QString("-") : action->text());
        // Looks the entry up by its id instead of its position, so the test does not depend on how
        // many entries the menu has.
        for (QAction *action : menu.actions()) {
            if (action->data().toInt() == CKRFolderTreeCtrl::IdOpenTabGroup)
                return action;
        }
        return nullptr;
    });
    QTest::mouseClick(view->windowHandle(), Qt::RightButton, {}, point);
    QVERIFY(labels.size() > 3);
    QCOMPARE(labels.mid(0, 3),
        QStringList({QString::fromUtf8("新しいタブで開く"),
            QString::fromUtf8("新しいグループタブで開く"), "-"}));
    QCOMPARE(g_host.opened.size(), 2);
    QCOMPARE(qMakePair(g_host.opened[1].activate, g_host.opened[1].newGroup), qMakePair(1, 1));
    // Run without a menu, the command applies to the current node, which is still C. It is the
    // only one of the three that opens its tab in the background.
    QVERIFY(tree->ExecuteMenuId(CKRFolderTreeCtrl::IdOpenNewTabBackGround));
    QCOMPARE(g_host.opened.size(), 3);
    QCOMPARE(g_host.opened[2].item, Item("C"));
    QCOMPARE(qMakePair(g_host.opened[2].activate, g_host.opened[2].newGroup), qMakePair(0, 0));
}

// A start folder that cannot be read says why, as entering one does.
void TestShellView::unreadableStartFolderSays()
{
    // Declared before the view and so destroyed after it, which keeps the fake folders there for
    // as long as the view can ask for them.
    CFakeNamespace fake;
    const CItemIdList locked = fake.AddFolder(fake.Root(), "locked");
    fake.SetEnumerationFails(locked, true);
    // Has to exist before InitializeView(), since the message is raised while the start folder is
    // being loaded.
    CMessageRecorder messages;
    CTestView view;
    view.Create(nullptr);
    view.SetFolder(locked);
    view.InitializeView();
    QCOMPARE(messages.Texts().size(), 1);
    // The message has several lines: the first says what failed and the third why. The one between
    // them is not compared.
    const QStringList lines = messages.Texts().front().split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QString::fromUtf8("フォルダーを開けません。"));
    QCOMPARE(lines.value(2), QString::fromUtf8("アクセスが拒否されました。"));
    // A failed start must leave the list with no folder at all, not with the locked one shown as
    // if it were empty.
    QVERIFY(!view.List()->HasFolder());
}

// Supplies main() with the application object that the widgets need. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestShellView)
#include "tst_shellview.moc"
