#include "shellkit/CShellTreeClock.h"
#include "shellkit/CShellTreeCtrl.h"
#include "shellkit/CShellTreeKey.h"
#include "shellkit/CShellTreeModel.h"
#include "shellkit/core/CShellFolder.h"
#include "shellkit/core/CShellName.h"
#include "shellkit/core/CShellNamespace.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <sched.h>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>

namespace {

QString Home()
{
    return CShellName::FromBytes(CShellNamespace::HomePath());
}

QStringList ChildNames(const CShellTreeModel &model, quint64 id)
{
    QStringList names;
    for (quint64 child : model.ChildrenOf(id))
        names.append(model.data(model.IndexOf(child)).toString());
    return names;
}

quint64 ChildNamed(const CShellTreeModel &model, quint64 id, const QString &name)
{
    for (quint64 child : model.ChildrenOf(id)) {
        if (model.data(model.IndexOf(child)).toString() == name)
            return child;
    }
    return 0;
}

bool WaitMerged(CShellTreeCtrl &tree, quint64 id)
{
    QSignalSpy spy(&tree, &CShellTreeCtrl::ChildrenMerged);
    while (spy.wait(5000)) {
        for (const QList<QVariant> &args : spy) {
            if (args.at(0).toULongLong() == id)
                return true;
        }
        spy.clear();
    }
    return false;
}

// Expands a node and waits for its listing.
bool ExpandAndWait(CShellTreeCtrl &tree, quint64 id)
{
    QSignalSpy spy(&tree, &CShellTreeCtrl::ChildrenMerged);
    tree.expand(tree.TreeModel()->IndexOf(id));
    return QTest::qWaitFor([&] {
        for (const QList<QVariant> &args : spy) {
            if (args.at(0).toULongLong() == id)
                return true;
        }
        return false;
    });
}

// A remote place whose listing waits until the test lets it answer.
class CGatedFolder : public CShellFolder
{
public:
    CGatedFolder(CItemIdList id, std::shared_ptr<std::atomic<bool>> open)
        : CShellFolder(std::move(id)), m_open(std::move(open))
    { }
    bool EnumObjects(quint32, QList<CShellItem> *items, CShellError *) override
    {
        while (!m_open->load())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        CShellItem share(QStringLiteral("share"));
        share.SetSnapshot(SFGAO_FOLDER | SFGAO_HASSUBFOLDER, 040755, 0, 0, 0, 0, 0, 0);
        items->append(share);
        return true;
    }
    QString GetDisplayNameOf(const CShellItem &item, quint32) const override { return item.Name(); }

private:
    std::shared_ptr<std::atomic<bool>> m_open;
};

} // namespace

// The tree rooted at the virtual desktop: its fixed children, the desktop
// folder's items, virtual and GIO folders, one node per chain, and drives
// coming and going under コンピューター.
class TestDesktopTree : public QObject
{
    Q_OBJECT

    QString m_mountPoint;
    bool m_mounted = false;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDir(Home()).mkpath("Desktop/b-folder"));
        QVERIFY(QDir(Home()).mkpath("Desktop/A-folder"));
        QVERIFY(QDir(Home()).mkpath("Documents/inner"));
        QFile file(Home() + "/Desktop/note.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    void cleanupTestCase()
    {
        if (m_mounted)
            ::umount(QFile::encodeName(m_mountPoint).constData());
        if (!m_mountPoint.isEmpty())
            QDir().rmdir(m_mountPoint);
    }

    void childrenInTheirPlaces()
    {
        CShellTreeCtrl tree;
        QVERIFY(tree.InitializeTree(CShellNamespace::Root()));
        CShellTreeModel &model = *tree.TreeModel();
        const quint64 root = model.RootId();
        QVERIFY(WaitMerged(tree, root));
        QCOMPARE(model.data(model.IndexOf(root)).toString(), QStringLiteral("デスクトップ"));
        // The fixed places first, then the desktop folder's folders by name
        // (the plain file is no folder).
        QStringList expected{QStringLiteral("ホーム"), QStringLiteral("コンピューター")};
        if (CShellNamespace::HasTrash())
            expected << QStringLiteral("ごみ箱");
        if (CShellNamespace::HasNetwork())
            expected << QStringLiteral("ネットワーク");
        expected << "A-folder"
                 << "b-folder";
        QCOMPARE(ChildNames(model, root), expected);
        QVERIFY(tree.isExpanded(model.IndexOf(root)));
        QCOMPARE(tree.SelectedFolder(), CShellNamespace::Root());

        // The home folder is keyed by its path, so the list's folders find it.
        const quint64 home = ChildNamed(model, root, QStringLiteral("ホーム"));
        QCOMPARE(model.IdOfKey(Home()), home);
        QCOMPARE(tree.ItemFolder(home), CItemIdList({CShellNamespace::HomeSegment}));
        QVERIFY(ExpandAndWait(tree, home));
        QVERIFY(ChildNames(model, home).contains("Documents"));
        // A desktop item is a root child by name, not the folder's path.
        const quint64 desktopItem = ChildNamed(model, root, "A-folder");
        QCOMPARE(tree.ItemFolder(desktopItem), CItemIdList({"A-folder"}));
        QCOMPARE(tree.SelectedPath(), QStringLiteral("kestrune:///"));
    }

    void homeUnderRootIsAnotherNode()
    {
        CShellTreeCtrl tree;
        tree.InitializeTree(CShellNamespace::Root());
        CShellTreeModel &model = *tree.TreeModel();
        QVERIFY(WaitMerged(tree, model.RootId()));
        const quint64 desktopHome = model.IdOfKey(Home());
        QVERIFY(desktopHome != 0);

        // The home folder reached from "/" is a chain of its own: revealing
        // it level by level makes a second node and leaves the first alone.
        QStringList segments{CShellNamespace::ComputerSegment, "/"};
        segments += Home().split('/', Qt::SkipEmptyParts);
        const CItemIdList viaRoot(segments);
        QVERIFY(tree.SelectFolder(viaRoot));
        QTRY_COMPARE(tree.SelectedFolder(), viaRoot);
        const quint64 second = tree.SelectedItem();
        QVERIFY(second != desktopHome);
        QCOMPARE(model.IdOfKey(Home()), desktopHome);
        QCOMPARE(tree.SelectedPath(), Home());

        // Path-to-item's chain for a folder below home goes through ホーム.
        const auto documents = CShellNamespace::PathToItem(Home() + "/Documents/inner");
        QVERIFY(documents);
        QVERIFY(tree.SelectFolder(*documents));
        QTRY_COMPARE(tree.SelectedFolder(), *documents);
        QCOMPARE(model.ParentOf(model.ParentOf(tree.SelectedItem())), desktopHome);
    }

    void remoteListingLeavesTheWindowFree()
    {
        auto open = std::make_shared<std::atomic<bool>>(false);
        CShellFolder::SetProvider(CShellNamespace::NetworkSegment,
            [open](const CItemIdList &id) { return std::make_unique<CGatedFolder>(id, open); });
        CShellTreeCtrl tree;
        const CItemIdList network({CShellNamespace::NetworkSegment});
        QVERIFY(tree.InitializeTree(network));
        CShellTreeModel &model = *tree.TreeModel();
        QSignalSpy merged(&tree, &CShellTreeCtrl::ChildrenMerged);
        // The listing hangs on the worker; the UI thread keeps serving events.
        QElapsedTimer timer;
        timer.start();
        QTest::qWait(200);
        QVERIFY(timer.elapsed() < 1000);
        QCOMPARE(merged.count(), 0);
        QCOMPARE(
            model.data(model.IndexOf(model.RootId())).toString(), QStringLiteral("ネットワーク"));
        open->store(true);
        QVERIFY(WaitMerged(tree, model.RootId()));
        QCOMPARE(ChildNames(model, model.RootId()), QStringList({"share"}));
        QCOMPARE(tree.ItemFolder(model.ChildrenOf(model.RootId()).front()), network.Child("share"));
        CShellFolder::SetProvider(CShellNamespace::NetworkSegment, {});
    }

    void trashShowsTrashedFolders()
    {
        if (!CShellNamespace::HasTrash())
            QSKIP("no trash:/// here (GVfs is not running)");
        QVERIFY(QDir(Home()).mkpath("to-trash-folder"));
        QVERIFY(QFile::moveToTrash(Home() + "/to-trash-folder"));
        CShellTreeCtrl tree;
        tree.InitializeTree(CShellNamespace::Root());
        CShellTreeModel &model = *tree.TreeModel();
        QVERIFY(WaitMerged(tree, model.RootId()));
        const quint64 trash = ChildNamed(model, model.RootId(), QStringLiteral("ごみ箱"));
        QVERIFY(trash != 0);
        QVERIFY(ExpandAndWait(tree, trash));
        QVERIFY(ChildNames(model, trash).contains("to-trash-folder"));
        QVERIFY(!CShellTreeKey::IsPathKey(model.KeyOf(trash)));
    }

    void mountAppearsUnderComputer()
    {
        using std::chrono::milliseconds;
        CShellTreeClock::SetFakeForTest(milliseconds(0));
        CShellTreeCtrl tree;
        tree.InitializeTree(CShellNamespace::Root());
        CShellTreeModel &model = *tree.TreeModel();
        QVERIFY(WaitMerged(tree, model.RootId()));
        const quint64 computer
            = ChildNamed(model, model.RootId(), QStringLiteral("コンピューター"));
        QVERIFY(ExpandAndWait(tree, computer));
        // "/" comes first, as a drive keyed by its path.
        QCOMPARE(model.ChildrenOf(computer).front(), model.IdOfKey("/"));
        QVERIFY(tree.IsDriveRoot(model.IdOfKey("/")));

        // A small ext2 image on a loop device: tmpfs and bind mounts are no
        // user-visible drives.
        m_mountPoint = QStringLiteral("/media/kr-tree-%1").arg(::getpid());
        QDir().mkpath(m_mountPoint);
        QTemporaryDir images;
        const QString image = images.filePath("drive.img");
        QFile img(image);
        QVERIFY(img.open(QIODevice::WriteOnly));
        QVERIFY(img.resize(4 << 20));
        img.close();
        const quint64 seen = tree.ChangeCount();
        if (QProcess::execute("mkfs.ext2", {"-q", "-F", image}) != 0
            || QProcess::execute("mount", {"-o", "loop", image, m_mountPoint}) != 0)
            QSKIP("cannot make and mount a loop file system here");
        m_mounted = true;
        // The mount table's change settles like any other, then コンピューター
        // is listed again.
        QTRY_VERIFY(tree.ChangeCount() > seen);
        CShellTreeClock::SetFakeForTest(milliseconds(10000));
        tree.PokeWorkersForTest();
        QTRY_VERIFY(model.IdOfKey(m_mountPoint) != 0);
        const quint64 drive = model.IdOfKey(m_mountPoint);
        QCOMPARE(model.ParentOf(drive), computer);
        QVERIFY(tree.IsDriveRoot(drive));

        const quint64 before = tree.ChangeCount();
        QVERIFY(::umount(QFile::encodeName(m_mountPoint).constData()) == 0);
        m_mounted = false;
        QTRY_VERIFY(tree.ChangeCount() > before);
        CShellTreeClock::SetFakeForTest(milliseconds(20000));
        tree.PokeWorkersForTest();
        QTRY_COMPARE(model.IdOfKey(m_mountPoint), quint64(0));
        CShellTreeClock::ClearFakeForTest();
    }
};

int main(int argc, char *argv[])
{
    // Mounts stay in a mount namespace of this test's own (root only;
    // elsewhere the mounting test skips). No other thread runs yet.
    if (::unshare(CLONE_NEWNS) == 0)
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    QApplication app(argc, argv);
    TestDesktopTree test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_desktoptree.moc"
