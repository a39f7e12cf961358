/*
 * Drives the favourite bar and the launcher bar as live widgets and checks how they fill, save,
 * reorder, show menus, take drops and start items. init() builds a new folder of sample files for
 * every test or data row and installs a launch hook that collects requests in m_launched, which
 * the tests compare with what they expect. The popup menu and key state hooks are set by the tests
 * that need them and stand in for the user's choice and the keyboard. cleanup() takes the hooks
 * away again and then drops the objects. Bars have to be shown before Drop() is used, because it
 * aims at button geometry.
 */
#include "app/CMainFrame.h"
#include "bars/CFavoriteBar.h"
#include "bars/CItemBarButton.h"
#include "bars/CLauncherBar.h"
#include "platform/CIniFile.h"
#include "platform/CKeyState.h"
#include "platform/CPopupMenu.h"
#include "shellkit/core/CShellExecute.h"
#include "shellkit/core/CShellNamespace.h"
#include "support/CFakeViewFactory.h"
#include "support/CMessageRecorder.h"
#include "support/CTestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

using Request = CShellExecute::Request;

class TestItemBars : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void emptyListGivesSeparatorAndAdd();
    void fillAndSave();
    void readOnlyCopy();
    void movesAndRemovals();
    void menus_data();
    void menus();
    void menuOpensOnTheRelease();
    void favoriteClickAndMenuOpen();
    void drops_data();
    void drops();
    void launch_data();
    void launch();
    void failedLaunchIsShown();

private:
    // Builds the path only and doesn't look at the disk, so it also serves for names that don't
    // exist, such as "vanished".
    QString P(const QString &name) const { return m_dir->filePath(name); }
    // The result of PathToItem() is dereferenced at once, so the name has to be something init()
    // created; the dangling link is one of these.
    CItemIdList Item(const QString &name) const { return *CShellNamespace::PathToItem(P(name)); }
    void WriteFile(const QString &name, const QByteArray &bytes, bool executable = false) const;
    static QStringList Names(const CItemBar &bar);
    // Whether the bar took the drag (the link effect) at its entry.
    static bool Drop(CItemBar &bar, QAction *on, const QStringList &paths);

    // Held by pointer so that init() can make new ones for every test and cleanup() can choose the
    // order in which they go.
    std::unique_ptr<CTestProgramFolder> m_program;
    std::unique_ptr<CMessageRecorder> m_messages;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Filled by the launch hook from init(), oldest request first.
    QList<Request> m_launched;
};

void TestItemBars::WriteFile(const QString &name, const QByteArray &bytes, bool executable) const
{
    // QVERIFY returns from this helper only. The failure is recorded, but the caller carries on
    // with its next line.
    QFile f(P(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    // The execute bits are added to the permissions the new file already has, so it stays
    // readable. The launch rows expect script.sh to start as a program.
    if (executable)
        f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

void TestItemBars::init()
{
    m_program = std::make_unique<CTestProgramFolder>();
    m_messages = std::make_unique<CMessageRecorder>();
    m_dir = std::make_unique<QTemporaryDir>();
    // "a,b" lies beside "a" because the saved list is separated by commas: a careless split of its
    // path would yield the existing folder "a".
    for (const char *folder : {"a", "a,b", "b", "c"})
        QVERIFY(QDir(m_dir->path()).mkdir(folder));
    WriteFile("doc1.txt", "one");
    // The quote in the name shows whether a path reaches a started program as one unchanged
    // argument.
    WriteFile("doc\"2.txt", "two");
    WriteFile("script.sh", "#!/bin/sh\nexit 0\n", true);
    // A real binary, to have an executable that isn't a script. The copy takes over the
    // permissions of its source, so no execute bit has to be set here.
    QVERIFY(QFile::copy("/bin/true", P("elf")));
    // %F is the field code for a list of files, so this application can take several documents in
    // one start.
    WriteFile(
        "app.desktop", "[Desktop Entry]\nType=Application\nName=App\nExec=/bin/true %F\n", true);
    QVERIFY(QFile::link(P("a"), P("link-to-folder")));
    // "gone" is never created. Making a symbolic link doesn't need its target, so this succeeds
    // and leaves a link that leads nowhere.
    QVERIFY(QFile::link(P("gone"), P("dangling")));
    QVERIFY(QFile::link(P("script.sh"), P("link-to-script")));
    WriteFile("doc-link.desktop",
        "[Desktop Entry]\nType=Link\nName=Doc\nURL="
            + QUrl::fromLocalFile(P("doc1.txt")).toEncoded() + "\n");
    // cleanup() leaves the list alone, so it is emptied here before the hook can add to it.
    m_launched.clear();
    // Answering true reports a successful start; failedLaunchIsShown() replaces this hook with one
    // that answers false.
    CShellExecute::SetLaunchHook([this](const Request &r, CShellError *) {
        m_launched.append(r);
        return true;
    });
}

void TestItemBars::cleanup()
{
    // The hooks are static and outlive a test, while several of them capture locals by reference.
    // QtTest calls cleanup() after a failed check too, so none is left pointing at a finished
    // test's variables.
    CShellExecute::SetLaunchHook({});
    CPopupMenu::SetHook({});
    CKeyState::SetHook({});
    // Reverse order of creation in init().
    m_dir.reset();
    m_messages.reset();
    m_program.reset();
}

// Flattens the bar to one string for each action, in bar order: "|" for a separator, the display
// name for an item button and the action's own text for the rest. A favourite bar with folders a
// and b gives a, b, |, 追加.
QStringList TestItemBars::Names(const CItemBar &bar)
{
    QStringList names;
    for (QAction *action : bar.actions()) {
        auto *button = qobject_cast<CItemBarButton *>(action);
        names.append(action->isSeparator()         ? QStringLiteral("|")
                : button && !button->IsAddButton() ? CShellNamespace::DisplayName(button->Item(), 0)
                                                   : action->text());
    }
    return names;
}

// Sends the enter and drop events straight to the bar, with no real drag. The drop follows even
// when the enter was refused, so callers can also check that a refused drag changes nothing. The
// result speaks of the enter event alone.
bool TestItemBars::Drop(CItemBar &bar, QAction *on, const QStringList &paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    // The geometry of a button is relative to the bar, which is the coordinate system the events
    // need. It is only meaningful once the bar has been laid out.
    const QPoint pos = bar.widgetForAction(on)->geometry().center();
    // All three actions are on offer, so ending up with the link action is the bar's decision and
    // not the only possibility.
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(pos, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &enter);
    const bool accepted = enter.isAccepted() && enter.dropAction() == Qt::LinkAction;
    QDropEvent drop(QPointF(pos), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &drop);
    return accepted;
}

void TestItemBars::emptyListGivesSeparatorAndAdd()
{
    CFavoriteBar favorites;
    favorites.Fill({});
    QCOMPARE(Names(favorites), (QStringList{"|", "追加"}));
    QCOMPARE(favorites.SeparatorIndex(), 0);
    QCOMPARE(favorites.objectName(), QStringLiteral("59404"));
    // Nothing to keep: nothing written; a list emptied on the bar: written empty.
    CIniFile ini;
    QVERIFY(favorites.Save(ini));
    QVERIFY(!ini.IsModified());
    QVERIFY(ini.SetValue("Favorite Bar", "Favorite", P("a")));
    QVERIFY(favorites.Save(ini));
    // The default "none" tells an empty value from a missing key: an empty result means the key is
    // there and was overwritten with nothing.
    QCOMPARE(ini.Value("Favorite Bar", "Favorite", "none"), QString());
    QCOMPARE(favorites.AddButton()->toolTip(),
        QStringLiteral("ここにドラッグ＆ドロップでお気に入りバーに追加"));
    CLauncherBar launcher(true);
    launcher.Fill({});
    QCOMPARE(Names(launcher), (QStringList{"|", "追加"}));
    QCOMPARE(launcher.AddButton()->toolTip(),
        QStringLiteral("ここにドラッグ＆ドロップでランチャーバーに追加"));
}

void TestItemBars::fillAndSave()
{
    const QString ini = P("Kestrune.ini");
    {
        CIniFile file;
        QVERIFY(file.Load(ini));
        // Four entries: two folders that exist, one path that doesn't, and a location that is no
        // file path at all.
        QVERIFY(file.SetValue("Favorite Bar", "Favorite",
            P("c") + ',' + P("vanished") + ',' + P("a") + ",kestrune:///computer"));
        QVERIFY(file.Save());
    }
    CFavoriteBar bar;
    bar.Load(CIniFile(ini));
    // "vanished" gets no button, and the remaining entries keep their order.
    QCOMPARE(Names(bar), (QStringList{"c", "a", "コンピューター", "|", "追加"}));
    const QList<CItemBarButton *> buttons = bar.ItemButtons();
    // Ids count the buttons and not the saved entries: the computer is fourth in the list but
    // third on the bar, so it has 39003.
    QCOMPARE(buttons[0]->CommandId(), 39001);
    QCOMPARE(buttons[2]->CommandId(), 39003);
    QCOMPARE(buttons[0]->toolTip().count(QStringLiteral("右クリックメニュー")), 1);
    QVERIFY(buttons[0]->toolTip().contains(P("c")));
    // "T/a,b" beside "T/a": both come back whole.
    bar.InsertItemButton(Item("a,b"));
    CIniFile file(ini);
    QVERIFY(bar.Save(file));
    QVERIFY(file.Save());
    // Only the path with a comma is written as a file URL. Full encoding leaves a comma as it is,
    // hence the extra replacement by %2C; with it the value can be split at commas and still give
    // four entries.
    QCOMPARE(CIniFile(ini).Value("Favorite Bar", "Favorite"),
        P("c") + ',' + P("a") + ",kestrune:///computer,"
            + QUrl::fromLocalFile(P("a,b")).toString(QUrl::FullyEncoded).replace(",", "%2C"));
    CFavoriteBar again;
    again.Load(CIniFile(ini));
    QCOMPARE(again.Paths(), (QStringList{P("c"), P("a"), "kestrune:///computer", P("a,b")}));
}

// A launcher bar built with false has item buttons only: no separator (index -1), no add button,
// nothing written by Save() and no context menu. Starting items by a drop still works.
void TestItemBars::readOnlyCopy()
{
    CLauncherBar copy(false);
    copy.Fill({P("doc1.txt"), P("script.sh")});
    QCOMPARE(Names(copy), (QStringList{"doc1.txt", "script.sh"}));
    QCOMPARE(copy.SeparatorIndex(), -1);
    QVERIFY(!copy.AddButton());
    CIniFile file;
    QVERIFY(copy.Save(file));
    QVERIFY(!file.IsModified());
    bool menuShown = false;
    CPopupMenu::SetHook([&menuShown](QMenu &) -> QAction * {
        menuShown = true;
        return nullptr;
    });
    // The menu is requested directly, so the refusal has to come from RunMenu() itself and not
    // from the mouse handling.
    copy.RunMenu(copy.ItemButtons()[0], QPoint());
    QVERIFY(!menuShown);
    // Files dropped on one of its buttons still start it.
    copy.show();
    QVERIFY(QTest::qWaitForWindowExposed(&copy));
    QVERIFY(Drop(copy, copy.ItemButtons()[1], {P("doc1.txt")}));
    QCOMPARE(m_launched.size(), 1);
    // The program comes first and the dropped file after it as its argument.
    QCOMPARE(m_launched[0].argv, (QStringList{P("script.sh"), P("doc1.txt")}));
}

// The second argument of MoveButton() is true for towards the front and false for towards the
// separator. The list goes a b c, then a c b, then c a b, and after removing index 1 it is c b.
void TestItemBars::movesAndRemovals()
{
    CFavoriteBar bar;
    bar.Fill({P("a"), P("b"), P("c")});
    // Neither end can be passed: the first button has nothing before it and the last one may not
    // cross the separator. Both calls return false and leave the order alone.
    QVERIFY(!bar.MoveButton(0, true));
    QVERIFY(!bar.MoveButton(2, false));
    QCOMPARE(Names(bar), (QStringList{"a", "b", "c", "|", "追加"}));
    QVERIFY(bar.MoveButton(2, true));
    QCOMPARE(Names(bar), (QStringList{"a", "c", "b", "|", "追加"}));
    QVERIFY(bar.MoveButton(0, false));
    QCOMPARE(Names(bar), (QStringList{"c", "a", "b", "|", "追加"}));
    QVERIFY(bar.RemoveButton(1));
    QCOMPARE(Names(bar), (QStringList{"c", "b", "|", "追加"}));
    QCOMPARE(bar.SeparatorIndex(), 2);
    // Id and position agree: 39001 plus index 1.
    QCOMPARE(bar.ItemButtons()[1]->CommandId(), 39002);
    // With two item buttons left, index 2 is the separator, which can't be removed this way.
    QVERIFY(!bar.RemoveButton(2));
}

// An expected entry is the command id, a blank and the menu text; "-" is a separator. Both bars
// use ids 1 to 3 for the same three commands, and the favourite bar puts its open commands before
// them.
void TestItemBars::menus_data()
{
    QTest::addColumn<bool>("favorite");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("favourite bar")
        << true
        << QStringList{"4 新しいタブで開く(&W)", "6 新しいグループタブで開く(&G)",
               "7 プラグインを選択して開く(&Q)", "-", "2 上に移動(&U)", "3 下に移動(&D)", "-",
               "1 削除(&R)"};
    QTest::newRow("launcher bar") << false
                                  << QStringList{
                                         "2 上に移動(&U)", "3 下に移動(&D)", "-", "1 削除(&R)"};
}

void TestItemBars::menus()
{
    QFETCH(bool, favorite);
    QFETCH(QStringList, entries);
    std::unique_ptr<CItemBar> bar;
    if (favorite)
        bar = std::make_unique<CFavoriteBar>();
    else
        bar = std::make_unique<CLauncherBar>(true);
    bar->Fill({P("a"), P("b")});
    QStringList seen;
    // Notes every entry and then picks the one with id 1, as if the user had chosen it. One run
    // thus checks the contents of the menu and the effect of removal.
    CPopupMenu::SetHook([&seen](QMenu &menu) -> QAction * {
        QAction *remove = nullptr;
        for (QAction *action : menu.actions()) {
            seen.append(action->isSeparator()
                    ? QStringLiteral("-")
                    : QString::number(action->data().toInt()) + ' ' + action->text());
            if (action->data().toInt() == 1)
                remove = action;
        }
        return remove;
    });
    bar->RunMenu(bar->ItemButtons()[0], QPoint());
    QCOMPARE(seen, entries);
    // The menu was run for the first button, so "a" is gone and "b" stays.
    QCOMPARE(bar->Paths(), QStringList{P("b")});
}

void TestItemBars::menuOpensOnTheRelease()
{
    CLauncherBar bar(true);
    bar.Fill({P("doc1.txt")});
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    int menus = 0;
    CPopupMenu::SetHook([&menus](QMenu &) -> QAction * {
        ++menus;
        return nullptr;
    });
    QWidget *button = bar.widgetForAction(bar.ItemButtons()[0]);
    const QPoint at = button->rect().center();
    // A context menu event with the mouse as its reason may arrive at the press. The button
    // accepts it without opening a menu, since the release that follows will open one.
    QContextMenuEvent onPress(QContextMenuEvent::Mouse, at, button->mapToGlobal(at));
    QApplication::sendEvent(button, &onPress);
    QVERIFY(onPress.isAccepted()); // not on to the frame's menu of bars
    QCOMPARE(menus, 0);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(button->mapToGlobal(at)),
        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &release);
    QCOMPARE(menus, 1);
    // From the keyboard there is no release to wait for, so this event opens the menu at once.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, at, button->mapToGlobal(at));
    QApplication::sendEvent(button, &menuKey);
    QCOMPARE(menus, 2);
    // Nothing on "追加".
    QWidget *add = bar.widgetForAction(bar.AddButton());
    QMouseEvent onAdd(QEvent::MouseButtonRelease, QPointF(add->rect().center()),
        QPointF(add->mapToGlobal(add->rect().center())), Qt::RightButton, Qt::NoButton,
        Qt::NoModifier);
    QApplication::sendEvent(add, &onAdd);
    QCOMPARE(menus, 2);
}

void TestItemBars::favoriteClickAndMenuOpen()
{
    // The frame is given the factory's address, so the factory is declared first and destroyed
    // last.
    CFakeViewFactory factory;
    CMainFrame frame(&factory);
    QVERIFY(frame.Create());
    QList<CMainFrame::OpenFolderCall> opened;
    // The recorded calls are what the bar asked for, so the checks don't depend on a folder really
    // being shown.
    connect(&frame, &CMainFrame::OpenFolderRequested, this,
        [&opened](const CMainFrame::OpenFolderCall &call) { opened.append(call); });
    CFavoriteBar *bar = frame.FavoriteBar();
    bar->Fill({P("a"), P("b")});
    // Shift: a new group tab.
    CKeyState::SetHook([] { return Qt::ShiftModifier; });
    // trigger() carries no modifier state, so Shift has to come from the key hook.
    bar->ItemButtons()[1]->trigger();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened[0].item, Item("b"));
    QVERIFY(opened[0].newGroup);
    // "新しいグループタブで開く(&G)": a new group tab, not activated.
    CPopupMenu::SetHook([](QMenu &menu) -> QAction * {
        for (QAction *action : menu.actions()) {
            if (action->data().toInt() == CFavoriteBar::OpenInNewGroup)
                return action;
        }
        return nullptr;
    });
    // The Shift hook is still set here. The menu command differs from the click in that the new
    // tab stays in the background.
    bar->RunMenu(bar->ItemButtons()[0], QPoint());
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened[1].item, Item("a"));
    QVERIFY(opened[1].newGroup);
    QVERIFY(!opened[1].activate);
    // The "追加" button opens nothing.
    bar->AddButton()->trigger();
    QCOMPARE(opened.size(), 2);
    frame.close();
    // No event loop runs here, so objects handed to deleteLater() are deleted by this call, while
    // the frame and the factory still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// "dropped", "buttons" and "argv" hold bare names that drops() turns into paths. "buttons" lists
// the item buttons after the drop, without the separator and the add button.
void TestItemBars::drops_data()
{
    QTest::addColumn<bool>("favorite");
    QTest::addColumn<bool>("onAdd");
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("argv"); // of a launch; empty: none
    QTest::addColumn<bool>("accepted");
    QTest::newRow("two folders on the favourite bar's 追加")
        << true << true << QStringList{"b", "a,b"} << QStringList{"c", "b", "a,b"} << QStringList()
        << true;
    // A single file spoils the whole drag: the folder "b" that comes with it isn't added either.
    QTest::newRow("a file on the favourite bar is refused")
        << true << true << QStringList{"b", "doc1.txt"} << QStringList{"c"} << QStringList()
        << false;
    // The drag is accepted, yet neither a new button nor a launch results.
    QTest::newRow("folders on a favourite button do nothing")
        << true << false << QStringList{"b"} << QStringList{"c"} << QStringList() << true;
    // Unlike the favourite bar, the launcher bar takes the mixed drag and leaves out only the
    // folder; elf still gets its button.
    QTest::newRow("a folder on the launcher's 追加 is skipped")
        << false << true << QStringList{"a", "elf"} << QStringList{"script.sh", "elf"}
        << QStringList() << true;
    QTest::newRow("two documents on a launcher button are two arguments")
        << false << false << QStringList{"doc1.txt", "doc\"2.txt"} << QStringList{"script.sh"}
        << QStringList{"script.sh", "doc1.txt", "doc\"2.txt"} << true;
}

// Each bar starts with one button, "c" or "script.sh", so whatever else appears came from the
// drop.
void TestItemBars::drops()
{
    QFETCH(bool, favorite);
    QFETCH(bool, onAdd);
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, argv);
    QFETCH(bool, accepted);
    std::unique_ptr<CItemBar> bar;
    if (favorite) {
        bar = std::make_unique<CFavoriteBar>();
        bar->Fill({P("c")});
    } else {
        bar = std::make_unique<CLauncherBar>(true);
        bar->Fill({P("script.sh")});
    }
    bar->show();
    QVERIFY(QTest::qWaitForWindowExposed(bar.get()));
    QStringList paths;
    for (const QString &name : dropped)
        paths.append(P(name));
    // The cast gives both branches of the conditional a common type, QAction pointer.
    QCOMPARE(
        Drop(*bar, onAdd ? static_cast<QAction *>(bar->AddButton()) : bar->ItemButtons()[0], paths),
        accepted);
    QStringList names = Names(*bar);
    // New buttons go in before the separator, so the last two names stay the same and the
    // separator's index equals the number of item buttons.
    QCOMPARE(names.mid(names.size() - 2), (QStringList{"|", "追加"}));
    QCOMPARE(names.mid(0, names.size() - 2), buttons);
    QCOMPARE(bar->SeparatorIndex(), buttons.size());
    QStringList expected;
    for (const QString &name : argv)
        expected.append(P(name));
    // One launch for the whole drop, however many files it holds.
    QCOMPARE(m_launched.size(), argv.isEmpty() ? 0 : 1);
    if (!argv.isEmpty())
        QCOMPARE(m_launched[0].argv, expected);
}

// The first entry of "started" is the program, document or desktop file, and the arguments it was
// given follow. The rows cover how the type of the item decides the kind of request.
void TestItemBars::launch_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("kind"); // -1: nothing started
    QTest::addColumn<QStringList>("started"); // argv, the file or the desktop file and its files
    const int none = -1;
    // For folders, links to folders and links that lead nowhere, Launch() returns false without a
    // request and without a message.
    QTest::newRow("folder") << "a" << QStringList() << none << QStringList();
    QTest::newRow("link to a folder") << "link-to-folder" << QStringList() << none << QStringList();
    QTest::newRow("dangling link") << "dangling" << QStringList() << none << QStringList();
    QTest::newRow("executable") << "elf" << QStringList{"doc1.txt"} << int(Request::Program)
                                << QStringList{"elf", "doc1.txt"};
    QTest::newRow("script") << "script.sh" << QStringList() << int(Request::Program)
                            << QStringList{"script.sh"};
    // The link is started under its own path and isn't replaced by its target.
    QTest::newRow("link to a script") << "link-to-script" << QStringList() << int(Request::Program)
                                      << QStringList{"link-to-script"};
    // A desktop file of type Link is resolved: the request names doc1.txt and not the desktop
    // file.
    QTest::newRow("link file opens its target")
        << "doc-link.desktop" << QStringList() << int(Request::Document) << QStringList{"doc1.txt"};
    // The argument is dropped, because a document is opened by itself.
    QTest::newRow("document opens alone") << "doc1.txt" << QStringList{"doc\"2.txt"}
                                          << int(Request::Document) << QStringList{"doc1.txt"};
    QTest::newRow("desktop application with files")
        << "app.desktop" << QStringList{"doc1.txt", "doc\"2.txt"} << int(Request::DesktopApp)
        << QStringList{"app.desktop", "doc1.txt", "doc\"2.txt"};
}

void TestItemBars::launch()
{
    QFETCH(QString, item);
    QFETCH(QStringList, arguments);
    QFETCH(int, kind);
    QFETCH(QStringList, started);
    QList<CItemIdList> items;
    for (const QString &name : arguments)
        items.append(Item(name));
    // The return value has to be true exactly when a request is expected.
    QCOMPARE(CLauncherBar::Launch(Item(item), items), kind != -1);
    QCOMPARE(m_messages->Texts(), QStringList());
    if (kind == -1) {
        QCOMPARE(m_launched.size(), 0);
        return;
    }
    QCOMPARE(m_launched.size(), 1);
    const Request &r = m_launched[0];
    QCOMPARE(int(r.kind), kind);
    QStringList seen;
    // Each kind of request fills different fields, so they are brought into one list of local
    // paths that can be compared with "started".
    switch (r.kind) {
    case Request::Program:
        seen = r.argv;
        // A program runs in the folder that holds it.
        QCOMPARE(r.workingDir, m_dir->path());
        break;
    case Request::Document:
        seen = QStringList{QUrl(r.uri).toLocalFile()};
        break;
    case Request::DesktopApp:
        seen = QStringList{r.desktopFile};
        for (const QString &uri : r.uris)
            seen.append(QUrl(uri).toLocalFile());
        break;
    default:
        break;
    }
    QStringList expected;
    for (const QString &name : started)
        expected.append(P(name));
    QCOMPARE(seen, expected);
}

void TestItemBars::failedLaunchIsShown()
{
    // Replaces the hook from init(). It fills in the error before answering false, because the
    // message shown is made from it.
    CShellExecute::SetLaunchHook([](const Request &, CShellError *error) {
        *error = {CShellError::LaunchFailed, QStringLiteral("no application")};
        return false;
    });
    QVERIFY(!CLauncherBar::Launch(Item("doc1.txt")));
    QCOMPARE(m_messages->Texts().size(), 1);
    // The message opens with the item's name on a line of its own, and the reason follows. Items
    // that simply can't be launched, as in launch_data(), give no message.
    QVERIFY(m_messages->Texts()[0].startsWith(QStringLiteral("doc1.txt\n")));
    QVERIFY(m_messages->Texts()[0].contains(QStringLiteral("no application")));
}

QTEST_MAIN(TestItemBars)
#include "tst_itembars.moc"
