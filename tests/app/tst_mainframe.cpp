/*
 * Qt Test suite that drives the main frame, its menu, the splash window and the application
 * object, and checks what they show, emit or save. Before each run init() sets up a new program
 * folder and message recorder; most tests then get a frame from NewFrame(), which also collects
 * the frame's folder-opening requests in m_opened. Functions ending in _data() fill the rows that
 * their namesakes fetch by column name. A stored look has to be written before NewFrame(), because
 * the frame takes it up at creation. Everything runs on one application object, and cleanup() does
 * not put back the palette and style that a test has set.
 */
#include "app/CKestruneApp.h"
#include "app/CMainFrame.h"
#include "app/CMainMenu.h"
#include "app/CSplashDlg.h"
#include "platform/CApplicationLook.h"
#include "platform/CRegisteredMessage.h"
#include "platform/CSingleInstance.h"
#include "shellkit/core/CShellNamespace.h"
#include "support/CMessageRecorder.h"
#include "support/CTestProgramFolder.h"
#include "tabs/CFrameTabs.h"
#include "tabs/CViewTabFrame.h"

#include <QAction>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <atomic>
#include <sys/stat.h>
#include <thread>

class TestMainFrame : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test recognises init() and cleanup() by name: they run around every test function, and
    // around each row where there is a _data() function, and are not tests themselves.
    void init();
    void cleanup();
    void title_data();
    void title();
    void groupListStaysInItsRange();
    void folderTabListStaysInItsRange();
    void toolsMenuTexts_data();
    void toolsMenuTexts();
    void tabMenusOnlyWithGroupTabs();
    void groupListFollowsTheGroupTabs();
    void chosenLookIsInForceAtNextStart();
    void unknownStoredLookGivesTheFallback();
    void handOverOpensFoldersWithFlags_data();
    void handOverOpensFoldersWithFlags();
    void modifierKeysChooseTheTab_data();
    void modifierKeysChooseTheTab();
    void settingsFolderCommandOpensIt();
    void splashSwallowsTheFirstPress();
    void splashTimerIsReplaced();
    void editContextMenu();
    void webPageOpensOnlyWebAddresses_data();
    void webPageOpensOnlyWebAddresses();
    void saveCommandWritesTheFrameKeys();
    void networkDriveAddressIsChecked_data();
    void networkDriveAddressIsChecked();
    void startUpReadsSingletonAsZeroWhenMissing_data();
    void startUpReadsSingletonAsZeroWhenMissing();

private:
    // Members are destroyed in reverse order, so the frame would go before the recorder and the
    // folder even without cleanup(). Keep it declared after them.
    std::unique_ptr<CTestProgramFolder> m_program;
    std::unique_ptr<CMessageRecorder> m_messages;
    std::unique_ptr<CMainFrame> m_frame;
    QList<CMainFrame::OpenFolderCall> m_opened; // by the frame made last
    CMainFrame &NewFrame();
};

// Replaces the current frame, so a reference from an earlier call is dead after the next one.
// Failure ends the run through qFatal() because QVERIFY returns without a value, which a function
// returning a reference cannot do.
CMainFrame &TestMainFrame::NewFrame()
{
    // Destroys the old frame first. Assignment alone would build the new one while the old one
    // still existed, and the two would overlap.
    m_frame.reset();
    m_frame = std::make_unique<CMainFrame>();
    m_opened.clear();
    // Connected before Create(), so a request emitted during creation is recorded too. Frame and
    // test live in the same thread, so the lambda runs inside the emit and m_opened is up to date
    // as soon as the triggering call returns.
    connect(m_frame.get(), &CMainFrame::OpenFolderRequested, this,
        [this](const CMainFrame::OpenFolderCall &call) { m_opened.append(call); });
    if (!m_frame->Create())
        qFatal("frame creation failed");
    return *m_frame;
}

void TestMainFrame::init()
{
    m_program = std::make_unique<CTestProgramFolder>();
    m_messages = std::make_unique<CMessageRecorder>();
}

void TestMainFrame::cleanup()
{
    // Reverse of init(): the frame goes while the recorder and the settings folder still exist, so
    // whatever it reports or writes on its way out has somewhere to go.
    m_frame.reset();
    m_messages.reset();
    m_program.reset();
}

void TestMainFrame::title_data()
{
    QTest::addColumn<QString>("folderName"); // "" = no active folder
    QTest::newRow("no folder") << QString();
    QTest::newRow("plain folder") << QStringLiteral("plain");
    // Qt would take "[*]" for the modified mark and hide it.
    QTest::newRow("modified mark in the name") << QStringLiteral("a[*]b");
}

void TestMainFrame::title()
{
    QFETCH(QString, folderName);
    QTemporaryDir dir;
    const QString path = dir.filePath(folderName);
    CMainFrame &frame = NewFrame();
    if (!folderName.isEmpty()) {
        QVERIFY(QDir().mkpath(path));
        frame.SetActiveFolderSource([path] { return CShellNamespace::PathToItem(path); });
    } else {
        frame.SetActiveFolderSource([] { return std::optional<CItemIdList>(); });
    }
    frame.UpdateTitle();
    // windowHandle() is null until the native window exists, and winId() creates it. The title is
    // read from the QWindow because QWidget::windowTitle() returns the text as it was set, before
    // Qt handles "[*]", and so would not show what the user sees.
    frame.winId();
    const QString expected = folderName.isEmpty() ? QStringLiteral("Kestrune")
                                                  : QStringLiteral("[ %1 ] - Kestrune").arg(path);
    QCOMPARE(frame.windowHandle()->title(), expected);
}

// Offers 85 group tabs to a list that holds 80. Entry i gets id 40220 + i, so entry 79 is the last
// with 40299, and entries 80 to 84 get no item.
void TestMainFrame::groupListStaysInItsRange()
{
    CMainFrame &frame = NewFrame();
    CMainMenu *menu = frame.MainMenu();
    std::vector<std::unique_ptr<QWidget>> groups;
    for (int i = 0; i < 85; ++i)
        groups.push_back(std::make_unique<QWidget>());
    menu->groupTabs = [&] {
        QList<CMainMenu::GroupTabEntry> entries;
        // Entry 1 carries an ampersand, which must come out doubled or the menu would take it as a
        // mnemonic mark. Entry 84 is the active one and lies beyond the last item.
        for (int i = 0; i < 85; ++i)
            entries.append({i == 1 ? QStringLiteral("R&D") : QStringLiteral("G%1").arg(i),
                groups[i].get(), i == 84});
        return entries;
    };
    // Rebuilt on each opening: the old list goes, nothing doubles up.
    menu->RebuildGroupList();
    menu->RebuildGroupList();
    // Asks for a much wider range than the list's own, so that items left over from the first
    // build or numbered outside 40220 to 40299 would also show up in the count.
    const QList<QAction *> items = menu->DynamicActions(40000, 40999);
    QCOMPARE(items.size(), 80);
    QCOMPARE(items.first()->data().toInt(), 40220);
    QCOMPARE(items.last()->data().toInt(), 40299);
    QCOMPARE(items[1]->text(), QStringLiteral("R&&D"));
    QCOMPARE(menu->GroupTabFor(40299), groups[79].get());
    QVERIFY(!menu->GroupTabFor(40300));
    // The active group tab is past the end of the list: nothing is checked.
    for (QAction *item : items)
        QVERIFY(!item->isChecked());
    QSignalSpy triggered(menu, &CMainMenu::CommandTriggered);
    items.last()->trigger();
    // value(0) yields an empty default when no signal came, so a silent menu fails the comparison
    // with 0 instead of indexing an empty list.
    QCOMPARE(triggered.value(0).value(0).toInt(), 40299);
}

// The same limit for folder tabs, whose ids end at 40399: that is index 79, so index 0 has 40320.
// The next number, 40400, already belongs to the folder options command and must not be taken for
// a tab. The answer for "no tab" is -1, as 0 is a valid index.
void TestMainFrame::folderTabListStaysInItsRange()
{
    CMainFrame &frame = NewFrame();
    CMainMenu *menu = frame.MainMenu();
    menu->folderTabs = [] {
        QList<CMainMenu::FolderTabEntry> tabs;
        for (int i = 0; i < 85; ++i)
            tabs.append({QStringLiteral("T%1").arg(i), i == 2});
        return tabs;
    };
    menu->RebuildFolderTabList();
    const QList<QAction *> items = menu->DynamicActions(40000, 40999);
    QCOMPARE(items.size(), 80);
    QCOMPARE(items.last()->data().toInt(), 40399);
    QCOMPARE(menu->FolderTabFor(40399), 79);
    QCOMPARE(menu->FolderTabFor(40400), -1);
    // Unlike in the group list test, the active entry is inside the list here, so it has to carry
    // the check mark.
    QVERIFY(items[2]->isChecked());
    QVERIFY(!items[3]->isChecked());
}

void TestMainFrame::toolsMenuTexts_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("folder options") << 40400 << QString::fromUtf8("フォルダ オプション(&O)");
    QTest::newRow("map network drive")
        << 40405 << QString::fromUtf8("ネットワークドライブの割り当て(&N)");
    QTest::newRow("disconnect network drive")
        << 40406 << QString::fromUtf8("ネットワークドライブの切断(&D)");
}

void TestMainFrame::toolsMenuTexts()
{
    QFETCH(int, id);
    CMainFrame &frame = NewFrame();
    // QTEST compares with the "text" column of the current row. The mnemonic, such as "(&O)", is
    // part of the comparison.
    QTEST(frame.MainMenu()->Action(id)->text(), "text");
}

void TestMainFrame::tabMenusOnlyWithGroupTabs()
{
    CMainFrame &frame = NewFrame();
    CMainMenu *menu = frame.MainMenu();
    const QStringList tabMenus{QString::fromUtf8("編集(&E)"), QString::fromUtf8("グループタブ(&G)"),
        QString::fromUtf8("フォルダタブ(&V)")};
    for (const QString &name : tabMenus)
        QVERIFY(!menu->Menu(name)->menuAction()->isVisible());
    QVERIFY(!menu->Action(139)->isVisible());
    // Switches the menus by hand while no group tab exists. That the frame does this by itself
    // when a tab appears is checked in groupListFollowsTheGroupTabs().
    menu->SetGroupTabsShown(true);
    for (const QString &name : tabMenus)
        QVERIFY(menu->Menu(name)->menuAction()->isVisible());
    QVERIFY(menu->Action(139)->isVisible());
    // Present but disabled until their owners exist; the frame's own work.
    QVERIFY(!menu->Action(139)->isEnabled());
    QVERIFY(menu->Action(41021)->isEnabled());
    QVERIFY(menu->Action(40401)->isEnabled());
    QVERIFY(menu->Action(40400)->isEnabled());
    QVERIFY(menu->Action(57600)->isEnabled());
    QVERIFY(menu->Action(41034)->isEnabled());
    QVERIFY(menu->Action(40404)->isEnabled());
}

void TestMainFrame::groupListFollowsTheGroupTabs()
{
    CMainFrame &frame = NewFrame();
    CMainMenu *menu = frame.MainMenu();
    QAction *groupMenu = menu->Menu(QString::fromUtf8("グループタブ(&G)"))->menuAction();
    QVERIFY(!groupMenu->isVisible());
    // 57600 creates an empty group tab.
    menu->Action(57600)->trigger();
    CViewTabFrame *first = frame.Tabs()->ActiveGroup();
    QVERIFY(first);
    frame.Tabs()->Area()->SetLabel(first, QStringLiteral("A&B"));
    // The new tab also becomes the active one, which is why items[1] is the checked item below and
    // why triggering items[0] is a real change.
    CViewTabFrame *second = frame.Tabs()->CreateGroupTab(QStringLiteral("C"));
    QVERIFY(groupMenu->isVisible());

    // Rebuilt after SetLabel() and CreateGroupTab(), as the items show the labels and the active
    // tab of the moment they were built.
    menu->RebuildGroupList();
    const QList<QAction *> items = menu->DynamicActions(40220, 40299);
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->text(), QStringLiteral("A&&B"));
    QVERIFY(!items[0]->isChecked());
    QVERIFY(items[1]->isChecked());
    items[0]->trigger();
    QCOMPARE(frame.Tabs()->ActiveGroup(), first);

    // A group closed after the menu was built is not activated.
    frame.Tabs()->CloseGroup(second);
    items[1]->trigger();
    QCOMPARE(frame.Tabs()->ActiveGroup(), first);
}

void TestMainFrame::chosenLookIsInForceAtNextStart()
{
    // Stores a known value first, so that 216 can only be in force later because the menu command
    // stored it.
    CApplicationLook::WriteStored(CApplicationLook::Default);
    NewFrame().MainMenu()->Action(216)->trigger();
    // Destroys the frame that took the command and makes another, which stands for the next
    // program start within the same process.
    CMainFrame &next = NewFrame();
    QCOMPARE(next.ApplicationLook(), 216);
    QVERIFY(next.MainMenu()->Action(216)->isChecked());
    QVERIFY(!next.MainMenu()->Action(210)->isChecked());
    QCOMPARE(QApplication::palette().color(QPalette::Window),
        CApplicationLook::Palette(216).color(QPalette::Window));
    // The application style is a proxy, so the name to check is that of the style it wraps.
    auto *style = qobject_cast<QProxyStyle *>(QApplication::style());
    QVERIFY(style);
    QCOMPARE(style->baseStyle()->name(), QStringLiteral("fusion"));
}

void TestMainFrame::unknownStoredLookGivesTheFallback()
{
    // The "Office 2007" family in its current style: silver, chosen last.
    CApplicationLook::Apply(217);
    // 212 is a look that cannot be applied. The number itself is kept, both in the frame and in
    // the settings, while the colours in force are those of 217.
    CApplicationLook::WriteStored(212);
    CMainFrame &frame = NewFrame();
    QCOMPARE(frame.ApplicationLook(), 212);
    // Action() gives null for ids without a menu item, and those are skipped. Each look item that
    // does exist must be unchecked, as the fallback is not shown as the user's choice.
    for (int id = 205; id <= 219; ++id) {
        if (QAction *look = frame.MainMenu()->Action(id))
            QVERIFY2(!look->isChecked(), qPrintable(QString::number(id)));
    }
    QCOMPARE(QApplication::palette().color(QPalette::Window),
        CApplicationLook::Palette(217).color(QPalette::Window));
    // Starting with an unknown look must not overwrite the stored number with the fallback.
    QCOMPARE(CApplicationLook::ReadStored(), 212);
}

void TestMainFrame::handOverOpensFoldersWithFlags_data()
{
    QTest::addColumn<QStringList>("names"); // under a temporary folder; "-" names nothing
    QTest::addColumn<QStringList>("expected"); // name:activate:newGroup
    QTest::newRow("three folders")
        << QStringList{"a", "b", "c"} << QStringList{"a:1:1", "b:0:0", "c:0:0"};
    // Only the first slot opens a new active group, even when it is skipped.
    QTest::newRow("first names nothing") << QStringList{"-", "b"} << QStringList{"b:0:0"};
    // An empty hand-over still has to be delivered, since the test verifies that as well, but it
    // opens nothing.
    QTest::newRow("no folders") << QStringList() << QStringList();
}

// Plays two program instances. The second finds the first running and forwards its paths; the
// first then calls the published function, which sends the frame a message, and the frame emits
// one OpenFolderRequested for each path that names a folder.
void TestMainFrame::handOverOpensFoldersWithFlags()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);
    // Both instances are given this folder, which is how the second one finds the first. The mode
    // set below leaves it open to its owner alone.
    QTemporaryDir runtime;
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    QTemporaryDir folders;
    QStringList paths;
    for (const QString &name : names) {
        paths.append(folders.filePath(name == u"-" ? QStringLiteral("missing") : name));
        if (name != u"-")
            QDir().mkpath(paths.last());
    }

    CMainFrame &frame = NewFrame();
    CSingleInstance first(QStringLiteral("Kestrune"), runtime.path());
    QCOMPARE(first.Start(), CSingleInstance::StartResult::First);
    // The message sent below carries no paths, so the frame needs the instance object to get at
    // them.
    frame.SetSingleInstance(&first);
    // Registered by name, so the text has to match the one the frame registers, or the frame would
    // not recognise the event.
    const QEvent::Type addView = CRegisteredMessage::Register("UWM_KESTRUNE_ADDVIEW");
    QVERIFY(first.Publish(true, [&] {
        CMessageEvent message(addView);
        QCoreApplication::sendEvent(&frame, &message);
    }));

    std::atomic<bool> done = false;
    // A plain bool is enough: the thread writes it before it ends, and it is read only after
    // join().
    bool forwarded = false;
    std::thread later([&] {
        CSingleInstance second(QStringLiteral("Kestrune"), runtime.path());
        forwarded = second.Start() == CSingleInstance::StartResult::Running
            && second.Forward(paths).delivered;
        done = true;
    });
    // Keeps the main thread's event loop running while the other thread forwards. Calling join()
    // straight away would block the main thread and no event would be handled in the meantime.
    QTRY_VERIFY_WITH_TIMEOUT(done, 15000);
    later.join();
    QVERIFY(forwarded);

    // Turns each request into "name:activate:newGroup", so order, flags and number of requests are
    // checked in one comparison. "a:1:1" is folder a, made active, in a new group.
    QStringList calls;
    for (const CMainFrame::OpenFolderCall &call : m_opened) {
        QVERIFY(call.tabName.isEmpty());
        QVERIFY(!call.plugin);
        calls.append(QStringLiteral("%1:%2:%3")
                         .arg(QFileInfo(CShellNamespace::ParsingName(call.item)).fileName())
                         .arg(int(call.activate))
                         .arg(int(call.newGroup)));
    }
    QCOMPARE(calls, expected);
    // The instance object is a local and dies at the end of this function, whereas the frame lives
    // until cleanup(). The frame therefore has to drop its pointer here.
    frame.close();
    // Closing the window lets go of the instance objects.
    QVERIFY(!QFile::exists(first.SocketPath()));
    QVERIFY(!QFile::exists(first.AreaPath()));
}

// Without modifiers the force flag decides: true gives "1:0", an active tab in the current group,
// and false opens nothing. Ctrl opens that same tab without force, Shift asks for a new group, and
// Shift+Ctrl for a tab that stays in the background.
void TestMainFrame::modifierKeysChooseTheTab_data()
{
    QTest::addColumn<int>("keys");
    QTest::addColumn<bool>("force");
    QTest::addColumn<QString>("expected"); // activate:newGroup, "" = nothing opened
    QTest::newRow("plain, forced") << int(Qt::NoModifier) << true << "1:0";
    QTest::newRow("plain") << int(Qt::NoModifier) << false << "";
    QTest::newRow("Ctrl") << int(Qt::ControlModifier) << false << "1:0";
    QTest::newRow("Shift") << int(Qt::ShiftModifier) << true << "1:1";
    QTest::newRow("Shift+Ctrl") << int(Qt::ShiftModifier | Qt::ControlModifier) << true << "0:0";
}

void TestMainFrame::modifierKeysChooseTheTab()
{
    QFETCH(int, keys);
    QFETCH(bool, force);
    QFETCH(QString, expected);
    CMainFrame &frame = NewFrame();
    frame.OpenFolderByModifierKeys(
        QString(), CItemIdList({QStringLiteral("x")}), Qt::KeyboardModifiers(keys), force);
    // Stays empty when no request was emitted, which is what the unforced row without modifiers
    // expects.
    QString got;
    if (!m_opened.isEmpty()) {
        const auto &call = m_opened.first();
        got = QStringLiteral("%1:%2").arg(int(call.activate)).arg(int(call.newGroup));
    }
    QCOMPARE(got, expected);
}

void TestMainFrame::settingsFolderCommandOpensIt()
{
    CMainFrame &frame = NewFrame();
    frame.MainMenu()->Action(40404)->trigger();
    // Ends the test on a mismatch, so the lines below do not index an empty list.
    QCOMPARE(m_opened.size(), 1);
    // SettingsFolder() ends in a slash, as file names are appended to it directly elsewhere.
    // cleanPath() removes it, since the item is expected to be made from the path without one.
    QCOMPARE(m_opened[0].item,
        *CShellNamespace::PathToItem(QDir::cleanPath(m_program->SettingsFolder())));
    QVERIFY(m_opened[0].activate);
    QVERIFY(!m_opened[0].newGroup);
}

void TestMainFrame::splashSwallowsTheFirstPress()
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    auto *button = new QPushButton(QStringLiteral("b"), &window);
    // Moves the button clear of the line edit, as both would otherwise start at the window's top
    // left corner.
    button->move(0, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    edit->setFocus();
    QSignalSpy clicked(button, &QPushButton::clicked);

    // The key press that closes the splash must not reach the window beneath: "a" is lost, and
    // only the following "b" arrives in the line edit.
    QVERIFY(CSplashDlg::Show());
    QTest::keyClick(edit, Qt::Key_A);
    QVERIFY(!CSplashDlg::Instance());
    QCOMPARE(edit->text(), QString());
    QTest::keyClick(edit, Qt::Key_B);
    QCOMPARE(edit->text(), QStringLiteral("b"));

    // The splash can be shown again after it has closed. This round checks the same rule for the
    // mouse: the first click only closes it, the second presses the button.
    QVERIFY(CSplashDlg::Show());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!CSplashDlg::Instance());
    QCOMPARE(clicked.size(), 0);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked.size(), 1);
}

void TestMainFrame::splashTimerIsReplaced()
{
    CSplashDlg *splash = CSplashDlg::Show();
    QVERIFY(splash);
    splash->StartTimer(3000);
    splash->StartTimer(500);
    QCOMPARE(splash->TimerInterval(), 500);
    // The limit lies between the two intervals. If the timer of 3000 ms were still the one in
    // force, the splash would outlast the 2000 ms wait and the test would fail.
    QTRY_VERIFY_WITH_TIMEOUT(!CSplashDlg::Instance(), 2000);
}

void TestMainFrame::editContextMenu()
{
    auto *app = qobject_cast<CKestruneApp *>(QCoreApplication::instance());
    // The menu is made without a parent, so the caller owns it. The name is the bare text, without
    // the "(&E)" that the menu bar entry carries.
    std::unique_ptr<QMenu> menu(app->CreateContextMenu(QString::fromUtf8("編集"), nullptr));
    QVERIFY(menu);
    QList<int> ids;
    for (QAction *action : menu->actions())
        ids.append(action->data().toInt());
    // The order counts too. A separator has no data and would appear here as an additional 0.
    QCOMPARE(ids, (QList<int>{57635, 57634, 57637}));
    QVERIFY(!app->CreateContextMenu(QStringLiteral("none"), nullptr));
}

// Each row holds a value that must be refused, with a part of the message it should give. An empty
// value counts as not set, even though the key is in the file.
void TestMainFrame::webPageOpensOnlyWebAddresses_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("not set") << QByteArray() << QString::fromUtf8("設定されていません");
    QTest::newRow("local file") << QByteArray("file:///etc/passwd")
                                << QString::fromUtf8("正しくありません");
    QTest::newRow("program") << QByteArray("/usr/bin/xterm")
                             << QString::fromUtf8("正しくありません");
}

void TestMainFrame::webPageOpensOnlyWebAddresses()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, message);
    CMainFrame &frame = NewFrame();
    // Written after the frame was made, so the command has to read the address when it is
    // triggered. WriteOnly truncates, so nothing from an earlier save remains.
    QFile ini(m_program->SettingsFolder() + "Kestrune.ini");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Help]\nWebPage=" + value + "\n");
    ini.close();
    // Counted beforehand because the recorder has been running since init(). Only the command's
    // own message matters, and there must be exactly one.
    const int before = int(m_messages->Texts().size());
    frame.MainMenu()->Action(41000)->trigger();
    QCOMPARE(int(m_messages->Texts().size()), before + 1);
    QVERIFY2(m_messages->Texts().last().contains(message), qPrintable(m_messages->Texts().last()));
}

void TestMainFrame::networkDriveAddressIsChecked_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("message");
    // Has a scheme but an empty host, whereas the next row has no scheme at all. Both count as
    // malformed, unlike the last row, which is well formed but cannot be served.
    QTest::newRow("no server") << "smb:///share" << QString::fromUtf8("正しくありません");
    QTest::newRow("no scheme") << "server/share" << QString::fromUtf8("正しくありません");
    // A scheme no GIO module serves, as every remote one is without GVfs.
    QTest::newRow("unserved scheme")
        << "krtest://host/share" << QString::fromUtf8("利用できません");
}

void TestMainFrame::networkDriveAddressIsChecked()
{
    QFETCH(QString, address);
    QFETCH(QString, message);
    CMainFrame &frame = NewFrame();
    // Answer the address question as a user would.
    QTimer::singleShot(0, [address] {
        if (auto *ask = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
            ask->setTextValue(address);
            ask->accept();
        }
    });
    const int before = int(m_messages->Texts().size());
    // The address dialog is modal and blocks this call in its own event loop, which is where the
    // zero timer fires. The timer therefore has to be started first, or nobody would answer the
    // dialog.
    frame.OnCommand(40405);
    QCOMPARE(int(m_messages->Texts().size()), before + 1);
    QVERIFY2(m_messages->Texts().last().contains(message), qPrintable(m_messages->Texts().last()));
    QVERIFY(m_opened.isEmpty());
}

void TestMainFrame::saveCommandWritesTheFrameKeys()
{
    CMainFrame &frame = NewFrame();
    // With the old file gone, whatever is found below was written by the save command.
    QFile::remove(m_program->SettingsFolder() + "Kestrune.ini");
    // Changed only in the frame's memory, so "Width=120" in the file proves that the command saves
    // current values and not those read at start-up.
    frame.FrameSettings().m_tabWidth = 120;
    frame.MainMenu()->Action(41034)->trigger();
    const QByteArray saved = m_program->ReadSettingsFile("Kestrune.ini");
    QVERIFY(saved.contains("Singleton=1"));
    QVERIFY(saved.contains("Width=120"));
}

// A missing file, a missing key, an empty value and 0 all read as false. Any other number tried
// counts as true, so 2 gives the same as 1.
void TestMainFrame::startUpReadsSingletonAsZeroWhenMissing_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("single");
    QTest::newRow("no file") << QByteArray() << false;
    QTest::newRow("no key") << QByteArray("[Singleton]\n") << false;
    QTest::newRow("empty") << QByteArray("[Singleton]\nSingleton=\n") << false;
    QTest::newRow("0") << QByteArray("[Singleton]\nSingleton=0\n") << false;
    QTest::newRow("1") << QByteArray("[Singleton]\nSingleton=1\n") << true;
    QTest::newRow("2") << QByteArray("[Singleton]\nSingleton=2\n") << true;
}

void TestMainFrame::startUpReadsSingletonAsZeroWhenMissing()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, single);
    QVERIFY(QDir().mkpath(m_program->SettingsFolder()));
    // A null array means that no file is written at all, which differs from a file without the
    // key.
    if (!ini.isNull()) {
        QFile file(m_program->SettingsFolder() + "Kestrune.ini");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }
    // Read before any frame exists in this test, so a save by the frame cannot influence the
    // result.
    QCOMPARE(CKestruneApp::ReadSingleInstanceSetting(), single);
    // The frame's own copy starts at 1, so the next save writes "1".
    if (ini.isNull())
        QCOMPARE(NewFrame().FrameSettings().m_singleton, 1);
}

int main(int argc, char **argv)
{
    // Has to be a CKestruneApp, as editContextMenu() casts the application instance to that type.
    // Declared before the test object, so it also outlives it.
    CKestruneApp app(argc, argv);
    TestMainFrame test;
    // The exit code is the number of failed tests, so 0 means success.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainframe.moc"
