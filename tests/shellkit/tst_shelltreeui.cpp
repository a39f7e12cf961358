#include "platform/CPopupMenu.h"
#include "shellkit/CShellMenuProvider.h"
#include "shellkit/CShellNamespace.h"
#include "shellkit/CShellTreeCtrl.h"
#include "shellkit/CShellTreeModel.h"
#include "support/CTreeNotifyRecorder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A derived tree the way the view's tree uses the hooks.
class CHookedTree : public CShellTreeCtrl
{
public:
    bool consumeLeft = false;
    QList<quint64> leftPresses;
    QList<quint64> middlePresses;
    QList<int> menuIds;

    bool ExecuteMenuId(int id) override
    {
        if (id >= 300 && id <= 302) {
            menuIds.append(id);
            return true;
        }
        return CShellTreeCtrl::ExecuteMenuId(id);
    }

protected:
    void AddItemMenuItems(QMenu *menu, quint64) override
    {
        QAction *first = menu->actions().value(0);
        auto *open = new QAction(QStringLiteral("open in tab"), menu);
        open->setData(300);
        menu->insertAction(first, open);
        menu->insertSeparator(first);
    }
    bool OnItemLeftPress(quint64 item, QMouseEvent *) override
    {
        leftPresses.append(item);
        return consumeLeft;
    }
    bool OnItemMiddlePress(quint64 item, QMouseEvent *) override
    {
        middlePresses.append(item);
        return true;
    }
};

void MakeFolders(const QString &base, const QStringList &relative)
{
    for (const QString &path : relative)
        QVERIFY(QDir(base).mkpath(path));
}

bool WaitMerged(CShellTreeCtrl &tree, quint64 id)
{
    QSignalSpy spy(&tree, &CShellTreeCtrl::ChildrenMerged);
    return spy.wait(5000) && spy.takeFirst().at(0).toULongLong() == id;
}

// Lists the root and shows the tree, ready for clicks.
bool ShowTree(CShellTreeCtrl &tree, const QString &root)
{
    tree.InitializeTree(root);
    if (!WaitMerged(tree, tree.TreeModel()->RootId()))
        return false;
    tree.resize(300, 300);
    tree.show();
    return QTest::qWaitForWindowExposed(&tree);
}

QPoint LabelPoint(CShellTreeCtrl &tree, const QString &path)
{
    const QModelIndex index = tree.TreeModel()->IndexOf(tree.TreeModel()->IdOfKey(path));
    const QRect rect = tree.visualRect(index);
    return QPoint(rect.left() + tree.iconSize().width() + 8, rect.center().y());
}

// Every id a menu offers, sub-menus included.
void CollectIds(const QMenu &menu, QList<int> *ids)
{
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
    void cleanup() { CPopupMenu::SetHook({}); }
    void SelectionNotifiesOnlyUserChoices();
    void HookedPressesComeFirst();
    void MenuIds_data();
    void MenuIds();
    void OwnMenuOnRightRelease();
    void ItemMenuIdsNeverCollide();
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
    QCOMPARE(owner.folders, QStringList());

    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, LabelPoint(tree, dir.filePath("b")));
    QCOMPARE(owner.folders, QStringList({dir.filePath("b")}));
    QTest::keyClick(&tree, Qt::Key_Down);
    QCOMPARE(owner.folders, QStringList({dir.filePath("b"), dir.filePath("c")}));
    owner.folders.clear();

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

    tree.consumeLeft = true;
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, LabelPoint(tree, dir.filePath("a")));
    QCOMPARE(tree.leftPresses, QList<quint64>({a}));
    QCOMPARE(tree.SelectedPath(), QDir::cleanPath(dir.path()));
    QCOMPARE(owner.folders, QStringList());

    tree.consumeLeft = false;
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, LabelPoint(tree, dir.filePath("b")));
    QCOMPARE(tree.SelectedItem(), b);
    QCOMPARE(owner.folders, QStringList({dir.filePath("b")}));

    QTest::mouseClick(tree.viewport(), Qt::MiddleButton, {}, LabelPoint(tree, dir.filePath("a")));
    QCOMPARE(tree.middlePresses, QList<quint64>({a}));
    QCOMPARE(tree.SelectedItem(), b);
}

void TestShellTreeUi::MenuIds_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<bool>("autoRefresh");
    QTest::addColumn<int>("iconPixels");
    QTest::addColumn<int>("indent");
    QTest::newRow("200 auto refresh") << 200 << true << false << 16 << 19;
    QTest::newRow("210 refresh") << 210 << true << true << 16 << 19;
    QTest::newRow("221 small") << 221 << true << true << 16 << 19;
    QTest::newRow("222 large") << 222 << true << true << 32 << 35;
    QTest::newRow("223 extra large") << 223 << true << true << 48 << 51;
    QTest::newRow("1 a namespace entry") << 1 << false << true << 16 << 19;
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
    QCOMPARE(shown, 0);
    QTest::mouseRelease(tree.viewport(), Qt::RightButton, {}, empty);
    QCOMPARE(shown, 1);
    QCOMPARE(offered, QList<int>({221, 222, 223, 210, 200}));
    QVERIFY(!tree.IsAutoRefresh());
}

void TestShellTreeUi::ItemMenuIdsNeverCollide()
{
    QTemporaryDir dir;
    MakeFolders(dir.path(), {"a"});
    CHookedTree tree;
    QVERIFY(ShowTree(tree, dir.path()));
    QList<int> offered;
    CPopupMenu::SetHook([&](QMenu &menu) -> QAction * {
        CollectIds(menu, &offered);
        return menu.actions().value(0);
    });
    const QPoint label = LabelPoint(tree, dir.filePath("a"));
    QTest::mousePress(tree.viewport(), Qt::RightButton, {}, label);
    QTest::mouseRelease(tree.viewport(), Qt::RightButton, {}, label);
    QVERIFY(offered.size() > 1);
    QCOMPARE(offered.first(), 300);
    for (int id : offered.mid(1))
        QVERIFY2(id >= CShellMenuProvider::FirstId && id <= CShellMenuProvider::LastId,
            qPrintable(QString::number(id)));
    QCOMPARE(tree.menuIds, QList<int>({300}));
    // A right click selects nothing.
    QCOMPARE(tree.SelectedPath(), QDir::cleanPath(dir.path()));
}

QTEST_MAIN(TestShellTreeUi)
#include "tst_shelltreeui.moc"
