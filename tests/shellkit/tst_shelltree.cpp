/*
 * Tests the folder tree's model by itself and then the whole control on real temporary folders.
 * Listings arrive asynchronously: a test starts or refreshes a tree, waits for ChildrenMerged or
 * polls, and then reads the model through node ids. Those ids are the thread through the tests,
 * since surviving nodes must keep theirs while results for removed nodes must find no target. Two
 * tests replace the clock, which is shared by the whole process, and have to clear it again at
 * their end.
 */
#include "shellkit/CShellTreeClock.h"
#include "shellkit/CShellTreeCtrl.h"
#include "shellkit/CShellTreeModel.h"
#include "shellkit/core/CShellNamespace.h"
#include "support/CTreeNotifyRecorder.h"
#include "support/CWorkerPasses.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Missing parents are created too, so "c/deep" makes both c and c/deep.
void MakeFolders(const QString &base, const QStringList &relative)
{
    for (const QString &path : relative)
        QVERIFY(QDir(base).mkpath(path));
}

// Names come in the model's child order, so comparing the list checks the order as well.
QStringList ChildNames(const CShellTreeModel &model, quint64 id)
{
    QStringList names;
    for (quint64 child : model.ChildrenOf(id))
        names.append(model.data(model.IndexOf(child)).toString());
    return names;
}

// Waits for the next listing of a node to be merged.
bool WaitMerged(CShellTreeCtrl &tree, quint64 id)
{
    // The spy sees only merges signalled from here on, so call this right after starting the
    // listing, before the event loop runs again.
    QSignalSpy spy(&tree, &CShellTreeCtrl::ChildrenMerged);
    // Only the first merge counts: if another node's listing comes first, the result is false, as
    // it is after five seconds without any.
    return spy.wait(5000) && spy.takeFirst().at(0).toULongLong() == id;
}

// Merges of one node's listings.
int CountMerges(const QSignalSpy &spy, quint64 id)
{
    int n = 0;
    // The comparison adds 1 for a merge of this node and 0 for another's.
    for (const QList<QVariant> &args : spy)
        n += args.at(0).toULongLong() == id;
    return n;
}

} // namespace

// A slot ending in _data supplies rows, and the slot of the same name runs once for each, with a
// new directory and a new tree every time.
class TestShellTree : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void MergeKeepsIdentityAndNeverReusesIds();
    void ListsOnlyFolders_data();
    void ListsOnlyFolders();
    void RefreshAfterChangesKeepsNodes();
    void SelectFolder_data();
    void SelectFolder();
    void RebuildWhileListingsInFlight();
    void VanishedRootRebuildsOnAncestor();
    void ChangesSettleIntoOneRefresh();
    void AutoRefreshOffIgnoresChanges();
    void DeletedRootFollowsChangeNotification();
};

void TestShellTree::MergeKeepsIdentityAndNeverReusesIds()
{
    CShellTreeModel model;
    // The model works without a disk here: "/r" is just a key, paired with the name to show.
    const quint64 root = model.Reset({"/r", "r"});
    QVERIFY(model.MergeChildren(root, {{"/r/a", "a"}, {"/r/c", "c"}}));
    const quint64 a = model.IdOfKey("/r/a");
    const quint64 c = model.IdOfKey("/r/c");
    QVERIFY(model.MergeChildren(a, {{"/r/a/x", "x"}}));
    const quint64 ax = model.IdOfKey("/r/a/x");

    // Children follow the listing, which comes in the folder's own order.
    QVERIFY(model.MergeChildren(root, {{"/r/b", "b"}, {"/r/c", "c"}}));
    QCOMPARE(ChildNames(model, root), QStringList({"b", "c"}));
    QCOMPARE(model.IdOfKey("/r/c"), c);
    // The removed subtree is gone with its keys; its ids stay dead.
    QVERIFY(!model.Contains(a) && !model.Contains(ax));
    // Id 0 stands for no node, so an unknown key can be told from a known one.
    QCOMPARE(model.IdOfKey("/r/a/x"), quint64(0));
    // Merging into a dead id fails and changes nothing, which is what lets a late listing be
    // dropped.
    QVERIFY(!model.MergeChildren(a, {{"/r/a/y", "y"}}));
    // ax was the highest id so far. A larger one for b shows that the ids freed with a and its
    // child were not handed out again.
    QVERIFY(model.IdOfKey("/r/b") > ax);
    // Keys are exact: a name differing in case is another folder.
    QVERIFY(model.MergeChildren(root, {{"/r/c", "c"}, {"/r/b", "b"}, {"/r/B", "B"}}));
    QCOMPARE(ChildNames(model, root), QStringList({"c", "b", "B"}));
    // c has moved to the front of the listing but is still the same node.
    QCOMPARE(model.IdOfKey("/r/c"), c);

    // An empty listing removes the expand button; a fresh node keeps it.
    QVERIFY(model.MergeChildren(c, {}));
    QVERIFY(!model.hasChildren(model.IndexOf(c)));
    QVERIFY(model.hasChildren(model.IndexOf(model.IdOfKey("/r/b"))));

    // Even the same root key gets a new id after a reset, so ids held from before match nothing.
    const quint64 again = model.Reset({"/r", "r"});
    QVERIFY(again != root && !model.Contains(c));
}

void TestShellTree::ListsOnlyFolders_data()
{
    QTest::addColumn<bool>("showHidden");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("hidden off") << false << QStringList({"A", "b", "file-like.zip"});
    QTest::newRow("hidden on") << true << QStringList({".hid", "A", "b", "file-like.zip"});
}

void TestShellTree::ListsOnlyFolders()
{
    QFETCH(bool, showHidden);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    // b has a subfolder and A has none, which the expand button checks below rely on. The folder
    // named like an archive must be listed, and plain.txt must not.
    MakeFolders(dir.path(), {"b/inner", "A", ".hid", "file-like.zip"});
    QFile file(dir.filePath("plain.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    CShellTreeCtrl tree;
    // Set before InitializeTree(), so that the first listing already follows it.
    tree.SetShowHidden(showHidden);
    tree.InitializeTree(dir.path());
    CShellTreeModel &model = *tree.TreeModel();
    const quint64 root = model.RootId();
    QVERIFY(WaitMerged(tree, root));
    QCOMPARE(ChildNames(model, root), expected);
    QVERIFY(tree.isExpanded(model.IndexOf(root)));
    QCOMPARE(tree.SelectedPath(), QDir::cleanPath(dir.path()));

    // A leaf loses its expand button once listed; a folder with one keeps it.
    const quint64 leaf = model.IdOfKey(dir.filePath("A"));
    const quint64 parent = model.IdOfKey(dir.filePath("b"));
    // The check of each listed folder corrects the optimistic button.
    QTRY_VERIFY(!model.hasChildren(model.IndexOf(leaf)));
    QVERIFY(model.hasChildren(model.IndexOf(parent)));
    // Expanding still lists the folder although its button is gone, and the empty listing must not
    // bring the button back.
    tree.expand(model.IndexOf(leaf));
    QVERIFY(WaitMerged(tree, leaf));
    QVERIFY(!model.hasChildren(model.IndexOf(leaf)));
    tree.expand(model.IndexOf(parent));
    QVERIFY(WaitMerged(tree, parent));
    QVERIFY(model.hasChildren(model.IndexOf(parent)));
    QCOMPARE(ChildNames(model, parent), QStringList({"inner"}));
}

void TestShellTree::RefreshAfterChangesKeepsNodes()
{
    QTemporaryDir dir;
    MakeFolders(dir.path(), {"a", "c/deep", "e"});
    CShellTreeCtrl tree;
    tree.InitializeTree(dir.path());
    CShellTreeModel &model = *tree.TreeModel();
    const quint64 root = model.RootId();
    QVERIFY(WaitMerged(tree, root));
    const quint64 c = model.IdOfKey(dir.filePath("c"));
    // c has to be listed before its child deep has a node that can be selected.
    tree.expand(model.IndexOf(c));
    QVERIFY(WaitMerged(tree, c));
    const quint64 deep = model.IdOfKey(dir.filePath("c/deep"));
    tree.setCurrentIndex(model.IndexOf(deep));

    QVERIFY(QDir(dir.filePath("a")).removeRecursively());
    MakeFolders(dir.path(), {"d", "c/deeper"});
    tree.RefreshTree();
    // The root and c are listed separately, so each is polled for instead of expecting a fixed
    // order of merges.
    QTRY_COMPARE(ChildNames(model, root), QStringList({"c", "d", "e"}));
    QTRY_COMPARE(ChildNames(model, c), QStringList({"deep", "deeper"}));
    // Equal ids show that the nodes were kept, not removed and added again; expansion and
    // selection depend on that.
    QCOMPARE(model.IdOfKey(dir.filePath("c")), c);
    QCOMPARE(model.IdOfKey(dir.filePath("c/deep")), deep);
    QVERIFY(tree.isExpanded(model.IndexOf(c)));
    QCOMPARE(tree.SelectedPath(), dir.filePath("c/deep"));
}

void TestShellTree::SelectFolder_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("found");
    QTest::newRow("deep, nothing expanded") << "x/y/z/w" << true;
    // SelectFolder() has to reach this folder without the test turning hidden folders on.
    QTest::newRow("inside a hidden folder") << ".h/inner/leaf" << true;
    QTest::newRow("the root itself") << "." << true;
    QTest::newRow("vanished") << "x/gone" << false;
    QTest::newRow("outside the tree") << "/" << false;
}

void TestShellTree::SelectFolder()
{
    QFETCH(QString, target);
    QFETCH(bool, found);
    QTemporaryDir dir;
    MakeFolders(dir.path(), {"x/y/z/w", ".h/inner/leaf", "x/other"});
    CShellTreeCtrl tree;
    tree.InitializeTree(dir.path());
    QVERIFY(WaitMerged(tree, tree.TreeModel()->RootId()));

    // Turns the row into a full path: "." becomes the root folder itself, while "/" is already
    // absolute and stays outside the tree.
    const QString path = QDir::cleanPath(QDir(dir.path()).absoluteFilePath(target));
    QCOMPARE(tree.SelectFolder(path), found);
    if (found) {
        // SelectFolder() answers at once, but the selection may come later, because the folders on
        // the way must be listed first. For x/y/z/w the loop below checks z, y, x and the root;
        // for the root itself it has nothing to check.
        QTRY_COMPARE(tree.SelectedPath(), path);
        // Every folder on the way is open.
        for (QModelIndex up = tree.currentIndex().parent(); up.isValid(); up = up.parent())
            QVERIFY(tree.isExpanded(up));
    }
}

void TestShellTree::RebuildWhileListingsInFlight()
{
    QTemporaryDir first;
    QTemporaryDir second;
    QStringList many;
    // With 400 folders, each holding a subfolder, many listings are still waiting when the tree is
    // rebuilt.
    for (int i = 0; i < 400; ++i)
        many.append(QStringLiteral("f%1/sub").arg(i));
    MakeFolders(first.path(), many);
    MakeFolders(second.path(), {"only"});

    CShellTreeCtrl tree;
    tree.InitializeTree(first.path());
    QVERIFY(WaitMerged(tree, tree.TreeModel()->RootId()));
    // Drawn, so that icon requests and folder checks are in flight as well.
    tree.resize(300, 2000);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    // Listings of many old nodes are queued or running when the tree is
    // rebuilt; their results must be dropped, not merged into new nodes.
    tree.RefreshTree();
    for (quint64 child : tree.TreeModel()->ChildrenOf(tree.TreeModel()->RootId()))
        tree.expand(tree.TreeModel()->IndexOf(child));
    // The event loop does not run between the expansions and this call, so results for the old
    // nodes can only be delivered after the rebuild.
    tree.InitializeTree(second.path());
    // Read after the rebuild, since the old root id is dead by now.
    const quint64 root = tree.TreeModel()->RootId();
    QTRY_COMPARE(ChildNames(*tree.TreeModel(), root), QStringList({"only"}));
    // The first comparison may pass while old work is still running. Once the workers have
    // settled, the second one would show a stale result merged late.
    QVERIFY(CWorkerPasses::Settle(tree));
    QCOMPARE(ChildNames(*tree.TreeModel(), root), QStringList({"only"}));
    // The root is the single top-level row, so the old tree has not stayed beside the new one.
    QCOMPARE(tree.TreeModel()->rowCount(), 1);
}

void TestShellTree::VanishedRootRebuildsOnAncestor()
{
    QTemporaryDir dir;
    MakeFolders(dir.path(), {"keep/gone/deeper", "keep/sibling"});
    CShellTreeCtrl tree;
    tree.InitializeTree(dir.filePath("keep/gone/deeper"));
    QVERIFY(WaitMerged(tree, tree.TreeModel()->RootId()));
    // Attached after the first listing, so it records what the rebuild sends.
    CTreeNotifyRecorder owner;
    tree.SetNotifyWindow(&owner);
    QSignalSpy rebuilt(&tree, &CShellTreeCtrl::RootRebuilt);

    // Removes the root's parent as well, which makes keep the nearest folder that still exists.
    QVERIFY(QDir(dir.filePath("keep/gone")).removeRecursively());
    // Two refreshes before the answer: the second finds the tree rebuilt.
    tree.RefreshTree();
    tree.RefreshTree();
    QTRY_COMPARE(rebuilt.count(), 1);
    QCOMPARE(rebuilt.at(0).at(0).toString(), dir.filePath("keep"));
    CShellTreeModel &model = *tree.TreeModel();
    QCOMPARE(model.KeyOf(model.RootId()), dir.filePath("keep"));
    QTRY_COMPARE(ChildNames(model, model.RootId()), QStringList({"sibling"}));
    // The rebuilt tree is whole: a further refresh rebuilds nothing.
    tree.RefreshTree();
    QVERIFY(WaitMerged(tree, model.RootId()));
    QCOMPARE(rebuilt.count(), 1);
    QCOMPARE(owner.folders, QStringList({dir.filePath("keep")}));
}

void TestShellTree::ChangesSettleIntoOneRefresh()
{
    using std::chrono::milliseconds;
    QTemporaryDir dir;
    // The fake time is set before the tree exists, so that no real time gets into its records.
    CShellTreeClock::SetFakeForTest(milliseconds(0));
    CShellTreeCtrl tree;
    tree.InitializeTree(dir.path());
    CShellTreeModel &model = *tree.TreeModel();
    const quint64 root = model.RootId();
    QVERIFY(WaitMerged(tree, root));
    // Created after the first listing, so it counts refreshes alone.
    QSignalSpy merged(&tree, &CShellTreeCtrl::ChildrenMerged);

    // Three changes a second apart, seen through the folder's watch.
    quint64 seen = tree.ChangeCount();
    for (int i = 0; i < 3; ++i) {
        CShellTreeClock::SetFakeForTest(milliseconds(1000 * i));
        MakeFolders(dir.path(), {QStringLiteral("n%1").arg(i)});
        // Each change must have been noticed before the clock moves on. The three are thus seen at
        // 0, 1000 and 2000 ms.
        QTRY_VERIFY(tree.ChangeCount() > seen);
        seen = tree.ChangeCount();
    }
    // Just short of three seconds after the last one: nothing yet.
    CShellTreeClock::SetFakeForTest(milliseconds(4900));
    // At 4900 ms the last change is 2900 ms old, short of the 3000 needed. Settling first gives a
    // wrong early refresh the chance to show up.
    QVERIFY(CWorkerPasses::Settle(tree));
    QCOMPARE(CountMerges(merged, root), 0);
    QCOMPARE(ChildNames(model, root), QStringList());

    // Now the last change is 3100 ms old. The workers are poked after the clock is set, so that
    // they look at the new time.
    CShellTreeClock::SetFakeForTest(milliseconds(5100));
    tree.PokeWorkersForTest();
    QTRY_COMPARE(ChildNames(model, root), QStringList({"n0", "n1", "n2"}));
    QVERIFY(CWorkerPasses::Settle(tree));
    // One merge brought in all three folders: each change restarts the wait instead of queueing a
    // refresh of its own.
    QCOMPARE(CountMerges(merged, root), 1);
    CShellTreeClock::ClearFakeForTest();
}

void TestShellTree::AutoRefreshOffIgnoresChanges()
{
    QTemporaryDir dir;
    CShellTreeCtrl tree;
    tree.InitializeTree(dir.path());
    CShellTreeModel &model = *tree.TreeModel();
    QVERIFY(WaitMerged(tree, model.RootId()));
    // The command works as a switch, and here it turns auto refresh off.
    QVERIFY(tree.ExecuteCommand("AutoRefresh"));
    QVERIFY(!tree.IsAutoRefresh());

    // A tree on the same folder with auto refresh on shows when the watch
    // event has come; here it must be dropped.
    CShellTreeCtrl witness;
    witness.InitializeTree(dir.path());
    QVERIFY(WaitMerged(witness, witness.TreeModel()->RootId()));
    MakeFolders(dir.path(), {"quiet"});
    QTRY_VERIFY(witness.ChangeCount() > 0);
    // Delivers what is still queued for this tree, so that a count of zero means the event was
    // dropped and not merely late.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(tree.ChangeCount(), quint64(0));
    // An explicit refresh still works with auto refresh off.
    QVERIFY(tree.ExecuteCommand("Refresh"));
    QTRY_COMPARE(ChildNames(model, model.RootId()), QStringList({"quiet"}));
}

void TestShellTree::DeletedRootFollowsChangeNotification()
{
    using std::chrono::milliseconds;
    QTemporaryDir dir;
    MakeFolders(dir.path(), {"keep/gone/deeper", "keep/other"});
    CShellTreeClock::SetFakeForTest(milliseconds(0));
    CShellTreeCtrl tree;
    CTreeNotifyRecorder owner;
    // Attached before the tree is initialized, so the single entry expected at the end also shows
    // that the first root is not reported.
    tree.SetNotifyWindow(&owner);
    tree.InitializeTree(dir.filePath("keep/gone"));
    QVERIFY(WaitMerged(tree, tree.TreeModel()->RootId()));

    QVERIFY(QDir(dir.filePath("keep/gone")).removeRecursively());
    QTRY_VERIFY(tree.ChangeCount() > 0);
    // The deletion was seen at 0 ms, so 3100 ms is past the three-second wait.
    CShellTreeClock::SetFakeForTest(milliseconds(3100));
    tree.PokeWorkersForTest();
    CShellTreeModel &model = *tree.TreeModel();
    // The rebuild changes the root id, so RootId() is asked again on every try.
    QTRY_COMPARE(model.KeyOf(model.RootId()), dir.filePath("keep"));
    QTRY_COMPARE(ChildNames(model, model.RootId()), QStringList({"other"}));
    QCOMPARE(owner.folders, QStringList({dir.filePath("keep")}));
    CShellTreeClock::ClearFakeForTest();
}

QTEST_MAIN(TestShellTree)
#include "tst_shelltree.moc"
