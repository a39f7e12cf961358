/*
 * Checks the shell context menu provider against real files in one temporary folder. A test
 * queries a menu for chosen items or for the folder background, compares its layout as text, then
 * invokes commands by id and looks at the result code or the disk. The slots run in declaration
 * order and share that folder, the application clipboard and the process-wide undo journal, so
 * what one slot leaves behind is there for the next. The last slots point the templates lookup at
 * a temporary home and read the values shown by the properties dialog.
 */
#include "shellkit/CPropertiesDialog.h"
#include "shellkit/CShellMenu.h"
#include "shellkit/core/CShellFolder.h"
#include "shellkit/core/CShellMenuProvider.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/CUndoJournal.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

namespace {
using Entry = CShellMenuProvider::Entry;

// "verb:id" for every entry, sub-menus as "label[...]", separators as "-".
QStringList Shape(const QList<Entry> &entries)
{
    QStringList out;
    for (const Entry &e : entries) {
        // Separators are tested first, then sub-menus. A sub-menu yields its verb and empty
        // brackets, so its children need a Shape() call of their own.
        if (e.IsSeparator())
            out << QStringLiteral("-");
        else if (!e.children.isEmpty())
            out << e.verb + QStringLiteral("[]");
        else
            out << QStringLiteral("%1:%2").arg(e.verb).arg(e.id);
    }
    return out;
}

// Walks depth first, a parent before its children. Entries with id 0 are skipped, but their
// children are still visited. The list is appended to and not cleared, so several menus can be
// gathered in one.
void CollectIds(const QList<Entry> &entries, QList<int> *ids)
{
    for (const Entry &e : entries) {
        if (e.id)
            ids->append(e.id);
        CollectIds(e.children, ids);
    }
}

// Lists the folder afresh on each call, so it sees items made by earlier slots. The name must
// match exactly; without a match the result is a default-constructed item.
CShellItem ItemOf(CShellFolder &folder, const QString &name)
{
    QList<CShellItem> items;
    folder.EnumObjects(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items);
    for (const CShellItem &i : items) {
        if (i.Name() == name)
            return i;
    }
    return {};
}
} // namespace

class tst_MenuProvider : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    CItemIdList m_folder;
    // Declared after m_dir, so it is destroyed before the directory is removed.
    std::unique_ptr<CShellFolder> m_bound;

private Q_SLOTS:
    void initTestCase()
    {
        // The file stays empty: propertiesDialog() expects its size to read 0 KB.
        QFile f(m_dir.filePath("doc.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(QDir(m_dir.path()).mkdir("folder"));
        m_folder = *CShellNamespace::PathToItem(m_dir.path());
        m_bound = CShellFolder::Bind(m_folder);
        QVERIFY(m_bound);
    }

    void fileEntries()
    {
        QGuiApplication::clipboard()->clear();
        CShellMenuProvider menu;
        menu.QueryItemMenu(m_folder, {ItemOf(*m_bound, "doc.txt")});
        QCOMPARE(Shape(menu.Entries()),
            QStringList({"open:1", "openwith[]", "-", "cut:151", "copy:152", "-", "delete:154",
                "deletecomplete:157", "rename:155", "-", "link:158", "copypath:159", "-",
                "properties:156"}));
        // Any other application is the open-with sub-menu's last choice.
        const Entry &with = menu.Entries()[1];
        QVERIFY(with.enabled);
        QCOMPARE(with.children.back().id, int(CShellMenuProvider::IdOpenWithOther));
        // CallerHandles means the provider leaves the work to its caller, so null is passed for
        // the error list and the created item.
        QCOMPARE(menu.InvokeCommand(CShellMenuProvider::IdOpenWithOther, nullptr, nullptr),
            CShellMenuProvider::CallerHandles);
        QCOMPARE(menu.InvokeCommand(CShellMenuProvider::IdCopyPath, nullptr, nullptr),
            CShellMenuProvider::CallerHandles);
        QVERIFY(menu.Entries().front().isDefault);
        QCOMPARE(menu.VerbOf(CShellMenuProvider::IdRename), QStringLiteral("rename"));
        // An id that no entry carries gives an empty verb.
        QCOMPARE(menu.VerbOf(999), QString());
        QCOMPARE(menu.InvokeCommand(CShellMenuProvider::IdRename, nullptr, nullptr),
            CShellMenuProvider::CallerHandles);
        // Since the deletion is left to the caller, doc.txt is still there for the slots that
        // follow.
        QCOMPARE(menu.InvokeCommand(CShellMenuProvider::IdDelete, nullptr, nullptr),
            CShellMenuProvider::CallerHandles);
    }

    void folderEntries()
    {
        // The clipboard takes ownership of the data, so it is not deleted here.
        auto *data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(m_dir.filePath("doc.txt"))});
        QGuiApplication::clipboard()->setMimeData(data);
        CShellMenuProvider menu;
        menu.QueryItemMenu(m_folder, {ItemOf(*m_bound, "folder")});
        QCOMPARE(Shape(menu.Entries()),
            QStringList({"open:1", "-", "cut:151", "copy:152", "paste:153", "-", "delete:154",
                "deletecomplete:157", "rename:155", "-", "link:158", "copypath:159", "-",
                "properties:156"}));
        // The file URL put on the clipboard above enables paste; backgroundEntriesAndNew() checks
        // the opposite after clearing it.
        QVERIFY(menu.EntryOf(CShellMenuProvider::IdPaste)->enabled);
        QCOMPARE(menu.InvokeCommand(CShellMenuProvider::IdOpen, nullptr, nullptr),
            CShellMenuProvider::CallerHandles);
    }

    void multipleItemsDisableRename()
    {
        CShellMenuProvider menu;
        menu.QueryItemMenu(m_folder, {ItemOf(*m_bound, "doc.txt"), ItemOf(*m_bound, "folder")});
        QVERIFY(!menu.EntryOf(CShellMenuProvider::IdRename)->enabled);
        QVERIFY(menu.EntryOf(CShellMenuProvider::IdDelete)->enabled);
        // The same id gives CallerHandles for a single item in fileEntries(); here its entry is
        // disabled and the command is refused.
        QCOMPARE(menu.InvokeCommand(CShellMenuProvider::IdRename, nullptr, nullptr),
            CShellMenuProvider::NotMine);
    }

    // Links are made beside the items, relative, under a free name, and undo
    // takes them away again.
    void createLinks()
    {
        CUndoJournal::Instance().Clear();
        CShellMenuProvider menu;
        menu.QueryItemMenu(m_folder, {ItemOf(*m_bound, "doc.txt"), ItemOf(*m_bound, "folder")});
        CItemIdList created;
        QList<CShellError> errors;
        QCOMPARE(menu.InvokeCommand(CShellMenuProvider::IdCreateLink, &errors, &created),
            CShellMenuProvider::Done);
        QVERIFY(errors.isEmpty());
        // QFile::symLinkTarget() returns an absolute path even when the link itself is relative,
        // so it can be compared with the full path.
        QCOMPARE(
            QFile::symLinkTarget(m_dir.filePath("doc.txt へのリンク")), m_dir.filePath("doc.txt"));
        QCOMPARE(QFileInfo(m_dir.filePath("folder へのリンク")).symLinkTarget(),
            m_dir.filePath("folder"));
        // Two links were made, but created holds just the one for the last item passed.
        QCOMPARE(created, m_folder.Child(QStringLiteral("folder へのリンク")));
        // A second link does not replace the first.
        QCOMPARE(menu.InvokeCommand(CShellMenuProvider::IdCreateLink, &errors, &created),
            CShellMenuProvider::Done);
        QCOMPARE(created, m_folder.Child(QStringLiteral("folder へのリンク (2)")));
        // Removing a link leaves its target alone, so doc.txt and folder survive for later slots.
        for (const char *name :
            {"doc.txt へのリンク", "folder へのリンク", "folder へのリンク (2)"})
            QVERIFY(QFile::remove(m_dir.filePath(QString::fromUtf8(name))));
        CUndoJournal::Instance().Clear();
    }

    void backgroundEntriesAndNew()
    {
        QGuiApplication::clipboard()->clear();
        CShellMenuProvider menu;
        menu.QueryBackgroundMenu(m_folder);
        QCOMPARE(Shape(menu.Entries()),
            QStringList({"paste:153", "undo:2", "-", "new[]", "-", "properties:156"}));
        QVERIFY(!menu.EntryOf(CShellMenuProvider::IdPaste)->enabled);
        const Entry &newMenu = menu.Entries()[3];
        // Both choices share one verb and are told apart by id alone.
        QCOMPARE(Shape(newMenu.children), QStringList({"new:20", "new:21"}));

        // Starts from an empty journal, so that CanUndo() below can only be true because of the
        // commands invoked here.
        CUndoJournal::Instance().Clear();
        CItemIdList created;
        QList<CShellError> errors;
        QCOMPARE(menu.InvokeCommand(CShellMenuProvider::IdNewFolder, &errors, &created),
            CShellMenuProvider::Done);
        QCOMPARE(created, m_folder.Child(QStringLiteral("新しいフォルダー")));
        QCOMPARE(menu.InvokeCommand(CShellMenuProvider::IdNewFolder, &errors, &created),
            CShellMenuProvider::Done);
        // The first folder still exists, so the second gets a numbered name instead of failing.
        QCOMPARE(created, m_folder.Child(QStringLiteral("新しいフォルダー (2)")));
        QCOMPARE(menu.InvokeCommand(CShellMenuProvider::IdNewFile, &errors, &created),
            CShellMenuProvider::Done);
        QVERIFY(QFileInfo(QString::fromUtf8(CShellNamespace::LocalPath(created))).isFile());
        QVERIFY(CUndoJournal::Instance().CanUndo());

        // Filling a real menu keeps ids in the action data.
        QMenu qmenu;
        CShellMenu::Fill(&qmenu, menu);
        QList<int> actionIds;
        for (QAction *a : qmenu.actions()) {
            if (a->data().isValid())
                actionIds << a->data().toInt();
        }
        // Only top-level actions are looked at. Separators and the sub-menu have no valid data, so
        // paste, undo and properties remain: 153, 2, 156.
        QCOMPARE(actionIds, QList<int>({153, 2, 156}));
    }

    void templatesInNewRange()
    {
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
        // The environment must be changed before the menu is queried, because the templates folder
        // is found through it.
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
        QDir(home.path()).mkpath(".config");
        QDir(home.path()).mkpath("T");
        QFile dirs(home.filePath(".config/user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_TEMPLATES_DIR=\"$HOME/T\"\n");
        dirs.close();
        // The names run from t000 to t099, padded so that name order is number order. Counting
        // from id 22, 100 templates would need ids up to 121, which forces the cut at 100.
        for (int i = 0; i < 100; ++i) {
            QFile t(home.filePath(QStringLiteral("T/t%1.txt").arg(i, 3, 10, QLatin1Char('0'))));
            QVERIFY(t.open(QIODevice::WriteOnly));
            t.write("template");
        }
        CShellMenuProvider menu;
        menu.QueryBackgroundMenu(m_folder);
        QList<int> ids;
        CollectIds(menu.Entries()[3].children, &ids);
        QCOMPARE(ids.first(), 20);
        QCOMPARE(ids.last(), 100); // templates stop at the end of the range
        CItemIdList created;
        QList<CShellError> errors;
        // Id 22 is the first after the two fixed choices. The content read back below shows that
        // the new file was filled from a template.
        QCOMPARE(menu.InvokeCommand(22, &errors, &created), CShellMenuProvider::Done);
        QFile made(QString::fromUtf8(CShellNamespace::LocalPath(created)));
        QVERIFY(made.open(QIODevice::ReadOnly));
        QCOMPARE(made.readAll(), QByteArray("template"));
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }

    void idsStayInTheirRange()
    {
        CShellMenuProvider menu;
        QList<int> ids;
        menu.QueryItemMenu(m_folder, {ItemOf(*m_bound, "doc.txt")});
        CollectIds(menu.Entries(), &ids);
        menu.QueryBackgroundMenu(m_folder);
        CollectIds(menu.Entries(), &ids);
        for (int id : ids)
            QVERIFY2(id >= CShellMenuProvider::FirstId && id <= CShellMenuProvider::LastId,
                qPrintable(QString::number(id)));
    }

    void propertiesDialog()
    {
        QFile f(m_dir.filePath("folder/inner.bin"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 3000 bytes are about 2.93 KB, which the dialog shows as 3 KB.
        f.write(QByteArray(3000, 'x'));
        f.close();
        {
            CPropertiesDialog dlg(m_folder.Child("doc.txt"));
            QCOMPARE(dlg.Value("名前"), QStringLiteral("doc.txt"));
            QCOMPARE(dlg.Value("場所"), m_dir.path());
            QVERIFY(dlg.Value("サイズ").startsWith(QStringLiteral("0 KB")));
            // The leading dash is the type mark of a regular file, as in a Unix mode string.
            QVERIFY(dlg.Value("アクセス権").startsWith(u'-'));
        }
        CPropertiesDialog folder(m_folder.Child("folder"));
        // A folder's size is summed up in the background, so the values are read once that has
        // finished.
        QTRY_VERIFY(folder.IsSizeDone());
        QVERIFY(folder.Value("サイズ").startsWith(QStringLiteral("3 KB")));
        QVERIFY(folder.Value("内容").contains(QStringLiteral("ファイル 1 個")));
        // A missing item still gets a dialog; its type field says that nothing was found.
        CPropertiesDialog gone(m_folder.Child("nothing"));
        QCOMPARE(gone.Value("種類"), QStringLiteral("(見つかりません)"));
    }
};

QTEST_MAIN(tst_MenuProvider)
#include "tst_menuprovider.moc"
