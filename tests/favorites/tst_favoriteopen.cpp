// Opening favourites in the group tabs: folders by the modifier keys or by
// mode, groups into a new group tab, missing paths, mounts first.
#include "favorites/CFavoriteManager.h"
#include "favorites/CFavoriteOpener.h"
#include "platform/CGroupTabArea.h"
#include "platform/CKeyState.h"
#include "shellkit/core/CShellNamespace.h"
#include "support/CFakeViewFactory.h"
#include "support/CMessageRecorder.h"
#include "support/CTabFolders.h"
#include "tabs/CFrameTabs.h"
#include "tabs/CViewTabCtrl.h"
#include "tabs/CViewTabFrame.h"

#include <QtTest>

// Runs favourites through the opener and a real CFrameTabs, with the views, the messages, the keys
// held and the mounts under the test's control. init() builds that chain and hooks it to m_store;
// a test then adds records, calls Open() and compares group tabs, tab labels and messages. A mount
// request does not finish by itself: it waits in m_pendingMounts until the test calls it with true
// or false. cleanup() takes the chain apart again, the store letting go of the opener before that
// is destroyed.
class TestFavoriteOpen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void folderByMouse_data();
    void folderByMouse();
    void folderByMode_data();
    void folderByMode();
    void folderWithoutAGroupTabMakesOne();
    void missingPathIsReportedOnce_data();
    void missingPathIsReportedOnce();
    void groupOpensIntoANewGroupTab();
    void groupWithNothingToOpenLeavesNoGroupTab();
    void remoteFolderOpensAfterItsMount();
    void groupWaitsForAMountInOrder();
    void openDefaultFavoritesOpensTheMarkedOnesInactive();

private:
    CTabFolders m_dirs;
    std::unique_ptr<CMessageRecorder> m_messages;
    std::unique_ptr<CFakeViewFactory> m_factory;
    std::unique_ptr<CFrameTabs> m_tabs;
    std::unique_ptr<CFavoriteOpener> m_opener;
    // Lives as long as the test object, which Qt Test shares between all test functions and data
    // rows, so init() and cleanup() both empty it.
    CFavoriteManager m_store;
    // Paths that "need a mount", and the mounts asked for, answered by hand.
    QStringList m_remote;
    // One callback per mount request, in the order asked; calling it gives the answer, true for
    // mounted and false for failed.
    QList<std::function<void(bool)>> m_pendingMounts;

    QString Path(const QString &name) const { return m_dirs.FilePath(name); }
    // The null check sits in the loop condition, so without a group tab the result is an empty
    // list instead of a crash.
    QStringList Labels(CViewTabFrame *group) const
    {
        QStringList labels;
        for (int i = 0; group && i < group->Strip()->GetTabsNum(); ++i)
            labels.append(group->Strip()->GetTabLabel(i));
        return labels;
    }
    QStringList ActiveLabels() const { return Labels(m_tabs->ActiveGroup()); }
    QString ActiveTab() const
    {
        CViewTabCtrl *strip = m_tabs->ActiveStrip();
        return strip ? strip->GetTabLabel(strip->GetActiveTab()) : QString();
    }
};

void TestFavoriteOpen::init()
{
    // A failed check here makes Qt Test skip the test function, so no test runs without its
    // folders.
    QVERIFY(m_dirs.IsValid());
    m_messages = std::make_unique<CMessageRecorder>();
    m_factory = std::make_unique<CFakeViewFactory>();
    m_tabs = std::make_unique<CFrameTabs>(m_factory.get(), nullptr);
    m_remote.clear();
    m_pendingMounts.clear();
    CFavoriteOpener::Locations locations;
    locations.parse = [](const QString &path) { return CShellNamespace::PathToItem(path); };
    // Compares parsing names, so a test has to put the very path in m_remote that Path() returns
    // for the record.
    locations.needsMount = [this](const CItemIdList &item) {
        return m_remote.contains(CShellNamespace::ParsingName(item));
    };
    // Keeps the callback without calling it, which leaves the moment and the kind of answer to the
    // test.
    locations.mount = [this](const CItemIdList &, std::function<void(bool)> done) {
        m_pendingMounts.append(std::move(done));
    };
    m_opener = std::make_unique<CFavoriteOpener>(m_tabs.get(), nullptr, locations);
    m_store.RemoveAll();
    m_store.SetOpener(m_opener.get());
}

void TestFavoriteOpen::cleanup()
{
    // The hook is static and would otherwise decide the keys for the tests that follow.
    CKeyState::SetHook({});
    // The store was given a bare pointer, so it has to drop the opener before m_opener.reset()
    // destroys it.
    m_store.SetOpener(nullptr);
    m_store.RemoveAll();
    m_opener.reset();
    m_tabs.reset();
    // Objects handed to deleteLater() while the tabs were closed are destroyed here, while the
    // factory and the message recorder still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_factory.reset();
    m_messages.reset();
}

void TestFavoriteOpen::folderByMouse_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("keys");
    QTest::addColumn<int>("groups");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QString>("active");
    QTest::addColumn<int>("chooser");
    // Force: a plain click opens an active tab in the active group tab.
    QTest::newRow("plain") << Qt::KeyboardModifiers() << 1 << QStringList{"a", "Fav"} << "Fav" << 0;
    QTest::newRow("ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier) << 1
                          << QStringList{"a", "Fav"} << "Fav" << 0;
    // A second group tab is made and becomes the active one. "tabs" lists the active group tab's
    // labels, so "a", which stays in the first, is not among them.
    QTest::newRow("shift") << Qt::KeyboardModifiers(Qt::ShiftModifier) << 2 << QStringList{"Fav"}
                           << "Fav" << 0;
    QTest::newRow("ctrl+shift: background")
        << (Qt::ControlModifier | Qt::ShiftModifier) << 1 << QStringList{"a", "Fav"} << "a" << 0;
    // With the chooser dismissed the folder is not opened: still one group tab holding "a", and
    // the chooser counted once.
    QTest::newRow("alt asks for the plug-in (dismissed)")
        << Qt::KeyboardModifiers(Qt::AltModifier) << 1 << QStringList{"a"} << "a" << 1;
}

void TestFavoriteOpen::folderByMouse()
{
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(int, groups);
    QFETCH(QStringList, tabs);
    QFETCH(QString, active);
    QFETCH(int, chooser);
    // Starts with one group tab holding "a", so a new tab and a new group tab can be told apart.
    QCOMPARE(m_tabs->OpenFolder(m_dirs.Item("a"), "a", true, true), 1);
    CKeyState::SetHook([keys] { return keys; });
    // The second argument says the opening came from the mouse; that is what makes the keys from
    // the hook count.
    m_store.AddEntry(1, "Fav", Path("b"), false)->Open(1, true);
    QCOMPARE(m_tabs->Groups().size(), groups);
    QCOMPARE(ActiveLabels(), tabs);
    QCOMPARE(ActiveTab(), active);
    QCOMPARE(m_factory->ChooserShown(), chooser);
    QVERIFY(m_messages->Texts().isEmpty());
}

void TestFavoriteOpen::folderByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("active");
    QTest::newRow("0: not activated") << 0 << "a";
    QTest::newRow("1: activated") << 1 << "Fav";
}

void TestFavoriteOpen::folderByMode()
{
    QFETCH(int, mode);
    QFETCH(QString, active);
    QCOMPARE(m_tabs->OpenFolder(m_dirs.Item("a"), "a", true, true), 1);
    // The keys held do not matter when not opened by mouse.
    CKeyState::SetHook([] { return Qt::ShiftModifier; });
    m_store.AddEntry(1, "Fav", Path("b"), false)->Open(mode, false);
    QCOMPARE(m_tabs->Groups().size(), 1);
    // The inner parentheses are needed: the preprocessor would take the comma inside the braces as
    // the end of a macro argument.
    QCOMPARE(ActiveLabels(), (QStringList{"a", "Fav"}));
    QCOMPARE(ActiveTab(), active);
}

void TestFavoriteOpen::folderWithoutAGroupTabMakesOne()
{
    // No name: the tab shows the folder's name.
    m_store.AddEntry(1, QString(), Path("c"), false)->Open(0, false);
    QCOMPARE(m_tabs->Groups().size(), 1);
    QCOMPARE(ActiveLabels(), QStringList{"c"});
    // The new group tab is labelled after the folder as well, not just the tab inside it.
    QCOMPARE(m_tabs->Area()->Label(m_tabs->ActiveGroup()), QString("c"));
}

void TestFavoriteOpen::missingPathIsReportedOnce_data()
{
    QTest::addColumn<QString>("path");
    // The data function runs before init(), so of the fixture it may use m_dirs but not the
    // objects init() creates.
    QTest::newRow("missing") << m_dirs.FilePath("gone");
    QTest::newRow("a file") << m_dirs.FilePath("f.txt");
    QTest::newRow("relative") << "a/b";
    QTest::newRow("empty") << "";
}

void TestFavoriteOpen::missingPathIsReportedOnce()
{
    QFETCH(QString, path);
    CFavoriteData *record = m_store.AddEntry(1, "X", path, false);
    record->Open(1, true);
    QCOMPARE(m_messages->Texts(), QStringList{CFavoriteOpener::NotOpenedText(path)});
    QVERIFY(m_tabs->Groups().isEmpty());
    // A favourite that cannot be opened stays in the store.
    QCOMPARE(m_store.Count(), 1);
}

void TestFavoriteOpen::groupOpensIntoANewGroupTab()
{
    QCOMPARE(m_tabs->OpenFolder(m_dirs.Item("a"), "a", true, true), 1);
    CFavoriteData *group = m_store.AddEntry(0, "G", QString(), false);
    group->AddChild("one", Path("b"), false);
    // Stands between two good folders to show that a child that cannot be opened is reported and
    // skipped, and that the rest still opens.
    group->AddChild("lost", Path("gone"), false);
    group->AddChild("two", Path("c"), false);
    group->Open(1, true);
    QCOMPARE(m_tabs->Groups().size(), 2);
    CViewTabFrame *opened = m_tabs->ActiveGroup();
    QCOMPARE(m_tabs->Area()->Label(opened), QString("G"));
    QCOMPARE(opened->Name(), QString("G"));
    QCOMPARE(Labels(opened), (QStringList{"one", "two"}));
    // Mode 1 activates the first folder of the group, not the last one opened.
    QCOMPARE(ActiveTab(), QString("one"));
    QCOMPARE(m_messages->Texts(), QStringList{CFavoriteOpener::NotOpenedText(Path("gone"))});
    // A frame left with updates switched off would not repaint, so they must be on again once the
    // group is open.
    QVERIFY(opened->updatesEnabled());
}

void TestFavoriteOpen::groupWithNothingToOpenLeavesNoGroupTab()
{
    CFavoriteData *group = m_store.AddEntry(0, "G", QString(), false);
    group->AddChild("lost", Path("gone"), false);
    group->Open(1, false);
    // Looks at the area's pages too, so that an empty page left behind would be noticed.
    QCOMPARE(m_tabs->Area()->Pages().size(), 0);
    QCOMPARE(m_messages->Texts().size(), 1);
}

void TestFavoriteOpen::remoteFolderOpensAfterItsMount()
{
    m_remote = {Path("b"), Path("c")};
    m_store.AddEntry(1, "B", Path("b"), false)->Open(1, false);
    m_store.AddEntry(1, "C", Path("c"), false)->Open(1, false);
    QVERIFY(m_tabs->Groups().isEmpty());
    // The second request does not wait for the first to be answered; separate favourites are
    // mounted independently.
    QCOMPARE(m_pendingMounts.size(), 2);
    m_pendingMounts[0](true);
    m_pendingMounts[1](false);
    // Answers go on from the main loop; a failed mount opens nothing, silently.
    QVERIFY(m_tabs->Groups().isEmpty());
    QTRY_COMPARE(ActiveLabels(), QStringList{"B"});
    // Gives the failed mount one more round of the event loop, in which a wrongly opened "C" would
    // show up.
    QCoreApplication::processEvents();
    QCOMPARE(ActiveLabels(), QStringList{"B"});
    QVERIFY(m_messages->Texts().isEmpty());
}

void TestFavoriteOpen::groupWaitsForAMountInOrder()
{
    m_remote = {Path("b")};
    CFavoriteData *group = m_store.AddEntry(0, "G", QString(), false);
    group->AddChild("one", Path("a"), false);
    group->AddChild("two", Path("b"), false);
    group->AddChild("three", Path("c"), false);
    group->Open(0, false);
    // "one" is local and opens at once. "two" needs a mount, and "three", though local, is held
    // back behind it to keep the group's order.
    QCOMPARE(ActiveLabels(), QStringList{"one"});
    // The record may go while the mount is awaited.
    m_store.RemoveAll();
    QCOMPARE(m_pendingMounts.size(), 1);
    m_pendingMounts[0](true);
    // The records are gone by now, so the names and paths of the remaining folders must come from
    // what the opener was handed at the start.
    QTRY_COMPARE(ActiveLabels(), (QStringList{"one", "two", "three"}));
}

void TestFavoriteOpen::openDefaultFavoritesOpensTheMarkedOnesInactive()
{
    QCOMPARE(m_tabs->OpenFolder(m_dirs.Item("a"), "a", true, true), 1);
    m_store.AddEntry(1, "B", Path("b"), false)->SetDefaultFlag(1);
    // Has no default flag, so "C" must not turn up in either group tab below.
    m_store.AddEntry(1, "C", Path("c"), false);
    CFavoriteData *group = m_store.AddEntry(0, "G", QString(), false);
    group->AddChild("g", Path("c"), false);
    group->SetDefaultFlag(1);
    QVERIFY(m_store.OpenDefaultFavorites());
    const QList<CViewTabFrame *> groups = m_tabs->Groups();
    QCOMPARE(groups.size(), 2);
    QCOMPARE(Labels(groups[0]), (QStringList{"a", "B"}));
    // Default favourites open like mode 0: "B" is added beside "a", which stays active.
    QCOMPARE(groups[0]->Strip()->GetTabLabel(groups[0]->Strip()->GetActiveTab()), QString("a"));
    QCOMPARE(Labels(groups[1]), QStringList{"g"});
    m_store.RemoveAll();
    // With nothing marked to open, the call answers false.
    QVERIFY(!m_store.OpenDefaultFavorites());
}

QTEST_MAIN(TestFavoriteOpen)
#include "tst_favoriteopen.moc"
