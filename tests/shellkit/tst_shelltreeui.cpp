/*
 * Drives the folder tree through simulated mouse, key, clipboard and drop events and checks what
 * the user and the owning window get to see. Small derived trees record hook calls, commands and
 * drags in place of their real effects, and a hook on CPopupMenu answers menus so that none waits
 * for a user. ShowTree must come before any click, since LabelPoint needs listed and laid-out
 * rows. Results that pass through workers, the clipboard or a file operation are polled with QTRY,
 * the rest is compared at once.
 */
#include "platform/CPopupMenu.h"
#include "shellkit/CShellTreeCtrl.h"
#include "shellkit/CShellTreeModel.h"
#include "shellkit/core/CDataObject.h"
#include "shellkit/core/CFileOperationEngine.h"
#include "shellkit/core/CIdListArray.h"
#include "shellkit/core/CShellClipboard.h"
#include "shellkit/core/CShellClipboardMarks.h"
#include "shellkit/core/CShellMenuProvider.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/ShellDefs.h"
#include "support/CMessageRecorder.h"
#include "support/CTreeNotifyRecorder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A derived tree the way the view's tree uses the hooks.
class CHookedTree : public CShellTreeCtrl
{
public:
    // Returned by the left press hook: true ends the press there, false lets the tree select as
    // usual.
    bool consumeLeft = false;
    QList<quint64> leftPresses;
    QList<quint64> middlePresses;
    QList<int> menuIds;

    bool ExecuteMenuId(int id) override
    {
        // Claims the derived class's own range and passes other ids on, so the tree's built-in
        // entries keep working.
        if (id >= 300 && id <= 302) {
            menuIds.append(id);
            return true;
        }
        return CShellTreeCtrl::ExecuteMenuId(id);
    }

protected:
    void AddItemMenuItems(QMenu *menu, quint64) override
    {
        // On an empty menu value(0) is null, and both inserts then append instead. Otherwise the
        // entry and its separator go above what is already there.
        QAction *first = menu->actions().value(0);
        auto *open = new QAction(QStringLiteral("open in tab"), menu);
        open->setData(300);
        menu->insertAction(first, open);
        menu->insertSeparator(first);
    }
    bool OnItemLeftPress(quint64 item, QMouseEvent *) override
    {
        // Recorded before the answer is given, so a press shows up here whether or not it is
        // consumed.
        leftPresses.append(item);
        return consumeLeft;
    }
    bool OnItemMiddlePress(quint64 item, QMouseEvent *) override
    {
        middlePresses.append(item);
        return true;
    }
};

// Records the commands the tree runs; renaming still starts an edit.
class CCommandTree : public CShellTreeCtrl
{
public:
    QStringList commands;
    bool ExecuteCommand(const QString &command) override
    {
        commands.append(command);
        // Answering true without acting keeps Paste, Delete and the like away from the clipboard
        // and the disk. Rename is passed on because one test needs the edit box to open.
        return command == QLatin1String("Rename") ? CShellTreeCtrl::ExecuteCommand(command) : true;
    }
};

// Records drags instead of running the drag loop.
class CDragTree : public CShellTreeCtrl
{
public:
    // One entry per started drag, so a drag that starts twice shows up as well.
    QList<quint64> drags;

protected:
    void StartItemDrag(quint64 item) override { drags.append(item); }
};

void MakeFolders(const QString &base, const QStringList &relative)
{
    for (const QString &path : relative)
        QVERIFY(QDir(base).mkpath(path));
}

bool WaitMerged(CShellTreeCtrl &tree, quint64 id)
{
    // Must be called before the event loop runs again, as the spy misses earlier merges. A merge
    // of another node coming first gives false.
    QSignalSpy spy(&tree, &CShellTreeCtrl::ChildrenMerged);
    return spy.wait(5000) && spy.takeFirst().at(0).toULongLong() == id;
}

// Lists the root and shows the tree, ready for clicks.
bool ShowTree(CShellTreeCtrl &tree, const QString &root)
{
    tree.InitializeTree(root);
    if (!WaitMerged(tree, tree.TreeModel()->RootId()))
        return false;
    // OwnMenuOnRightRelease clicks at (150, 250), which has to lie inside this size and below the
    // rows.
    tree.resize(300, 300);
    tree.show();
    return QTest::qWaitForWindowExposed(&tree);
}

// A point on the folder's name. With 16-pixel icons it lies 16 + 8 = 24 pixels from the left of
// the row, past the icon. The folder must be listed and its parents open, since a hidden row has
// an empty rectangle.
QPoint LabelPoint(CShellTreeCtrl &tree, const QString &path)
{
    const QModelIndex index = tree.TreeModel()->IndexOf(tree.TreeModel()->IdOfKey(path));
    const QRect rect = tree.visualRect(index);
    return QPoint(rect.left() + tree.iconSize().width() + 8, rect.center().y());
}

// Every id a menu offers, sub-menus included.
void CollectIds(const QMenu &menu, QList<int> *ids)
{
    // Ids are appended in menu order, a sub-menu's in the place of its entry, which adds none
    // itself. The list is not cleared here, so a caller that may see several menus has to do it.
    for (QAction *action : menu.actions()) {
        if (action->menu())
            CollectIds(*action->menu(), ids);
        else if (!action->isSeparator())
            ids->append(action->data().toInt());
    }
}

} // namespace

class TestShellTreeUi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test function and each data row, also when one failed. The hooks capture
    // local variables by reference and must not outlive them.
    void cleanup() { CPopupMenu::SetHook({}); }
    void SelectionNotifiesOnlyUserChoices();
    void HookedPressesComeFirst();
    void MenuIds_data();
    void MenuIds();
    void OwnMenuOnRightRelease();
    void ItemMenuIdsNeverCollide();
    void FixedKeys_data();
    void FixedKeys();
    void KeysInRenameBoxStayThere();
    void Rename_data();
    void Rename();
    void Look_data();
    void Look();
    void RootLooksLikeItsFolder_data();
    void RootLooksLikeItsFolder();
    void ClipboardMarks();
    void ClipboardMarksOfOtherData_data();
    void ClipboardMarksOfOtherData();
    void DragStartsOnLabels_data();
    void DragStartsOnLabels();
    void DropOnFolderLabel();
};

void TestShellTreeUi::SelectionNotifiesOnlyUserChoices()
{
    QTemporaryDir dir;
    MakeFolders(dir.path(), {"a", "b", "c"});
    CTreeNotifyRecorder owner;
    CShellTreeCtrl tree;
    tree.SetNotifyWindow(&owner);
    QVERIFY(ShowTree(tree, dir.path()));
    CShellTreeModel &model = *tree.TreeModel();
    // Listing, selecting the root and showing the tree are not choices of the user.
    QCOMPARE(owner.folders, QStringList());

    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, LabelPoint(tree, dir.filePath("b")));
    QCOMPARE(owner.folders, QStringList({dir.filePath("b")}));
    // The key moves from b to c, the next row in sorted order. A choice by keyboard counts like a
    // click.
    QTest::keyClick(&tree, Qt::Key_Down);
    QCOMPARE(owner.folders, QStringList({dir.filePath("b"), dir.filePath("c")}));
    owner.folders.clear();

    // Clearing leaves no current folder, reported as id 0.
    tree.ClearSelection();
    QCOMPARE(tree.SelectedItem(), quint64(0));
    // The tree's own selections, and the current item going away, are no
    // choice of the user.
    QVERIFY(tree.SelectFolder(dir.filePath("a")));
    QTRY_COMPARE(tree.SelectedPath(), dir.filePath("a"));
    QVERIFY(QDir(dir.filePath("a")).removeRecursively());
    tree.RefreshTree();
    QTRY_VERIFY(model.IdOfKey(dir.filePath("a")) == 0);
    tree.InitializeTree(dir.path());
    QVERIFY(WaitMerged(tree, model.RootId()));
    // Covers everything since the list was cleared: clearing the selection, SelectFolder, the
    // deletion of the current folder and the rebuild.
    QCOMPARE(owner.folders, QStringList());

    // Without selection notifications a user choice is silent too.
    tree.SetSelectionNotify(false);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, LabelPoint(tree, dir.filePath("c")));
    QCOMPARE(tree.SelectedPath(), dir.filePath("c"));
    QCOMPARE(owner.folders, QStringList());
}

void TestShellTreeUi::HookedPressesComeFirst()
{
    QTemporaryDir dir;
    MakeFolders(dir.path(), {"a", "b"});
    CTreeNotifyRecorder owner;
    CHookedTree tree;
    tree.SetNotifyWindow(&owner);
    QVERIFY(ShowTree(tree, dir.path()));
    CShellTreeModel &model = *tree.TreeModel();
    const quint64 a = model.IdOfKey(dir.filePath("a"));
    const quint64 b = model.IdOfKey(dir.filePath("b"));

    // The consumed press must change nothing: the root, selected since the first listing, stays
    // selected and the owner hears nothing.
    tree.consumeLeft = true;
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, LabelPoint(tree, dir.filePath("a")));
    QCOMPARE(tree.leftPresses, QList<quint64>({a}));
    QCOMPARE(tree.SelectedPath(), QDir::cleanPath(dir.path()));
    QCOMPARE(owner.folders, QStringList());

    tree.consumeLeft = false;
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, LabelPoint(tree, dir.filePath("b")));
    QCOMPARE(tree.SelectedItem(), b);
    QCOMPARE(owner.folders, QStringList({dir.filePath("b")}));

    // A middle press reaches its own hook with the item under the pointer and leaves the selection
    // on b.
    QTest::mouseClick(tree.viewport(), Qt::MiddleButton, {}, LabelPoint(tree, dir.filePath("a")));
    QCOMPARE(tree.middlePresses, QList<quint64>({a}));
    QCOMPARE(tree.SelectedItem(), b);
}

// The last three columns are the state after the call. A new tree starts with auto refresh on,
// 16-pixel icons and an indent of 19, so rows showing these values expect no change. The indent is
// the icon size plus 3: 32 gives 35 and 48 gives 51.
void TestShellTreeUi::MenuIds_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<bool>("autoRefresh");
    QTest::addColumn<int>("iconPixels");
    QTest::addColumn<int>("indent");
    // Auto refresh is a toggle, so the first call switches it off.
    QTest::newRow("200 auto refresh") << 200 << true << false << 16 << 19;
    QTest::newRow("210 refresh") << 210 << true << true << 16 << 19;
    QTest::newRow("221 small") << 221 << true << true << 16 << 19;
    QTest::newRow("222 large") << 222 << true << true << 32 << 35;
    QTest::newRow("223 extra large") << 223 << true << true << 48 << 51;
    QTest::newRow("1 a namespace entry") << 1 << false << true << 16 << 19;
    // 201 lies between two known ids and must still be refused; the ids are matched singly, not as
    // a range.
    QTest::newRow("201 nothing") << 201 << false << true << 16 << 19;
    QTest::newRow("300 a derived class's") << 300 << false << true << 16 << 19;
}

void TestShellTreeUi::MenuIds()
{
    QFETCH(int, id);
    QFETCH(bool, handled);
    QFETCH(bool, autoRefresh);
    QFETCH(int, iconPixels);
    QFETCH(int, indent);
    CShellTreeCtrl tree;
    // The tree has no root here, so refresh and the icon sizes must also work before
    // InitializeTree.
    QCOMPARE(tree.ExecuteMenuId(id), handled);
    QCOMPARE(tree.IsAutoRefresh(), autoRefresh);
    QCOMPARE(tree.iconSize(), QSize(iconPixels, iconPixels));
    QCOMPARE(tree.indentation(), indent);
}

void TestShellTreeUi::OwnMenuOnRightRelease()
{
    QTemporaryDir dir;
    CShellTreeCtrl tree;
    QVERIFY(ShowTree(tree, dir.path()));
    QList<int> offered;
    int shown = 0;
    // Plays the user: the returned action is the one chosen, null closes the menu without a
    // choice. Here it picks auto refresh.
    CPopupMenu::SetHook([&](QMenu &menu) -> QAction * {
        ++shown;
        offered.clear();
        CollectIds(menu, &offered);
        for (QAction *action : menu.actions())
            if (action->data().toInt() == CShellTreeCtrl::IdAutoRefresh)
                return action;
        return nullptr;
    });
    const QPoint empty(150, 250);
    QTest::mousePress(tree.viewport(), Qt::RightButton, {}, empty);
    // The press alone opens nothing, because it may still become a right drag.
    QCOMPARE(shown, 0);
    QTest::mouseRelease(tree.viewport(), Qt::RightButton, {}, empty);
    QCOMPARE(shown, 1);
    // The order counts too: the icon sizes, then refresh, then auto refresh.
    QCOMPARE(offered, QList<int>({221, 222, 223, 210, 200}));
    // The chosen id was carried out, turning auto refresh from on to off.
    QVERIFY(!tree.IsAutoRefresh());
}

void TestShellTreeUi::ItemMenuIdsNeverCollide()
{
    QTemporaryDir dir;
    MakeFolders(dir.path(), {"a"});
    CHookedTree tree;
    QVERIFY(ShowTree(tree, dir.path()));
    QList<int> offered;
    // Chooses the topmost entry, which is the one CHookedTree puts in.
    CPopupMenu::SetHook([&](QMenu &menu) -> QAction * {
        CollectIds(menu, &offered);
        return menu.actions().value(0);
    });
    const QPoint label = LabelPoint(tree, dir.filePath("a"));
    QTest::mousePress(tree.viewport(), Qt::RightButton, {}, label);
    QTest::mouseRelease(tree.viewport(), Qt::RightButton, {}, label);
    // Without this the loop below would pass on a menu that has nothing but the hooked entry.
    QVERIFY(offered.size() > 1);
    QCOMPARE(offered.first(), 300);
    // The namespace's entries keep to the provider's range, which leaves 300 to the derived class.
    for (int id : offered.mid(1))
        QVERIFY2(id >= CShellMenuProvider::FirstId && id <= CShellMenuProvider::LastId,
            qPrintable(QString::number(id)));
    QCOMPARE(tree.menuIds, QList<int>({300}));
    // A right click selects nothing.
    QCOMPARE(tree.SelectedPath(), QDir::cleanPath(dir.path()));
}

void TestShellTreeUi::FixedKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("command");
    // The column is declared as int, and QtTest insists that the streamed type matches it exactly.
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << ctrl << "Copy";
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << ctrl << "Cut";
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << ctrl << "Paste";
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << ctrl << "Undo";
    QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << "Delete";
    QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << shift << "DeleteComplete";
    QTest::newRow("F2") << int(Qt::Key_F2) << 0 << "Rename";
    // From here on an empty command means that the key runs none. One modifier too many, a wrong
    // one or a missing one must not match.
    QTest::newRow("Ctrl+Delete") << int(Qt::Key_Delete) << ctrl << "";
    QTest::newRow("Shift+Ctrl+C") << int(Qt::Key_C) << (ctrl | shift) << "";
    QTest::newRow("Alt+F2") << int(Qt::Key_F2) << int(Qt::AltModifier) << "";
    QTest::newRow("C alone") << int(Qt::Key_C) << 0 << "";
}

void TestShellTreeUi::FixedKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, command);
    CCommandTree tree;
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    QTest::keyClick(&tree, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The whole list is compared, so a command that runs twice fails as well.
    QCOMPARE(tree.commands, command.isEmpty() ? QStringList() : QStringList{command});
    // The names are exact.
    QCOMPARE(CShellTreeCtrl::FixedKeyCommand("ctrl+c"), QString());
}

void TestShellTreeUi::KeysInRenameBoxStayThere()
{
    QTemporaryDir dir;
    MakeFolders(dir.path(), {"a"});
    // This tree logs each command, so a key that escapes from the edit box to the tree would be
    // seen.
    CCommandTree tree;
    QVERIFY(ShowTree(tree, dir.path()));
    tree.setCurrentIndex(tree.TreeModel()->IndexOf(tree.TreeModel()->IdOfKey(dir.filePath("a"))));
    QTest::keyClick(&tree, Qt::Key_F2);
    QVERIFY(tree.IsRenaming());
    // The box takes the focus when it opens. The keys below are sent to it directly, as typing
    // would do.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("a"));
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_F2);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete, Qt::ShiftModifier);
    // The one entry is from the F2 that opened the box. Delete, F2, Ctrl+Z and Shift+Delete all
    // mean something to the tree and must not get there.
    QCOMPARE(tree.commands, QStringList({"Rename"}));
    QVERIFY(tree.IsRenaming());
}

// The folder renamed is a, beside b. A slash or a taken name leaves the disk as it was, while a
// change of case alone is a real rename.
void TestShellTreeUi::Rename_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("renamed");
    QTest::addColumn<QStringList>("onDisk");
    QTest::newRow("same text") << "a" << false << QStringList({"a", "b"});
    QTest::newRow("new name") << "c" << true << QStringList({"b", "c"});
    QTest::newRow("a slash") << "x/y" << false << QStringList({"a", "b"});
    QTest::newRow("an existing name") << "b" << false << QStringList({"a", "b"});
    QTest::newRow("only the case") << "A" << true << QStringList({"A", "b"});
}

void TestShellTreeUi::Rename()
{
    QFETCH(QString, newName);
    QFETCH(bool, renamed);
    QFETCH(QStringList, onDisk);
    QTemporaryDir dir;
    MakeFolders(dir.path(), {"a/inner", "b"});
    CTreeNotifyRecorder owner;
    CShellTreeCtrl tree;
    tree.SetNotifyWindow(&owner);
    QVERIFY(ShowTree(tree, dir.path()));
    CShellTreeModel &model = *tree.TreeModel();
    const quint64 a = model.IdOfKey(dir.filePath("a"));
    // Opened so that a/inner has a node as well; its key has to change along with that of its
    // parent.
    tree.expand(model.IndexOf(a));
    QVERIFY(WaitMerged(tree, a));
    const quint64 inner = model.IdOfKey(dir.filePath("a/inner"));
    tree.setCurrentIndex(model.IndexOf(a));
    owner.folders.clear();

    // Through the rename box, as a user does it.
    QTest::keyClick(&tree, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->setText(newName);
    // Workers change the edited row at any time (its icon, its validation);
    // the box keeps what was typed.
    const QModelIndex edited = model.IndexOf(a);
    // On dataChanged the view has the delegate load an open editor again, which would put the old
    // name back unless the tree prevents it.
    Q_EMIT model.dataChanged(edited, edited);
    QCOMPARE(editor->text(), newName);
    // Has to exist before Return is pressed, since a refusal is reported during the commit.
    CMessageRecorder messages;
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits on its next turn.
    QTRY_VERIFY(!tree.IsRenaming());

    QCOMPARE(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), onDisk);
    // b survives in all rows, including the one that tries to take its name.
    QCOMPARE(QDir(dir.filePath("b")).exists(), true);
    const QString path = dir.filePath(renamed ? newName : QStringLiteral("a"));
    // The node keeps its identity and its subtree follows the new name.
    QCOMPARE(model.IdOfKey(path), a);
    QCOMPARE(model.IdOfKey(path + "/inner"), inner);
    QCOMPARE(model.data(model.IndexOf(a)).toString(), renamed ? newName : QStringLiteral("a"));
    // A successful rename tells the owner the folder's new path; a refused or unchanged one stays
    // silent.
    QCOMPARE(owner.folders, renamed ? QStringList{path} : QStringList());
    // Refusals say why; the same text is no refusal.
    const bool refused = !renamed && newName != QLatin1String("a");
    QCOMPARE(messages.Texts().size(), refused ? 1 : 0);
}

void TestShellTreeUi::Look_data()
{
    using D = CShellTreeDelegate;
    const D::Colors c;
    QTest::addColumn<quint32>("attributes");
    QTest::addColumn<bool>("driveRoot");
    QTest::addColumn<quint32>("effect");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("dimIcon");
    // Used for attributes and effect alike; the type has to be quint32 to match both columns.
    const quint32 none = 0;
    const quint32 copy = CShellClipboard::CopyEffect;
    const quint32 cut = CShellClipboard::CutEffect;
    // The rows with two attributes show which one sets the colour: compressed and hidden win over
    // read-only, encrypted over hidden. The icon is dimmed for a hidden folder whatever its text
    // colour is.
    QTest::newRow("ordinary") << none << false << none << false << c.normal << false << false;
    QTest::newRow("compressed + read-only") << quint32(SFGAO_COMPRESSED | SFGAO_READONLY) << false
                                            << none << false << c.compressed << false << false;
    QTest::newRow("encrypted + hidden") << quint32(SFGAO_ENCRYPTED | SFGAO_HIDDEN) << false << none
                                        << false << c.encrypted << false << true;
    QTest::newRow("hidden + read-only") << quint32(SFGAO_HIDDEN | SFGAO_READONLY) << false << none
                                        << false << c.hidden << false << true;
    QTest::newRow("read-only") << quint32(SFGAO_READONLY) << false << none << false << c.readOnly
                               << false << false;
    // A drive root keeps the normal colour although it is read-only.
    QTest::newRow("read-only drive root")
        << quint32(SFGAO_READONLY) << true << none << false << c.normal << false << false;
    // A clipboard mark beats the attribute colours and makes the text bold.
    QTest::newRow("cut over compressed")
        << quint32(SFGAO_COMPRESSED) << false << cut << false << c.cut << true << true;
    QTest::newRow("copied over hidden")
        << quint32(SFGAO_HIDDEN) << false << copy << false << c.copied << true << true;
    // On a selected row the text gets no colour of its own, given as an invalid QColor, and is not
    // bold. The icon alone still shows the cut.
    QTest::newRow("selected and cut")
        << quint32(SFGAO_COMPRESSED) << false << cut << true << QColor() << false << true;
}

void TestShellTreeUi::Look()
{
    QFETCH(quint32, attributes);
    QFETCH(bool, driveRoot);
    QFETCH(quint32, effect);
    QFETCH(bool, plain);
    QFETCH(QColor, text);
    QFETCH(bool, bold);
    QFETCH(bool, dimIcon);
    // LookOf works from its arguments alone, so no tree or folder is needed.
    const CShellTreeDelegate::Look look = CShellTreeDelegate::LookOf(
        CShellTreeDelegate::Colors(), attributes, driveRoot, effect, plain);
    QCOMPARE(look.text, text);
    QCOMPARE(look.bold, bold);
    QCOMPARE(look.dimIcon, dimIcon);
}

void TestShellTreeUi::RootLooksLikeItsFolder_data()
{
    QTest::addColumn<QString>("rootName");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QColor>("text");
    const CShellTreeDelegate::Colors c;
    QTest::newRow("plain") << "root" << false << c.normal;
    QTest::newRow("read-only") << "root" << true << c.readOnly;
    // The leading dot is what makes the folder hidden.
    QTest::newRow("hidden") << ".root" << false << c.hidden;
}

void TestShellTreeUi::RootLooksLikeItsFolder()
{
    QFETCH(QString, rootName);
    QFETCH(bool, readOnly);
    QFETCH(QColor, text);
    QTemporaryDir dir;
    // The root is a folder inside the temporary one, so that the test can choose its name and
    // permissions.
    const QString root = dir.filePath(rootName);
    MakeFolders(root, {"a"});
    // Comes after MakeFolders, which could not add a child any more. Read and execute are left, so
    // the tree can still list the folder.
    if (readOnly)
        QVERIFY(QFile::setPermissions(root, QFile::ReadOwner | QFile::ExeOwner));
    CShellTreeCtrl tree;
    QVERIFY(ShowTree(tree, root));
    CShellTreeModel &model = *tree.TreeModel();
    const quint64 rootId = model.RootId();
    const quint64 a = model.IdOfKey(root + "/a");
    QVERIFY(model.AttributesOf(rootId) & SFGAO_FOLDER);
    QCOMPARE(tree.LookOfItem(rootId, false).text, text);
    // The same folder icon as a plain child folder, not a document's.
    QTRY_VERIFY(model.IconIndex(rootId) >= 0 && model.IconIndex(a) >= 0);
    // Compared after both indexes have arrived; before that, two missing icons could pass for
    // equal ones.
    QCOMPARE(model.IconIndex(rootId), model.IconIndex(a));
    // QTemporaryDir needs write permission here to remove the child when it cleans up.
    QVERIFY(QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestShellTreeUi::ClipboardMarks()
{
    QTemporaryDir dir;
    MakeFolders(dir.path(), {"a", "b"});
    CShellTreeCtrl tree;
    QVERIFY(ShowTree(tree, dir.path()));
    CShellTreeModel &model = *tree.TreeModel();
    const quint64 a = model.IdOfKey(dir.filePath("a"));
    const quint64 b = model.IdOfKey(dir.filePath("b"));
    tree.setCurrentIndex(model.IndexOf(a));

    // The key puts a on the clipboard, and the mark follows from the clipboard's change, so it is
    // polled for.
    QTest::keyClick(&tree, Qt::Key_X, Qt::ControlModifier);
    QTRY_COMPARE(tree.LookOfItem(a, false).text, tree.Colors().cut);
    QVERIFY(tree.LookOfItem(a, false).bold);
    // The mark belongs to the folder on the clipboard and does not spread to its sibling.
    QCOMPARE(tree.LookOfItem(b, false).bold, false);

    // Ctrl+C leaves the items on the clipboard, not the label's text.
    QTest::keyClick(&tree, Qt::Key_C, Qt::ControlModifier);
    // Copying the same folder replaces its cut mark.
    QTRY_COMPARE(tree.LookOfItem(a, false).text, tree.Colors().copied);
    QCOMPARE(CDataObject::ReadItems(QGuiApplication::clipboard()->mimeData()),
        QList<CItemIdList>{tree.ItemFolder(a)});

    // With the clipboard empty the mark goes and the normal colour returns.
    QGuiApplication::clipboard()->clear();
    QTRY_COMPARE(tree.LookOfItem(a, false).bold, false);
    QCOMPARE(tree.LookOfItem(a, false).text, tree.Colors().normal);
}

void TestShellTreeUi::ClipboardMarksOfOtherData_data()
{
    QTest::addColumn<bool>("remote"); // a's URI is no file URI
    QTest::addColumn<bool>("unreadableIdList");
    // The first row marks a only if the resolver turns the remote URI into a local path. In the
    // second the URI is local, and an id list beside it names a folder that does not exist.
    QTest::newRow("remote URI, resolved in the background") << true << false;
    QTest::newRow("id list of a vanished folder beside the URIs") << false << true;
}

// Data another program put there marks by the rule the list keeps too.
void TestShellTreeUi::ClipboardMarksOfOtherData()
{
    QFETCH(bool, remote);
    QFETCH(bool, unreadableIdList);
    QTemporaryDir dir;
    MakeFolders(dir.path(), {"a", "b"});
    const QString a = dir.filePath("a");
    // Stands in for the lookup of a remote address and knows a single URI; others resolve to
    // nothing. It refers to local variables, so it is taken away again at the end of the test.
    CShellClipboardMarks::SetResolverForTest(
        [&](const QString &uri) { return uri == QLatin1String("sftp://host/a") ? a : QString(); });
    CShellTreeCtrl tree;
    QVERIFY(ShowTree(tree, dir.path()));
    const quint64 aId = tree.TreeModel()->IdOfKey(a);
    const quint64 bId = tree.TreeModel()->IdOfKey(dir.filePath("b"));

    // The clipboard takes ownership in setMimeData, so this is not deleted here.
    auto *data = new QMimeData;
    const QByteArray uri = remote ? "sftp://host/a" : QUrl::fromLocalFile(a).toEncoded();
    // The format holds the action on its first line and the URIs below it. "cut" is what must give
    // the cut colour.
    data->setData(CDataObject::GnomeFormat, "cut\n" + uri);
    if (unreadableIdList) {
        // The id list points to gone/b, which was never made. It must neither hide the URI beside
        // it nor mark the real b, which has the same last name.
        data->setData(CDataObject::IdListFormat,
            CIdListArray::Encode(
                {CShellNamespace::LocalItem(QFile::encodeName(dir.filePath("gone/b")))}));
    }
    QGuiApplication::clipboard()->setMimeData(data);

    QTRY_COMPARE(tree.LookOfItem(aId, false).text, tree.Colors().cut);
    QVERIFY(tree.LookOfItem(aId, false).bold);
    QCOMPARE(tree.LookOfItem(bId, false).bold, false);
    CShellClipboardMarks::SetResolverForTest({});
    QGuiApplication::clipboard()->clear();
}

void TestShellTreeUi::DragStartsOnLabels_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("drags");
    QTest::newRow("left on the label") << int(Qt::LeftButton) << "label" << true;
    QTest::newRow("right on the label") << int(Qt::RightButton) << "label" << true;
    // Just the name starts a drag. On the icon, past the text or with the middle button the same
    // movement does nothing.
    QTest::newRow("left on the icon") << int(Qt::LeftButton) << "icon" << false;
    QTest::newRow("left past the label") << int(Qt::LeftButton) << "past" << false;
    QTest::newRow("middle on the label") << int(Qt::MiddleButton) << "label" << false;
}

void TestShellTreeUi::DragStartsOnLabels()
{
    QFETCH(int, button);
    QFETCH(QString, where);
    QFETCH(bool, drags);
    QTemporaryDir dir;
    MakeFolders(dir.path(), {"a"});
    CDragTree tree;
    QVERIFY(ShowTree(tree, dir.path()));
    const quint64 a = tree.TreeModel()->IdOfKey(dir.filePath("a"));
    const QRect row = tree.visualRect(tree.TreeModel()->IndexOf(a));
    QPoint start = LabelPoint(tree, dir.filePath("a"));
    // 4 pixels from the left is on the 16-pixel icon. 4 from the right is beyond the short name,
    // since the row's rectangle runs to the end of the column.
    if (where == QLatin1String("icon"))
        start.setX(row.left() + 4);
    else if (where == QLatin1String("past"))
        start.setX(row.right() - 4);
    int menus = 0;
    CPopupMenu::SetHook([&](QMenu &) -> QAction * {
        // Counts menus and closes them without a choice.
        ++menus;
        return nullptr;
    });

    QTest::mousePress(tree.viewport(), Qt::MouseButton(button), {}, start);
    // Two pixels more than the distance at which Qt takes a movement for a drag.
    const QPoint to = start + QPoint(0, QApplication::startDragDistance() + 2);
    // Built by hand so that it carries the held button. For a move the button that caused the
    // event is NoButton, and the held ones go in the next argument.
    QMouseEvent move(QEvent::MouseMove, to, tree.viewport()->mapToGlobal(to), Qt::NoButton,
        Qt::MouseButtons(button), Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &move);
    QTest::mouseRelease(tree.viewport(), Qt::MouseButton(button), {}, to);
    // One drag of the pressed folder, or none at all.
    QCOMPARE(tree.drags, drags ? QList<quint64>{a} : QList<quint64>());
    // A right drag opens no menu when the button is let go.
    if (button == Qt::RightButton)
        QCOMPARE(menus, 0);
}

void TestShellTreeUi::DropOnFolderLabel()
{
    QTemporaryDir dir;
    // The source lies outside the shown tree, so the file can reach b only through the drop.
    QTemporaryDir elsewhere;
    MakeFolders(dir.path(), {"a", "b"});
    QFile file(elsewhere.filePath("note.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    CShellTreeCtrl tree;
    QVERIFY(ShowTree(tree, dir.path()));
    const quint64 b = tree.TreeModel()->IdOfKey(dir.filePath("b"));
    const QPoint point = LabelPoint(tree, dir.filePath("b"));

    CDataObject data({CShellNamespace::LocalItem(QFile::encodeName(file.fileName()))});
    // All three actions are on offer, so it is the Ctrl key that has to settle on copying.
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    // Enter, move and drop are sent in the order of a real drag. They borrow the data, which
    // therefore has to live until the drop is done.
    QDragEnterEvent enter(point, offered, &data, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(tree.viewport(), &enter);
    QDragMoveEvent over(point, offered, &data, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(tree.viewport(), &over);
    QVERIFY(over.isAccepted());
    QCOMPARE(over.dropAction(), Qt::CopyAction);
    // The folder under the pointer is highlighted while the drag is over it.
    QCOMPARE(tree.DropHighlightItem(), b);

    QDropEvent drop(point, offered, &data, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(tree.viewport(), &drop);
    QVERIFY(drop.isAccepted());
    QTRY_VERIFY(QFile::exists(dir.filePath("b/note.txt")));
    // The copy runs in the background. It must be finished before the source is checked and before
    // the temporary folders are removed.
    QTRY_COMPARE(CFileOperationEngine::RunningCount(), 0);
    // The source is still there, so this was a copy and not a move.
    QVERIFY(QFile::exists(file.fileName()));
    // The drop ends the highlight; 0 stands for no item.
    QCOMPARE(tree.DropHighlightItem(), quint64(0));
}

// Widgets, focus and the clipboard need a full QApplication, which this macro creates.
QTEST_MAIN(TestShellTreeUi)
#include "tst_shelltreeui.moc"
