/*
 * Checks the special-folder buttons, the matching list in the main menu, and how a click or a
 * right-click menu choice becomes a request to open a folder. Four of the five tests first install
 * a fake locator in CSpecialFolderTable and then call NewFrame, so the frame under test is built
 * from known folders. NewFrame connects OpenFolderRequested to m_opened, and the tests compare
 * what lands there with the expected item and flags. The locator, the menu hook and the key-state
 * hook are set through static calls and outlive a frame, so cleanup has to clear them.
 */
#include "app/CMainFrame.h"
#include "app/CMainMenu.h"
#include "bars/CSpecialFolderTable.h"
#include "bars/CSpecialFoldersBar.h"
#include "bars/CSpecialFoldersButton.h"
#include "platform/CKeyState.h"
#include "support/CMessageRecorder.h"
#include "support/CTestProgramFolder.h"

#include <QMenu>
#include <QtTest>

using Folder = CSpecialFolderTable::Folder;

class TestSpecialFolders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void barButtons_data();
    void barButtons();
    void menuListsEachFolderOnce();
    void realTableHasNoHiddenFolders();
    void clickOpensByModifierKeys_data();
    void clickOpensByModifierKeys();
    void buttonMenu_data();
    void buttonMenu();

private:
    // Replaces m_frame, so a reference or bar pointer from an earlier call is dead after the next
    // one.
    CMainFrame &NewFrame();
    std::unique_ptr<CTestProgramFolder> m_program;
    std::unique_ptr<CMessageRecorder> m_messages;
    std::unique_ptr<CMainFrame> m_frame;
    // Requests of the current frame in the order they were sent; NewFrame empties it.
    QList<CMainFrame::OpenFolderCall> m_opened;
};

namespace {

// Puts the enum number into the path, so comparing two items also tells which folder was meant: a
// folder with the value 6 becomes "/f6".
CItemIdList FakeItem(Folder folder)
{
    return CItemIdList({QStringLiteral("/f%1").arg(int(folder))});
}

// Every folder exists but the ones listed.
CSpecialFolderTable::Locator AllBut(QList<Folder> missing)
{
    // The list is captured by value because the lambda stays installed long after this call has
    // returned. An empty optional stands for a folder that does not exist.
    return [missing](Folder folder) -> std::optional<CItemIdList> {
        if (missing.contains(folder))
            return std::nullopt;
        return FakeItem(folder);
    };
}

} // namespace

void TestSpecialFolders::init()
{
    m_program = std::make_unique<CTestProgramFolder>();
    m_messages = std::make_unique<CMessageRecorder>();
}

void TestSpecialFolders::cleanup()
{
    // The frame goes first, while the hooks, the recorder and the program folder it was built with
    // are still in place.
    m_frame.reset();
    // An empty function removes the fake. Without this, realTableHasNoHiddenFolders, which sets no
    // locator, would run with the one left by an earlier test.
    CSpecialFolderTable::SetLocatorForTest({});
    CSpecialFoldersBar::SetMenuHookForTest({});
    CKeyState::SetHook({});
    m_messages.reset();
    m_program.reset();
}

CMainFrame &TestSpecialFolders::NewFrame()
{
    m_frame = std::make_unique<CMainFrame>();
    m_opened.clear();
    // Connected before Create, so a request sent while the frame is being created is recorded too
    // and would upset the counts of 1 in the tests.
    connect(m_frame.get(), &CMainFrame::OpenFolderRequested, this,
        [this](const CMainFrame::OpenFolderCall &call) { m_opened.append(call); });
    // QVERIFY returns without a value on failure, which does not fit a function that returns a
    // reference, so a failure here ends the whole program.
    if (!m_frame->Create())
        qFatal("frame creation failed");
    return *m_frame;
}

void TestSpecialFolders::barButtons_data()
{
    QTest::addColumn<QList<Folder>>("missing");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("all present") << QList<Folder>{}
                                 << QStringList{"デスクトップ", "ドキュメント", "コンピューター",
                                        "ネットワーク", "ごみ箱"};
    QTest::newRow("no network") << QList<Folder>{CSpecialFolderTable::Network}
                                << QStringList{
                                       "デスクトップ", "ドキュメント", "コンピューター", "ごみ箱"};
    QTest::newRow("no documents") << QList<Folder>{CSpecialFolderTable::Documents}
                                  << QStringList{"デスクトップ", "コンピューター", "ネットワーク",
                                         "ごみ箱"};
}

void TestSpecialFolders::barButtons()
{
    QFETCH(QList<Folder>, missing);
    QFETCH(QStringList, names);
    // Has to come before NewFrame, as the buttons are read from the new frame without another
    // fill.
    CSpecialFolderTable::SetLocatorForTest(AllBut(missing));
    CSpecialFoldersBar *bar = NewFrame().SpecialFoldersBar();
    QCOMPARE(bar->objectName(), QStringLiteral("59403"));
    const QList<CSpecialFoldersButton *> buttons = bar->Buttons();
    QStringList shown;
    for (int i = 0; i < buttons.size(); ++i) {
        shown.append(buttons[i]->text());
        // Ids follow the position in the bar, not the folder. With the network missing, the
        // recycle bin is the fourth button and has 39004 instead of 39005.
        QCOMPARE(buttons[i]->CommandId(), 39001 + i);
        QVERIFY(buttons[i]->toolTip().contains(QStringLiteral("右クリックメニュー")));
    }
    QCOMPARE(shown, names);
}

void TestSpecialFolders::menuListsEachFolderOnce()
{
    // Leaves out two folders to show that the menu closes the gaps in both its labels and its ids.
    CSpecialFolderTable::SetLocatorForTest(
        AllBut({CSpecialFolderTable::Recent, CSpecialFolderTable::Network}));
    CMainFrame &frame = NewFrame();
    CMainMenu *menu = frame.MainMenu();
    menu->RebuildSpecialFolders();
    const QList<QAction *> items = menu->DynamicActions(40410, 40499);
    QStringList labels;
    for (QAction *item : items)
        labels.append(item->text());
    QCOMPARE(labels,
        (QStringList{"デスクトップ", "ドキュメント", "ダウンロード", "ピクチャ", "ミュージック",
            "ビデオ", "ごみ箱", "コンピューター", "テンプレート", "ホーム"}));
    // Ten items numbered from 40410 without a gap end at 40419.
    QCOMPARE(items.last()->data().toInt(), 40419);
    // 40416 is 40410 + 6, the seventh label in the list above. The lookup has to give the folder
    // at that place in the shortened menu.
    QCOMPARE(menu->SpecialFolderFor(40416), FakeItem(CSpecialFolderTable::Trash));

    // 40411 is the second item, so the command must open Documents.
    frame.OnCommand(40411);
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened[0].item, FakeItem(CSpecialFolderTable::Documents));
}

// Installs no locator, so the table looks up real folders.
void TestSpecialFolders::realTableHasNoHiddenFolders()
{
    // The test's home has no user folders: home, desktop and computer are
    // always there, and nothing of the home's hidden folders is offered.
    QStringList names;
    for (const CSpecialFolderTable::Entry &entry : CSpecialFolderTable::MenuFolders()) {
        names.append(entry.name);
        // Joining the segments with slashes makes a later segment that starts with a dot show up
        // as "/.", so one search covers the whole path.
        QVERIFY2(!entry.item.Segments().join(u'/').contains(QStringLiteral("/.")),
            qPrintable(entry.item.Segments().join(u'/')));
    }
    QVERIFY(names.contains(QStringLiteral("デスクトップ")));
    QVERIFY(names.contains(QStringLiteral("コンピューター")));
    QVERIFY(names.contains(QStringLiteral("ホーム")));
    // removeDuplicates returns the number of entries it took out, so 0 means that no name occurred
    // twice.
    QCOMPARE(names.removeDuplicates(), 0);
}

void TestSpecialFolders::clickOpensByModifierKeys_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("keys");
    QTest::addColumn<bool>("activate");
    QTest::addColumn<bool>("newGroup");
    QTest::newRow("plain") << Qt::KeyboardModifiers() << true << false;
    QTest::newRow("Ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier) << true << false;
    QTest::newRow("Shift") << Qt::KeyboardModifiers(Qt::ShiftModifier) << true << true;
    // The two keys together are a case of their own and not the sum of the rows above: the folder
    // opens in the background, and Shift no longer asks for a new group.
    QTest::newRow("Shift+Ctrl") << (Qt::ShiftModifier | Qt::ControlModifier) << false << false;
}

void TestSpecialFolders::clickOpensByModifierKeys()
{
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(bool, activate);
    QFETCH(bool, newGroup);
    CSpecialFolderTable::SetLocatorForTest(AllBut({}));
    CSpecialFoldersBar *bar = NewFrame().SpecialFoldersBar();
    // trigger() carries no keyboard state, so the modifiers have to come from this hook.
    CKeyState::SetHook([keys] { return keys; });
    bar->Buttons().at(2)->trigger();
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened[0].item, FakeItem(CSpecialFolderTable::Computer));
    QCOMPARE(m_opened[0].activate, activate);
    QCOMPARE(m_opened[0].newGroup, newGroup);
}

void TestSpecialFolders::buttonMenu_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("opened");
    QTest::addColumn<bool>("activate");
    QTest::addColumn<bool>("newGroup");
    // 0 stands for a menu closed without a choice. The two flags are not read in this row, as
    // nothing is opened.
    QTest::newRow("dismissed") << 0 << 0 << false << false;
    QTest::newRow("new tab") << 1 << 1 << true << false;
    // The choice is an action id and not a position: the ids are 1, 3 and 4, so the second entry
    // is 3.
    QTest::newRow("new group tab") << 3 << 1 << false << true;
}

void TestSpecialFolders::buttonMenu()
{
    QFETCH(int, choice);
    QFETCH(int, opened);
    QFETCH(bool, activate);
    QFETCH(bool, newGroup);
    CSpecialFolderTable::SetLocatorForTest(AllBut({}));
    CSpecialFoldersBar *bar = NewFrame().SpecialFoldersBar();
    QStringList texts;
    QList<int> ids;
    // Takes the place of the menu's own loop and returns the chosen id. It captures locals by
    // reference, so it must not be called after this function has ended.
    CSpecialFoldersBar::SetMenuHookForTest([&](QMenu &menu) {
        for (QAction *action : menu.actions()) {
            texts.append(action->text());
            ids.append(action->data().toInt());
        }
        // The bar may be refilled while a real menu runs its loop.
        bar->Fill();
        return choice;
    });
    // The fifth button is the recycle bin. Its folder must still be the one opened, although the
    // hook refills the bar before the choice comes back.
    bar->RunMenu(bar->Buttons().at(4), QPoint());
    QCOMPARE(texts,
        (QStringList{"新しいタブで開く(&W)", "新しいグループタブで開く(&G)",
            "プラグインを選択して開く(&Q)"}));
    QCOMPARE(ids, (QList<int>{1, 3, 4}));
    QCOMPARE(m_opened.size(), opened);
    // After a dismissed menu the list is empty, and m_opened[0] must not be read.
    if (opened) {
        QCOMPARE(m_opened[0].item, FakeItem(CSpecialFolderTable::Trash));
        QCOMPARE(m_opened[0].activate, activate);
        QCOMPARE(m_opened[0].newGroup, newGroup);
    }
}

QTEST_MAIN(TestSpecialFolders)
#include "tst_specialfolders.moc"
