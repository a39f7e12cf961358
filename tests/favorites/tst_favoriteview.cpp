// The favourites pane: commands at points, menus, sorting, moves by menu and
// by drag, renaming, drops from outside, the tip, the hover button, layout.
#include "favorites/CFavoriteFolderData.h"
#include "favorites/CFavoriteManager.h"
#include "favorites/CFavoriteTreeButton.h"
#include "favorites/CFavoriteTreeCtrl.h"
#include "favorites/CFavoriteView.h"
#include "panes/CEditDlg.h"
#include "platform/CPopupMenu.h"
#include "shellkit/core/CShellNamespace.h"
#include "support/CMessageRecorder.h"
#include "support/CTabFolders.h"

#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>
#include <QtTest>

namespace {

// Notes opening requests as text instead of opening anything. "folder b 1 1" means name, mode and
// by mouse; "group G 2 1" means name, number of folders and mode, so the last number differs in
// meaning between the two.
class CRecordingOpener : public IFavoriteOpener
{
public:
    QStringList calls;
    void OpenFolder(const Folder &folder, int mode, bool byMouse) override
    {
        calls.append(QStringLiteral("folder %1 %2 %3").arg(folder.name).arg(mode).arg(byMouse));
    }
    void OpenGroup(const QString &name, const QList<Folder> &folders, int mode) override
    {
        calls.append(QStringLiteral("group %1 %2 %3").arg(name).arg(folders.size()).arg(mode));
    }
};

QString Order(const CFavoriteData &list)
{
    QStringList names;
    for (int i = 0; i < list.Count(); ++i) {
        QString name = list.At(i)->Name();
        // A group gets braces even when it is empty, which TreeOrder() cannot do; the two strings
        // can be compared as long as each group has a child.
        if (list.At(i)->GetType() == 0) {
            QStringList children;
            for (int c = 0; c < list.At(i)->Count(); ++c)
                children.append(list.At(i)->At(c)->Name());
            name += u'{' + children.join(u',') + u'}';
        }
        names.append(name);
    }
    return names.join(u' ');
}

QString TreeOrder(const QTreeWidget &tree)
{
    QStringList names;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = tree.topLevelItem(i);
        QString name = item->text(0);
        QStringList children;
        for (int c = 0; c < item->childCount(); ++c)
            children.append(item->child(c)->text(0));
        // The text alone does not tell an empty group from a folder, so braces appear just where
        // there are children.
        if (!children.isEmpty())
            name += u'{' + children.join(u',') + u'}';
        names.append(name);
    }
    return names.join(u' ');
}

void SendMouse(QWidget *target, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    // "button" is the one that changed and "buttons" those held during the event, so a move during
    // a drag passes NoButton and LeftButton. The event is delivered directly, so its effects are
    // there when this returns.
    QMouseEvent event(
        type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

// Drives a shown CFavoriteView the way a user would, by mouse, menu, drag and command events sent
// to the tree's viewport. Tests then compare the store, through Order(), with the pane, through
// TreeOrder(), because most commands must change both alike while sorting changes the pane alone.
// Menus are answered by ChooseInMenu(), and openings end as text in m_opener.
class TestFavoriteView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void fillShowsTheStore();
    void openAndRemoveAtPoints();
    void moveUpOnTheFirstAndDownOnTheLast();
    void moveAfterSortingPlacesByTreeNeighbours();
    void sortingStaysInThePane();
    void menusOnAnItemAndElsewhere();
    void editCommentThroughTheEditDialog();
    void defaultFlag_data();
    void defaultFlag();
    void drags_data();
    void drags();
    void rename_data();
    void rename();
    void drops_data();
    void drops();
    void restingOnAnIconOpensAndClosesIt();
    void tipTextStopsPast999();
    void hoverButton();
    void layout_data();
    void layout();

private:
    CTabFolders m_dirs;
    std::unique_ptr<CMessageRecorder> m_messages;
    std::unique_ptr<CFavoriteManager> m_store;
    std::unique_ptr<CFavoriteView> m_view;
    // The store gets a pointer to it, so it is a plain member that outlives the store of each
    // test.
    CRecordingOpener m_opener;

    CFavoriteTreeCtrl *Tree() const { return m_view->Tree(); }
    QTreeWidgetItem *Item(const QString &path) const;
    QPoint LabelPos(const QString &path) const;
    // Commands take screen positions while item rectangles are in viewport coordinates.
    QPoint Global(const QPoint &viewportPos) const
    {
        return Tree()->viewport()->mapToGlobal(viewportPos);
    }
    // Runs a command as if asked for at the item's label. The result is 1 when the tree handles
    // the command and 0 when it does not know it.
    int Run(const QString &command, const QString &path)
    {
        return Tree()->ExecuteCommand(command, Global(LabelPos(path)));
    }
    // Chooses the menu item with that id (or none) and records the menu.
    void ChooseInMenu(unsigned id, QStringList *shown = nullptr, bool *enabled7 = nullptr,
        bool *checked7 = nullptr);
};

// "G/b" is the child b of G.
QTreeWidgetItem *TestFavoriteView::Item(const QString &path) const
{
    // The same name can stand at the top level and in a group, as "Docs" and "G/Docs" do, so the
    // path decides which one is meant.
    const QStringList parts = path.split(u'/');
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = Tree()->topLevelItem(i);
        if (item->text(0) != parts[0])
            continue;
        if (parts.size() == 1)
            return item;
        for (int c = 0; c < item->childCount(); ++c) {
            if (item->child(c)->text(0) == parts[1])
                return item->child(c);
        }
    }
    return nullptr;
}

QPoint TestFavoriteView::LabelPos(const QString &path) const
{
    QTreeWidgetItem *item = Item(path);
    if (!item)
        return {};
    // A row inside a collapsed group has no rectangle, so the parent is opened before the position
    // is taken.
    if (item->parent())
        item->parent()->setExpanded(true);
    const QRect rect = Tree()->visualItemRect(item);
    // 28 pixels in lies past the icon, on the label. 3 pixels down keeps to the upper part of the
    // row, because the lower edge counts as a band of its own when dragging.
    return QPoint(rect.left() + 28, rect.top() + 3);
}

void TestFavoriteView::ChooseInMenu(unsigned id, QStringList *shown, bool *enabled7, bool *checked7)
{
    // Copies the pointers into the hook, which stays set until the next call or cleanup(). The
    // variables behind them must live as long as menus may still open.
    CPopupMenu::SetHook([=](QMenu &menu) -> QAction * {
        QAction *chosen = nullptr;
        QStringList texts;
        // A std::function, because the walk calls itself for submenus. Their entries are listed
        // right after the title, which is marked with ">".
        const std::function<void(QMenu &)> walk = [&](QMenu &m) {
            for (QAction *action : m.actions()) {
                if (action->isSeparator()) {
                    texts.append("-");
                } else if (action->menu()) {
                    texts.append(action->text() + ">");
                    walk(*action->menu());
                } else {
                    texts.append(action->text());
                    // Item 7 is the "open at start" entry, whose enabled and checked states the
                    // default-flag test reads.
                    if (action->data().toUInt() == 7) {
                        if (enabled7)
                            *enabled7 = action->isEnabled();
                        if (checked7)
                            *checked7 = action->isChecked();
                    }
                    // A disabled entry cannot be chosen. If nothing matches, the hook returns null
                    // and the menu counts as dismissed.
                    if (action->data().toUInt() == id && action->isEnabled())
                        chosen = action;
                }
            }
        };
        walk(menu);
        if (shown)
            *shown = texts;
        return chosen;
    });
}

void TestFavoriteView::init()
{
    m_messages = std::make_unique<CMessageRecorder>();
    m_store = std::make_unique<CFavoriteManager>();
    m_store->SetOpener(&m_opener);
    m_opener.calls.clear();
    // The fixture is Docs G{b,Docs} H{x} C. "Docs" stands both at the top and in "G", so moves
    // between the two can run into a name already taken.
    m_store->AddEntry(1, "Docs", m_dirs.FilePath("a"), false);
    CFavoriteData *g = m_store->AddEntry(0, "G", QString(), false);
    g->AddChild("b", m_dirs.FilePath("b"), false);
    g->AddChild("Docs", m_dirs.FilePath("c"), false);
    CFavoriteData *h = m_store->AddEntry(0, "H", QString(), false);
    h->AddChild("x", m_dirs.FilePath("a"), false);
    m_store->AddEntry(1, "C", m_dirs.FilePath("c"), false);
    m_view = std::make_unique<CFavoriteView>();
    m_view->SetStore(m_store.get());
    m_view->FillTree();
    // With this size the point (5, 390) lies below the last row; tests use it as the empty part of
    // the pane.
    m_view->resize(240, 400);
    m_view->show();
    // Rows need a laid-out, visible window before their rectangles and the hover button mean
    // anything.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    Tree()->expandAll();
}

void TestFavoriteView::cleanup()
{
    CPopupMenu::SetHook({});
    // The view works on the store through a bare pointer, so it goes first.
    m_view.reset();
    m_store.reset();
    m_messages.reset();
}

void TestFavoriteView::fillShowsTheStore()
{
    QCOMPARE(TreeOrder(*Tree()), QString("Docs G{b,Docs} H{x} C"));
    Tree()->FillTree();
    // Filling builds new items, so the expanded state from init() is gone.
    QVERIFY(!Tree()->topLevelItem(1)->isExpanded());
    // Each item has to lead back to its own record, since commands start from the item under the
    // point.
    QCOMPARE(Tree()->RecordOf(Tree()->topLevelItem(1)), m_store->At(1));
}

void TestFavoriteView::openAndRemoveAtPoints()
{
    QCOMPARE(Run("Favorite:Open", "G"), 1);
    QCOMPARE(Run("Favorite:Open", "G/b"), 1);
    // Opening by command gives mode 1, and a folder is reported as opened by mouse, which lets the
    // keys held take effect.
    QCOMPARE(m_opener.calls, (QStringList{"group G 2 1", "folder b 1 1"}));
    // Double and middle clicks open on the label and right of it; on the icon
    // the tree's own handling applies.
    m_opener.calls.clear();
    QWidget *viewport = Tree()->viewport();
    const QRect row = Tree()->visualItemRect(Item("C"));
    SendMouse(viewport, QEvent::MouseButtonDblClick, LabelPos("C"), Qt::LeftButton, Qt::LeftButton);
    // 30 pixels from the right edge is beyond the text of "C" but still on its row.
    SendMouse(viewport, QEvent::MouseButtonDblClick,
        QPoint(viewport->width() - 30, row.center().y()), Qt::LeftButton, Qt::LeftButton);
    // 8 pixels in is on the icon; this click must not add a call, so "folder C" appears twice and
    // not three times.
    SendMouse(viewport, QEvent::MouseButtonDblClick, QPoint(row.left() + 8, row.center().y()),
        Qt::LeftButton, Qt::LeftButton);
    SendMouse(
        viewport, QEvent::MouseButtonPress, LabelPos("Docs"), Qt::MiddleButton, Qt::MiddleButton);
    QCOMPARE(m_opener.calls, (QStringList{"folder C 1 1", "folder C 1 1", "folder Docs 1 1"}));
    // A middle click opens without touching the selection.
    QVERIFY(!Item("Docs")->isSelected());
    m_opener.calls.clear();
    // Not the tree's: the frame's dispatcher never sends them here either.
    QCOMPARE(Run("View:Copy", "G"), 0);
    QVERIFY(m_opener.calls.isEmpty());
    QCOMPARE(Run("Favorite:Remove", "G/b"), 1);
    QCOMPARE(Run("Favorite:Remove", "C"), 1);
    QCOMPARE(Order(*m_store), QString("Docs G{Docs} H{x}"));
    QCOMPARE(TreeOrder(*Tree()), QString("Docs G{Docs} H{x}"));
    QVERIFY(m_messages->Texts().isEmpty());
    // Nothing under the point: nothing happens, the command is still handled.
    QCOMPARE(Tree()->ExecuteCommand("Favorite:Remove", Global(QPoint(5, 390))), 1);
    QCOMPARE(m_store->Count(), 3);
}

void TestFavoriteView::moveUpOnTheFirstAndDownOnTheLast()
{
    // These four moves have nowhere to go, neither past the ends of the store nor out of the
    // group, and must change nothing.
    Run("Favorite:MoveUp", "Docs");
    Run("Favorite:MoveDown", "C");
    Run("Favorite:MoveUp", "G/b");
    Run("Favorite:MoveDown", "G/Docs");
    QCOMPARE(Order(*m_store), QString("Docs G{b,Docs} H{x} C"));
    // Moves within the group and at the top level work alike: b and Docs change places, then C
    // goes before H.
    Run("Favorite:MoveDown", "G/b");
    Run("Favorite:MoveUp", "C");
    QCOMPARE(Order(*m_store), QString("Docs G{Docs,b} C H{x}"));
    QCOMPARE(TreeOrder(*Tree()), QString("Docs G{Docs,b} C H{x}"));
    // The moved item stays current, so a move can be repeated on it.
    QCOMPARE(Tree()->currentItem(), Item("C"));
}

void TestFavoriteView::moveAfterSortingPlacesByTreeNeighbours()
{
    // Sorted descending the pane shows H G Docs C; the store keeps its order.
    ChooseInMenu(6);
    // The menu comes with the release on empty ground, and the entry chosen there sorts the top
    // level in descending order.
    SendMouse(Tree()->viewport(), QEvent::MouseButtonPress, QPoint(5, 390), Qt::RightButton,
        Qt::RightButton);
    SendMouse(Tree()->viewport(), QEvent::MouseButtonRelease, QPoint(5, 390), Qt::RightButton,
        Qt::NoButton);
    QCOMPARE(TreeOrder(*Tree()), QString("H{x} G{b,Docs} Docs C"));
    // "Docs" is first in the store: up is refused there although the pane has
    // items above it.
    Run("Favorite:MoveUp", "Docs");
    QCOMPARE(TreeOrder(*Tree()), QString("H{x} G{b,Docs} Docs C"));
    // Down moves it after G in the store and one place down in the pane.
    Run("Favorite:MoveDown", "Docs");
    QCOMPARE(Order(*m_store), QString("G{b,Docs} Docs H{x} C"));
    QCOMPARE(TreeOrder(*Tree()), QString("H{x} G{b,Docs} C Docs"));
}

void TestFavoriteView::sortingStaysInThePane()
{
    ChooseInMenu(5);
    SendMouse(Tree()->viewport(), QEvent::MouseButtonPress, QPoint(5, 390), Qt::RightButton,
        Qt::RightButton);
    SendMouse(Tree()->viewport(), QEvent::MouseButtonRelease, QPoint(5, 390), Qt::RightButton,
        Qt::NoButton);
    // Ascending puts the folders before the groups. Sorting the top level leaves the children of
    // "G" as they were.
    QCOMPARE(TreeOrder(*Tree()), QString("C Docs G{b,Docs} H{x}"));
    // A group's folders, by its label's menu: ordinal, "D" before "b".
    Run("Favorite:SortForward", "G");
    QCOMPARE(TreeOrder(*Tree()), QString("C Docs G{Docs,b} H{x}"));
    // Sorting takes the children out and puts them back, or may do so; either way the open group
    // has to look open afterwards.
    QVERIFY(Item("G")->isExpanded());
    QCOMPARE(Order(*m_store), QString("Docs G{b,Docs} H{x} C"));
    // After a restart the stored order returns.
    QTemporaryDir dir;
    QVERIFY(m_store->SaveFavorites(dir.filePath("KR_Favorite.ini")));
    CFavoriteManager again;
    QVERIFY(again.LoadFavorites(dir.filePath("KR_Favorite.ini")));
    // A second store read from the file plays the part of a restart.
    m_view->SetStore(&again);
    m_view->FillTree();
    QCOMPARE(TreeOrder(*Tree()), QString("Docs G{b,Docs} H{x} C"));
    // "again" ends with this function, so the view has to point to the longer-lived store before
    // that.
    m_view->SetStore(m_store.get());
}

void TestFavoriteView::menusOnAnItemAndElsewhere()
{
    QStringList shown;
    // Id 0 stands for choosing nothing: the menu is recorded and dismissed.
    ChooseInMenu(0, &shown);
    const QPoint label = LabelPos("G");
    SendMouse(
        Tree()->viewport(), QEvent::MouseButtonPress, label, Qt::RightButton, Qt::RightButton);
    // The press alone opens nothing.
    QVERIFY(shown.isEmpty());
    SendMouse(Tree()->viewport(), QEvent::MouseButtonRelease, label, Qt::RightButton, Qt::NoButton);
    // An item's menu covers opening, comment, default flag, removal, moving and sorting; the
    // entries of the submenu follow its title.
    QCOMPARE(shown,
        (QStringList{"開く(&O)", "コメントを編集(&C)", "起動時に自動で開く(&X)", "-", "削除(&R)",
            "上に移動(&U)", "下に移動(&D)", "並べ替え(&S)>", "昇順(&A)", "降順(&D)"}));
    // On empty ground there is no record to act on, so the menu keeps to opening the marked
    // favourites and sorting.
    SendMouse(Tree()->viewport(), QEvent::MouseButtonRelease, QPoint(5, 390), Qt::RightButton,
        Qt::NoButton);
    QCOMPARE(shown,
        (QStringList{
            "起動時に自動で開くフォルダを開く(&W)", "-", "並べ替え(&S)>", "昇順(&A)", "降順(&D)"}));
    // The chosen item runs at the point: open.
    ChooseInMenu(1);
    SendMouse(Tree()->viewport(), QEvent::MouseButtonRelease, label, Qt::RightButton, Qt::NoButton);
    QCOMPARE(m_opener.calls, QStringList{"group G 2 1"});
}

void TestFavoriteView::editCommentThroughTheEditDialog()
{
    QStringList asked;
    // An empty optional plays the cancelled dialog, which differs from confirming an empty text.
    std::optional<QString> answer = QString("new note");
    // Captures local variables by reference, so the hook is removed below before they go.
    CEditDlg::SetHook([&](const QString &caption, const QString &text) {
        asked.append(caption + u'|' + text);
        return answer;
    });
    m_store->At(3)->SetComment("old");
    QCOMPARE(Run("Favorite:EditComment", "C"), 1);
    QCOMPARE(m_store->At(3)->Comment(), QString("new note"));
    answer.reset();
    // Cancelling still counts as handled. The dialog was offered "new note", so the first change
    // had reached the record.
    QCOMPARE(Run("Favorite:EditComment", "C"), 1);
    CEditDlg::SetHook({});
    // The caption is the record's name and the text its present comment.
    QCOMPARE(asked, (QStringList{"C|old", "C|new note"}));
    QCOMPARE(m_store->At(3)->Comment(), QString("new note"));
}

void TestFavoriteView::defaultFlag_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("group") << "G" << true;
    // Kept in the file for top-level records only, so offered there only.
    QTest::newRow("top-level folder") << "C" << true;
    QTest::newRow("folder in a group") << "G/b" << false;
}

void TestFavoriteView::defaultFlag()
{
    QFETCH(QString, path);
    QFETCH(bool, enabled);
    bool shownEnabled = false;
    // Starts out as true, so the check for false also proves that the menu was really shown and
    // read.
    bool checked = true;
    ChooseInMenu(7, nullptr, &shownEnabled, &checked);
    const QPoint label = LabelPos(path);
    SendMouse(Tree()->viewport(), QEvent::MouseButtonRelease, label, Qt::RightButton, Qt::NoButton);
    QCOMPARE(shownEnabled, enabled);
    QVERIFY(!checked);
    // The record behind the item; it stays valid because nothing here refills or removes it.
    CFavoriteData *record = Tree()->RecordOf(Item(path));
    // The entry is greyed out, so the hook chooses nothing and the flag must stay 0.
    if (!enabled) {
        QCOMPARE(record->DefaultFlag(), 0);
        return;
    }
    QCOMPARE(record->DefaultFlag(), 1);
    // The item holds a copy of the flag under its own role, which has to follow the record.
    QVERIFY(Item(path)->data(0, Qt::UserRole + 1).toBool());
    // The hook is still set, so the same entry is chosen again. It now shows a check mark and
    // switches the flag off.
    SendMouse(Tree()->viewport(), QEvent::MouseButtonRelease, label, Qt::RightButton, Qt::NoButton);
    QVERIFY(checked);
    QCOMPARE(record->DefaultFlag(), 0);
    QVERIFY(!Item(path)->data(0, Qt::UserRole + 1).toBool());
}

void TestFavoriteView::drags_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("onto");
    QTest::addColumn<QString>("where"); // label, band, right
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("messages");
    // The order at the start; rows using it expect that nothing moves.
    const QString same = "Docs G{b,Docs} H{x} C";
    // Groups do not nest. The label of a group takes folders in, so a group dropped there is
    // ignored without a message.
    QTest::newRow("group onto a group's label") << "H"
                                                << "G"
                                                << "label" << same << 0;
    // The band at the lower edge of a row means "after this item" at the top level, so "G" lands
    // behind "H".
    QTest::newRow("group onto a group's band") << "G"
                                               << "H"
                                               << "band"
                                               << "Docs H{x} G{b,Docs} C" << 0;
    // A folder's label cannot take anything in, so it too means "after this item".
    QTest::newRow("group onto a folder") << "H"
                                         << "Docs"
                                         << "label"
                                         << "Docs H{x} G{b,Docs} C" << 0;
    // The band belongs to the top level even under a group: "b" leaves "G" and becomes a top-level
    // folder behind "H" instead of joining it.
    QTest::newRow("child into another group's band: the top level") << "G/b"
                                                                    << "H"
                                                                    << "band"
                                                                    << "Docs G{Docs} H{x} b C" << 0;
    // The label does take a folder in, and it is added behind the children already there.
    QTest::newRow("folder onto a group's label") << "C"
                                                 << "H"
                                                 << "label"
                                                 << "Docs G{b,Docs} H{x,C}" << 0;
    // Leaves its group and is placed at the top level after "C".
    QTest::newRow("child onto a top-level folder") << "G/b"
                                                   << "C"
                                                   << "label"
                                                   << "Docs G{Docs} H{x} C b" << 0;
    // A group cannot be moved into itself; the drop is ignored silently.
    QTest::newRow("onto its own child") << "H"
                                        << "H/x"
                                        << "label" << same << 0;
    // Clicks to the right of a label open the favourite, but a drop there has no target.
    QTest::newRow("released right of a label") << "C"
                                               << "H"
                                               << "right" << same << 0;
    // At the top level it would meet the other "Docs", so the move is refused and the user is told
    // once.
    QTest::newRow("child beside a top-level of its name") << "G/Docs"
                                                          << "C"
                                                          << "label" << same << 1;
    // The same clash the other way round: "G" already holds a "Docs".
    QTest::newRow("folder into a group holding its name") << "Docs"
                                                          << "G"
                                                          << "label" << same << 1;
}

void TestFavoriteView::drags()
{
    QFETCH(QString, from);
    QFETCH(QString, onto);
    QFETCH(QString, where);
    QFETCH(QString, order);
    QFETCH(int, messages);
    QWidget *viewport = Tree()->viewport();
    // Positions are taken before the press, since the drag itself may change the look of the rows.
    const QPoint start = LabelPos(from);
    const QRect target = Tree()->visualItemRect(Item(onto));
    QPoint end = LabelPos(onto);
    if (where == "band")
        end.setY(target.bottom() - 1);
    else if (where == "right")
        end.setX(viewport->width() - 30);
    SendMouse(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // A short first move of 8 pixels turns the press into a drag before the pointer reaches the
    // target.
    SendMouse(viewport, QEvent::MouseMove, start + QPoint(0, 8), Qt::NoButton, Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
    // Either mark will do, as groups and folders show the target differently. Refused names and
    // children are left out of this check, as is a release off the label.
    if (where == "label" && messages == 0 && !onto.contains(u'/'))
        QVERIFY(Tree()->DropHighlight() == Item(onto) || Tree()->InsertMark() == Item(onto));
    SendMouse(viewport, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(Order(*m_store), order);
    QCOMPARE(TreeOrder(*Tree()), order);
    QCOMPARE(m_messages->Texts().size(), messages);
    // Both marks must be gone after the release, whether or not anything moved.
    QVERIFY(!Tree()->DropHighlight());
    QVERIFY(!Tree()->InsertMark());
}

void TestFavoriteView::rename_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("messages");
    // An empty name is dropped without a word, as is one with a line break; a name already taken
    // brings a message.
    QTest::newRow("empty") << "C"
                           << ""
                           << "Docs G{b,Docs} H{x} C" << 0;
    // A child may not take the name of a top-level record, although the two are in different
    // lists.
    QTest::newRow("a top-level name") << "G/b"
                                      << "H"
                                      << "Docs G{b,Docs} H{x} C" << 1;
    QTest::newRow("a sibling's name") << "G/b"
                                      << "Docs"
                                      << "Docs G{b,Docs} H{x} C" << 1;
    QTest::newRow("a line break") << "C"
                                  << "a\nb"
                                  << "Docs G{b,Docs} H{x} C" << 0;
    QTest::newRow("fresh") << "G/b"
                           << "x"
                           << "Docs G{x,Docs} H{x} C" << 0;
    // Names are compared by case, so "docs" is free beside "Docs".
    QTest::newRow("case differs") << "C"
                                  << "docs"
                                  << "Docs G{b,Docs} H{x} docs" << 0;
}

void TestFavoriteView::rename()
{
    QFETCH(QString, path);
    QFETCH(QString, text);
    QFETCH(QString, order);
    QFETCH(int, messages);
    QLineEdit editor;
    editor.setText(text);
    const QModelIndex index = Tree()->indexFromItem(Item(path));
    // Hands the text to the delegate as the end of an edit would, without opening an editor in the
    // tree.
    Tree()->itemDelegate()->setModelData(&editor, Tree()->model(), index);
    QCOMPARE(Order(*m_store), order);
    // A refused name must not stay visible in the tree either.
    QCOMPARE(TreeOrder(*Tree()), order);
    QCOMPARE(m_messages->Texts().size(), messages);
}

void TestFavoriteView::drops_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("order");
    // New folders come after "C", in the order they were dropped.
    QTest::newRow("two folders") << QStringList{"a", "b"} << true << "Docs G{b,Docs} H{x} C a b";
    QTest::newRow("a file") << QStringList{"f.txt"} << false << "Docs G{b,Docs} H{x} C";
    // One entry that is not a folder refuses the whole drop; "a" is not added on its own.
    QTest::newRow("a mixture") << QStringList{"a", "f.txt"} << false << "Docs G{b,Docs} H{x} C";
    // "c" is not taken (C is); a second "a" is skipped without a question.
    QTest::newRow("a taken name") << QStringList{"c", "a", "a"} << true
                                  << "Docs G{b,Docs} H{x} C c a";
}

void TestFavoriteView::drops()
{
    QFETCH(QStringList, names);
    QFETCH(bool, accepted);
    QFETCH(QString, order);
    // The events do not take ownership of the data, so it is deleted at the end, after the last
    // event that uses it.
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &name : names)
        urls.append(QUrl::fromLocalFile(m_dirs.FilePath(name)));
    data->setUrls(urls);
    QWidget *viewport = Tree()->viewport();
    const QPoint pos = LabelPos("C");
    QDragEnterEvent enter(
        pos, Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    // Sent even when the enter was refused, so the drop has to check the data for itself.
    QDropEvent drop(
        QPointF(pos), Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    QCOMPARE(drop.isAccepted(), accepted);
    // Both copy and link were offered; the pane must settle on copy.
    if (accepted)
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QCOMPARE(Order(*m_store), order);
    QCOMPARE(TreeOrder(*Tree()), order);
    // Clashing names in a drop are passed over silently, unlike those from a drag or a rename.
    QVERIFY(m_messages->Texts().isEmpty());
    delete data;
}

void TestFavoriteView::restingOnAnIconOpensAndClosesIt()
{
    // init() expands the tree, and here the group must start closed.
    Tree()->collapseAll();
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(m_dirs.FilePath("a"))});
    const QRect row = Tree()->visualItemRect(Item("G"));
    // The same 8 pixels as the icon click earlier; resting on the label would not be this case.
    const QPoint icon(row.left() + 8, row.center().y());
    QCOMPARE(Tree()->HitTest(icon), CFavoriteTreeCtrl::Hit::Icon);
    QDragEnterEvent enter(icon, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Tree()->viewport(), &enter);
    // The enter makes it the hovered item; 21 more calls open it.
    for (int i = 0; i < CFavoriteTreeCtrl::HoverCalls; ++i)
        Tree()->HoverStep();
    QVERIFY(!Item("G")->isExpanded());
    // The count has to exceed HoverCalls: that many steps leave the group closed and one more
    // opens it. Calling the step by hand avoids waiting for real time.
    Tree()->HoverStep();
    QVERIFY(Item("G")->isExpanded());
    // Runs HoverCalls + 1 steps, enough for one full turn, and resting on the same icon closes the
    // group again.
    for (int i = 0; i <= CFavoriteTreeCtrl::HoverCalls; ++i)
        Tree()->HoverStep();
    QVERIFY(!Item("G")->isExpanded());
    QDragLeaveEvent leave;
    // Ends the drag before its data is deleted.
    QApplication::sendEvent(Tree()->viewport(), &leave);
    delete data;
}

void TestFavoriteView::tipTextStopsPast999()
{
    CFavoriteData *group = m_store->AddEntry(0, "<b>Long</b>", QString(), false);
    group->SetComment("note");
    // Each line holds the name and a path of over 40 characters, so 30 of them go well past the
    // limit.
    for (int i = 0; i < 30; ++i)
        group->AddChild(
            QString("child%1").arg(i), "/t/" + QString(40, u'p') + QString::number(i), false);
    const QString tip = CFavoriteTreeCtrl::TipText(*group);
    QVERIFY(tip.startsWith("note\r\nchild0  [ /t/"));
    QVERIFY(tip.endsWith("]\r\n..."));
    // At most 999 characters of text plus the three dots.
    QVERIFY(tip.size() <= 1002);
    // The comment ends in one line break and so does each child shown. Equal counts mean that no
    // child's line was cut in the middle.
    QCOMPARE(tip.count("\r\n"), 1 + tip.count("  [ "));
    CFavoriteFolderData folder;
    folder.SetPath("/x/<b>");
    // The plain text keeps the characters of the path as they are; without a comment it starts
    // with the path.
    QCOMPARE(CFavoriteTreeCtrl::TipText(folder), QString("/x/<b>\r\n"));
    folder.SetName("a & b");
    // The HTML form has to escape name and path, or a path with angle brackets would be read as
    // markup.
    QCOMPARE(CFavoriteTreeCtrl::TipHtml(folder),
        QString("<p style=\"white-space:pre\"><b>a &amp; b</b><br>/x/&lt;b&gt;</p>"));
}

void TestFavoriteView::hoverButton()
{
    QWidget *viewport = Tree()->viewport();
    CFavoriteTreeButton *button = Tree()->OpenButton();
    const QPoint over = LabelPos("H");
    // A move with no button held is plain hovering, which is what shows the button.
    SendMouse(viewport, QEvent::MouseMove, over, Qt::NoButton, Qt::NoButton);
    QVERIFY(button->isVisible());
    // The button sits 19 pixels from the right edge, level with the top of the hovered row.
    QCOMPARE(
        button->pos(), QPoint(viewport->width() - 19, Tree()->visualItemRect(Item("H")).top()));
    QCOMPARE(button->Record(), m_store->At(2));
    button->click();
    // The group has one folder and is opened in mode 1, like the command does.
    QCOMPARE(m_opener.calls, QStringList{"group H 1 1"});
    QWheelEvent wheel(QPointF(over), QPointF(viewport->mapToGlobal(over)), QPoint(),
        QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Scrolling moves other rows under the pointer, so the button hides and forgets its record
    // instead of opening the wrong one.
    QApplication::sendEvent(viewport, &wheel);
    QVERIFY(!button->isVisible());
    QVERIFY(!button->Record());
    SendMouse(viewport, QEvent::MouseMove, over, Qt::NoButton, Qt::NoButton);
    QVERIFY(button->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &leave);
    QVERIFY(!button->isVisible());
    // There is no row at this point and so no record for the button to open.
    SendMouse(viewport, QEvent::MouseMove, QPoint(5, 390), Qt::NoButton, Qt::NoButton);
    QVERIFY(!button->isVisible());
}

void TestFavoriteView::layout_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QRect>("tree");
    QTest::addColumn<QRect>("bar");
    // A 200 × 300 client, a bar asking for 40 × 24.
    QTest::newRow("hidden") << 0 << QRect(1, 0, 198, 299) << QRect();
    // The bar takes the full width and its 24 pixels of height. The tree gets 300 - 24 - 1 = 275
    // below it and keeps one pixel free on either side.
    QTest::newRow("top") << 1 << QRect(1, 24, 198, 275) << QRect(0, 0, 200, 24);
    QTest::newRow("bottom") << 2 << QRect(1, 1, 198, 275) << QRect(0, 276, 200, 24);
    // The bar is 40 + 2 = 42 wide. The tree starts at 41, on the bar's last column, and ends one
    // pixel before the right edge: 41 + 158 = 199.
    QTest::newRow("left") << 3 << QRect(41, 0, 158, 300) << QRect(0, 0, 42, 300);
    QTest::newRow("right") << 4 << QRect(0, 0, 158, 300) << QRect(158, 0, 42, 300);
    // A position outside 1 to 4 is treated as hidden.
    QTest::newRow("other") << 7 << QRect(1, 0, 198, 299) << QRect();
}

void TestFavoriteView::layout()
{
    QFETCH(int, position);
    QFETCH(QRect, tree);
    QFETCH(QRect, bar);
    // Layout() is static and works from sizes alone, so the numbers can be checked without a
    // window.
    const CFavoriteView::Geometry g
        = CFavoriteView::Layout(QSize(200, 300), position, QSize(40, 24));
    QCOMPARE(g.tree, tree);
    QCOMPARE(g.bar, bar);
    // Before the bar exists the tree fills the pane.
    QCOMPARE(CFavoriteView::Layout(QSize(200, 300), position, QSize()).tree, QRect(1, 0, 198, 299));
    // A bar handed to the pane goes where the position says.
    auto *launcher = new QToolBar;
    launcher->addAction("x");
    m_view->SetLauncherBar(launcher);
    m_view->SetLauncherPosition(position);
    // The bar becomes a child of the pane's client area, which then also owns it.
    QCOMPARE(launcher->parentWidget(), m_view->Client());
    // Asks whether the bar would show inside the view, so it is hidden exactly where the expected
    // rectangle is empty.
    QCOMPARE(launcher->isVisibleTo(m_view.get()), !bar.isEmpty());
    QCOMPARE(
        launcher->orientation(), position == 3 || position == 4 ? Qt::Vertical : Qt::Horizontal);
}

QTEST_MAIN(TestFavoriteView)
#include "tst_favoriteview.moc"
