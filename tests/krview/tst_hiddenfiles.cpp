// Switching hidden files on or off reaches every open file list and folder
// tree at once (the program's own setting: no desktop schema here).
#include "krview/list/CShellListCtrl.h"
#include "krview/list/CShellListModel.h"
#include "shellkit/CShellTreeCtrl.h"
#include "shellkit/CShellTreeModel.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/CShellSettings.h"
#include "support/CListRows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Names of the root's direct children, in the model's order. It is empty until the tree has read
// its folder, so callers poll it.
QStringList TreeChildren(const CShellTreeCtrl &tree)
{
    const CShellTreeModel &model = *tree.TreeModel();
    QStringList names;
    for (quint64 child : model.ChildrenOf(model.RootId()))
        names.append(model.data(model.IndexOf(child)).toString());
    return names;
}

// Names in row order, which shows the sorting. CListRows::Names() gives ".cache", ".profile",
// "music" where this gives ".cache", "music", ".profile".
QStringList DisplayOrder(const CShellListCtrl &list)
{
    QStringList names;
    for (int row = 0; row < list.Model()->RowCount(); ++row)
        names.append(list.Model()->At(row)->item.Name());
    return names;
}
} // namespace

class TestHiddenFiles : public QObject
{
    Q_OBJECT
    QTemporaryDir m_noData;
    // Holds a hidden folder, a plain folder and a hidden file. With hidden files on, the list
    // shows three names and the tree two, since the tree leaves out files.
    QTemporaryDir m_dir;

private Q_SLOTS:
    // The environment must be set before the settings are first used. The empty data folder keeps
    // installed schemas from being found, and the memory backend keeps writes away from the user's
    // own settings.
    void initTestCase()
    {
        qputenv("XDG_DATA_DIRS", m_noData.path().toLocal8Bit());
        qunsetenv("GSETTINGS_SCHEMA_DIR");
        qputenv("GSETTINGS_BACKEND", "memory");
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral(".cache")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("music")));
        QFile file(m_dir.filePath(QStringLiteral(".profile")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
    }
    // The setting is shared by the whole process, so it is reset even after a failed test.
    void cleanup() { CShellSettings::SetShowAllObjects(false); }

    void openListsAndTreesReadAgain()
    {
        CShellSettings::SetShowAllObjects(false);
        CShellListCtrl list;
        QVERIFY(list.NavigateTo(CShellNamespace::LocalItem(QFile::encodeName(m_dir.path()))));
        CShellTreeCtrl tree;
        tree.InitializeTree(m_dir.path());
        // The tree fills in the background and is waited for; the list is already filled when
        // NavigateTo() returns.
        QTRY_COMPARE(TreeChildren(tree), QStringList({"music"}));
        QCOMPARE(CListRows::Names(list), QStringList({"music"}));

        CShellSettings::SetShowAllObjects(true);
        QTRY_COMPARE(CListRows::Names(list), QStringList({".cache", ".profile", "music"}));
        // Shown rows take their sorted places, the hidden folder among the folders.
        QCOMPARE(DisplayOrder(list), QStringList({".cache", "music", ".profile"}));
        QTRY_COMPARE(TreeChildren(tree), QStringList({".cache", "music"}));

        CShellSettings::SetShowAllObjects(false);
        QTRY_COMPARE(CListRows::Names(list), QStringList({"music"}));
        QTRY_COMPARE(TreeChildren(tree), QStringList({"music"}));
    }

    // A tree given its own value through SetShowHidden() no longer follows the shared setting,
    // even though both were false at the start.
    void treeWithItsOwnChoiceStays()
    {
        CShellTreeCtrl tree;
        tree.SetShowHidden(false);
        tree.InitializeTree(m_dir.path());
        QTRY_COMPARE(TreeChildren(tree), QStringList({"music"}));
        // Attached after the first fill, so that fill is not counted and a count of zero means no
        // later reading.
        QSignalSpy merged(&tree, &CShellTreeCtrl::ChildrenMerged);
        CShellSettings::SetShowAllObjects(true);
        // A list made now sees the new value; the tree was not asked to list.
        CShellListCtrl list;
        QVERIFY(list.NavigateTo(CShellNamespace::LocalItem(QFile::encodeName(m_dir.path()))));
        // Three rows show that the setting did change, so the tree's silence is its own choice.
        QTRY_COMPARE(CListRows::Names(list).size(), 3);
        QCOMPARE(merged.count(), 0);
        QCOMPARE(TreeChildren(tree), QStringList({"music"}));
    }
};

QTEST_MAIN(TestHiddenFiles)
#include "tst_hiddenfiles.moc"
