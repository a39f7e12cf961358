// The frame's side of the favourites: the "お気に入り(&A)" menu, adding tabs,
// start-up, saving with the settings; a real frame with fake views.
#include "app/CMainFrame.h"
#include "app/CMainMenu.h"
#include "bars/CLauncherBar.h"
#include "favorites/CFavoriteManager.h"
#include "favorites/CFavoriteOpener.h"
#include "favorites/CFavoriteTreeCtrl.h"
#include "favorites/CFavoriteView.h"
#include "favorites/CFrameFavorites.h"
#include "platform/CPopupMenu.h"
#include "support/CFakeViewFactory.h"
#include "support/CMessageRecorder.h"
#include "support/CTabFolders.h"
#include "support/CTestProgramFolder.h"
#include "tabs/CFrameTabs.h"
#include "tabs/CViewTabCtrl.h"
#include "tabs/CViewTabFrame.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

// Drives a real main frame through its command ids and dispatched command names, then checks that
// store, menu, tree pane and tabs agree on the favourites. Each test writes the ini files it needs
// first, calls Create(), and acts through the frame or directly on the store. The helpers look
// everything up through m_frame at each call, so they work only between Create() and the frame's
// reset. CFakeViewFactory stands in for real folder views, and CMessageRecorder takes the answers
// to questions and records the texts. init() sets up fresh support objects for each test, and
// cleanup() takes them down with the frame first.
class TestFrameFavorites : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void menuListsTheFirst98();
    void menuIdOpensItsFavorite();
    void folderTabCommandAddsToStorePaneAndMenu();
    void groupTabCommandAddsTheGroup();
    void defaultsOpenOnceBeforeTheCommandLineFolders();
    void storeIsSavedWithTheSettings();
    void paneShowsAReadOnlyLauncherCopy();

private:
    CTabFolders m_dirs;
    std::unique_ptr<CTestProgramFolder> m_program;
    std::unique_ptr<CMessageRecorder> m_messages;
    std::unique_ptr<CFakeViewFactory> m_factory;
    std::unique_ptr<CMainFrame> m_frame;

    // The reference belongs to the current frame: fetch it again after m_frame is reset or
    // replaced.
    CFavoriteManager &Store() const { return m_frame->Favorites().Store(); }
    CFavoriteTreeCtrl *Tree() const
    {
        return static_cast<CFavoriteView *>(m_frame->Pane(CFavoriteView::Id))->Tree();
    }
    QMenu *FavoritesMenu() const { return m_frame->MainMenu()->Menu("お気に入り(&A)"); }
    // Emits aboutToShow by hand, so the menu fills as if opened without a popup appearing.
    // Separators become "-" to keep their place in the list.
    QStringList MenuTexts() const
    {
        Q_EMIT FavoritesMenu()->aboutToShow();
        QStringList texts;
        for (QAction *action : FavoritesMenu()->actions())
            texts.append(action->isSeparator() ? QString("-") : action->text());
        return texts;
    }
    void Create()
    {
        m_frame = std::make_unique<CMainFrame>(m_factory.get());
        QVERIFY(m_frame->Create());
        m_startMessages = m_messages->Texts().size();
    }
    // What was asked or said since the frame's creation (which says that no
    // plug-in loaded).
    QStringList Messages() const { return m_messages->Texts().mid(m_startMessages); }
    // Size of the recorder's list when Create() finished; Messages() skips that many texts. A
    // second Create() in one test moves the mark.
    qsizetype m_startMessages = 0;
};

void TestFrameFavorites::init()
{
    m_program = std::make_unique<CTestProgramFolder>();
    m_messages = std::make_unique<CMessageRecorder>();
    m_factory = std::make_unique<CFakeViewFactory>();
}

void TestFrameFavorites::cleanup()
{
    CPopupMenu::SetHook({});
    // The frame was given a raw pointer to the factory, so it goes first. Objects it left to
    // deleteLater() are destroyed by the next line, while factory and recorder still exist.
    m_frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_factory.reset();
    m_messages.reset();
    m_program.reset();
}

void TestFrameFavorites::menuListsTheFirst98()
{
    Create();
    // Two records more than the menu has ids for: 40102 to 40199 is 98 entries, so f98 and f99
    // must be left out.
    for (int i = 0; i < 100; ++i)
        Store().AddEntry(
            1, i == 0 ? QString("R&D") : QString("f%1").arg(i), m_dirs.FilePath("a"), false);
    const QStringList texts = MenuTexts();
    // Three fixed rows, the two add commands and a separator, come before the favourites. The
    // first favourite is therefore at index 3, with its "&" doubled so that it shows as a
    // character and not as a mnemonic.
    QCOMPARE(texts.size(), 3 + 98);
    QCOMPARE(texts.mid(0, 4),
        (QStringList{"お気に入りに追加(&A)", "グループをお気に入りに追加(&G)", "-", "R&&D"}));
    QCOMPARE(texts.last(), QString("f97"));
    const QList<QAction *> list = m_frame->MainMenu()->DynamicActions(40102, 40199);
    QCOMPARE(list.first()->data().toInt(), 40102);
    // Id 40102 plus index 97 gives 40199, the id of f97.
    QCOMPARE(list.last()->data().toInt(), 40199);
    // Rebuilt each time: a removed record leaves the menu.
    CFavoriteManager::RemoveRecord(Store(), Store().At(0));
    QCOMPARE(MenuTexts().at(3), QString("f1"));
}

void TestFrameFavorites::menuIdOpensItsFavorite()
{
    Create();
    Store().AddEntry(1, "A", m_dirs.FilePath("a"), false);
    CFavoriteData *group = Store().AddEntry(0, "G", QString(), false);
    group->AddChild("b", m_dirs.FilePath("b"), false);
    group->AddChild("c", m_dirs.FilePath("c"), false);
    // The id minus 40102 is the index in the store: 40103 is record 1, the group, and 40102 below
    // is record 0, "A".
    m_frame->OnCommand(40103);
    CFrameTabs *tabs = m_frame->Tabs();
    QCOMPARE(tabs->Groups().size(), 1);
    QCOMPARE(tabs->Area()->Label(tabs->ActiveGroup()), QString("G"));
    QCOMPARE(tabs->ActiveStrip()->GetTabsNum(), 2);
    QCOMPARE(tabs->ActiveStrip()->GetActiveTab(), 0);
    // Mode 1 and not by mouse: an active tab in the active group tab.
    m_frame->OnCommand(40102);
    QCOMPARE(tabs->ActiveStrip()->GetTabLabel(tabs->ActiveStrip()->GetActiveTab()), QString("A"));
    // Past the last favourite: nothing.
    m_frame->OnCommand(40150);
    // Two tabs from the group and one from "A"; 40150 would be index 48 in a store of two records.
    QCOMPARE(tabs->ActiveStrip()->GetTabsNum(), 3);
    QCOMPARE(Messages(), QStringList());
}

void TestFrameFavorites::folderTabCommandAddsToStorePaneAndMenu()
{
    Create();
    QCOMPARE(m_frame->OpenFolder(m_dirs.Item("a"), QString(), true, true), 1);
    // What the folder tab menu's "お気に入りに追加(&F)" runs.
    QCOMPARE(m_frame->DispatchCommand("FolderTab:Favorite"), 1);
    QCOMPARE(Store().Count(), 1);
    QCOMPARE(Store().At(0)->Name(), QString("a"));
    QCOMPARE(Store().At(0)->Path(), m_dirs.FilePath("a"));
    QCOMPARE(Tree()->topLevelItemCount(), 1);
    QCOMPARE(Tree()->topLevelItem(0)->text(0), QString("a"));
    QCOMPARE(MenuTexts().last(), QString("a"));
    // Again: the question; Cancel keeps what was there.
    m_messages->Answer(QMessageBox::Cancel);
    m_frame->OnCommand(40100);
    QCOMPARE(Messages(), QStringList{CFavoriteManager::OverwriteQuestion});
    QCOMPARE(Store().Count(), 1);
}

void TestFrameFavorites::groupTabCommandAddsTheGroup()
{
    Create();
    QCOMPARE(m_frame->OpenFolder(m_dirs.Item("a"), QString(), true, true), 1);
    QCOMPARE(m_frame->OpenFolder(m_dirs.Item("b"), QString(), true, false), 1);
    // Fills the tree while the store is still empty, so the command has to bring an already filled
    // tree up to date.
    Tree()->FillTree();
    m_frame->OnCommand(40101);
    QCOMPARE(Store().Count(), 1);
    // This pointer is used again after the overwrite: the group record must stay in place while
    // its children are replaced.
    CFavoriteData *group = Store().At(0);
    QCOMPARE(group->GetType(), 0);
    QCOMPARE(group->Name(), QString("a"));
    QCOMPARE(group->Count(), 2);
    QCOMPARE(group->At(1)->Path(), m_dirs.FilePath("b"));
    QCOMPARE(Tree()->topLevelItem(0)->childCount(), 2);
    // Overwriting replaces records the tree showed: the tree is filled again.
    m_messages->Answer(QMessageBox::Ok);
    QVERIFY(m_frame->DispatchCommand("GroupTab:Favorite"));
    // Compares record pointers, not texts: a row left from before the overwrite would show the
    // same name but refer to a replaced child.
    QCOMPARE(Tree()->RecordOf(Tree()->topLevelItem(0)->child(0)), group->At(0));
    QCOMPARE(group->Count(), 2);
}

void TestFrameFavorites::defaultsOpenOnceBeforeTheCommandLineFolders()
{
    m_program->WriteFile("KR_Favorite.ini",
        QString("[Start]\nName=Start\nType=1\nPath=%1\nDefault=1\n"
                "[Other]\nName=Other\nType=1\nPath=%2\nDefault=0\n")
            .arg(m_dirs.FilePath("a"), m_dirs.FilePath("b"))
            .toUtf8());
    Create();
    QStringList opened;
    // Connected before ApplySettings(), which opens the defaults. A call without a tab name is
    // logged as "(folder)", which tells the command line folder from a favourite.
    connect(m_frame.get(), &CMainFrame::OpenFolderRequested, this,
        [&opened](const CMainFrame::OpenFolderCall &call) {
            opened.append(call.tabName.isEmpty() ? QString("(folder)") : call.tabName);
        });
    // The start-up order of the application object.
    m_frame->ApplySettings();
    m_frame->OpenFolderPaths({m_dirs.FilePath("c")});
    QCOMPARE(opened, (QStringList{"Start", "(folder)"}));
    // "Other" has Default=0: it is listed in the tree but was not opened.
    QCOMPARE(Tree()->topLevelItemCount(), 2);
    m_frame->ApplySettings();
    QCOMPARE(opened.size(), 2);
}

void TestFrameFavorites::storeIsSavedWithTheSettings()
{
    Create();
    Store().AddEntry(1, "A", m_dirs.FilePath("a"), false);
    QVERIFY(m_frame->SaveFrameSettings());
    QVERIFY(m_program->ReadSettingsFile("KR_Favorite.ini").contains("Name=A\n"));
    // Needed before the second Create(): make_unique would build the new frame before the
    // assignment destroyed the old one. The program folder stays, so the record counted below
    // comes from the saved file.
    m_frame.reset();
    Create();
    QCOMPARE(Store().Count(), 1);
}

void TestFrameFavorites::paneShowsAReadOnlyLauncherCopy()
{
    m_program->WriteFile("Kestrune.ini",
        QString("[Launcher Bar]\nLauncher=%1\n[FavoriteWindow]\nLauncheBar=1\n")
            .arg(m_dirs.FilePath("f.txt"))
            .toUtf8());
    Create();
    m_frame->ApplySettings();
    auto *pane = static_cast<CFavoriteView *>(m_frame->Pane(CFavoriteView::Id));
    auto *copy = qobject_cast<CLauncherBar *>(pane->LauncherBar());
    // The cast gives null when the pane has no bar or one of another type; stopping here protects
    // the calls below.
    QVERIFY(copy);
    QVERIFY(!copy->IsEditable());
    QCOMPARE(copy->ItemButtons().size(), 1);
    QVERIFY(!copy->AddButton());
    QCOMPARE(copy->parentWidget(), pane->Client());
    // isVisibleTo() asks whether the bar would show once the pane does, so the test need not show
    // the frame.
    QVERIFY(copy->isVisibleTo(pane));
    QCOMPARE(copy->geometry().top(), 0);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a bar 24 high at top 0
    // has bottom 23, and the tree starts at 24.
    QCOMPARE(Tree()->geometry().top(), copy->geometry().bottom() + 1);
    // The frame's own bar is another one, and the copy is made once.
    QVERIFY(copy != m_frame->ToolBar(CLauncherBar::Id));
    m_frame->ApplySettings();
    QCOMPARE(pane->LauncherBar(), copy);
}

QTEST_MAIN(TestFrameFavorites)
#include "tst_framefavorites.moc"
