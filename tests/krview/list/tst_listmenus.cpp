/*
 * Exercises a file list's context menus, header menu, menu ids and drop target against real
 * temporary folders. Each test builds its own list, mostly brought up by Show, then sends it
 * mouse, key or drag events or calls it directly. Static hooks stand between the events and the
 * checks: one turns a popup menu into text and answers with a chosen entry, others replace the
 * drop action and the drop menu. The two temporary folders are shared by the whole run, so a test
 * that changes files puts them back before it ends.
 */
#include "support/CListChangeLog.h"
#include "support/CListRows.h"
#include "support/CMessageRecorder.h"
#include "support/CWorkerPasses.h"

#include "krview/list/CListClock.h"
#include "krview/list/CListContextMenu.h"
#include "krview/list/CListMenuTable.h"
#include "krview/list/CShellListCtrl.h"
#include "krview/list/CShellListDropTarget.h"
#include "krview/list/CShellListModel.h"
#include "krview/list/CShellListWorkers.h"
#include "platform/CPopupMenu.h"
#include "shellkit/CMenuCommand.h"
#include "shellkit/CShellTreeDropTarget.h"
#include "shellkit/core/CDataObject.h"
#include "shellkit/core/CFileOperationEngine.h"
#include "shellkit/core/CShellClipboard.h"
#include "shellkit/core/CShellMenuProvider.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/ShellDefs.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>

namespace {

// The path goes in as bytes in the file system's own encoding, which QFile::encodeName yields, so
// names outside ASCII work too.
CItemIdList Item(const QString &path)
{
    return CShellNamespace::LocalItem(QFile::encodeName(path));
}

// Records the commands the menus run instead of running them.
class CCommandList : public CShellListCtrl
{
public:
    QStringList m_commands;
    // Returning true tells the caller the command was handled, so a menu entry such as delete is
    // only noted down and the test files stay in place.
    bool ExecuteCommand(const QString &name) override
    {
        m_commands.append(name);
        return true;
    }
};

// "label:id" per entry, "+" before checked and "!" before disabled ones,
// "label[...]" for sub-menus, "-" for separators.
QStringList Shape(const QMenu &menu)
{
    QStringList out;
    for (const QAction *a : menu.actions()) {
        if (a->isSeparator()) {
            out << QStringLiteral("-");
            continue;
        }
        // Both marks can apply, always in the order "+!", so a checked and disabled entry 249
        // reads "+!詳細:249". An entry that carries no data prints id 0.
        QString text = (a->isChecked() ? QStringLiteral("+") : QString())
            + (a->isEnabled() ? QString() : QStringLiteral("!")) + a->text();
        if (a->menu())
            text += QLatin1Char('[') + Shape(*a->menu()).join(QLatin1Char(' ')) + QLatin1Char(']');
        else
            text += QLatin1Char(':') + QString::number(a->data().toInt());
        out << text;
    }
    return out;
}

// Depth-first search for the entry with this id, nullptr if there is none. A sub-menu's own entry
// is never returned, only what lies inside it, and the first match in menu order wins.
QAction *FindId(const QMenu &menu, int id)
{
    for (QAction *a : menu.actions()) {
        if (a->menu()) {
            if (QAction *inner = FindId(*a->menu(), id))
                return inner;
        } else if (!a->isSeparator() && a->data().toInt() == id) {
            return a;
        }
    }
    return nullptr;
}

// Replaces the selection with these rows and then moves the current index with NoUpdate, so the
// current row need not be selected. itemOrder relies on this for a list with a current row and an
// empty selection.
void Select(CShellListCtrl &list, const QList<int> &rows, int current)
{
    QItemSelectionModel *selection = list.ActiveView()->selectionModel();
    selection->clearSelection();
    for (int row : rows)
        selection->select(
            list.Model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->setCurrentIndex(list.Model()->index(current, 0), QItemSelectionModel::NoUpdate);
}

// The next menu shown picks the entry with that id (0: none) and is kept
// as text.
class CMenuPick
{
public:
    explicit CMenuPick(int id)
    {
        // The text is taken before the entry is chosen, so it shows the menu as it was before any
        // command ran. The hook holds this object's address and must not outlive it, which is why
        // the destructor clears it. Id 0 is answered before FindId, where it would match entries
        // without data.
        CPopupMenu::SetHook([this, id](QMenu &menu) -> QAction * {
            m_shapes << Shape(menu);
            return id ? FindId(menu, id) : nullptr;
        });
    }
    ~CMenuPick() { CPopupMenu::SetHook({}); }
    // One entry per menu shown, in order. Tests check for a size of 1 to prove that the event
    // opened exactly one menu.
    QList<QStringList> m_shapes;
};

// The position is in the widget's own coordinates, so callers pass a viewport together with points
// measured in it, such as the centre of a LabelRect.
void RightClick(QWidget *widget, const QPoint &pos)
{
    QTest::mousePress(widget, Qt::RightButton, {}, pos);
    QTest::mouseRelease(widget, Qt::RightButton, {}, pos);
}

// Runs the event loop until the engine has no unfinished operation or the macro's timeout passes,
// then delivers the events still posted, so that results queued for this thread have arrived
// before the caller goes on.
void WaitForEngine()
{
    QTRY_COMPARE(CFileOperationEngine::Instance().Unfinished(), 0);
    QCoreApplication::sendPostedEvents();
}

} // namespace

// QtTest runs the slots in the order they are declared, on one object, once per data row where a
// _data slot exists. The folders' contents therefore carry over from test to test:
// headerMenuRequeuesPendingTexts expects exactly four rows, so leftovers from an earlier test
// would break it.
class tst_ListMenus : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Holds the source for pastes and drops that come from outside the shown folder.
    QTemporaryDir m_other;

    // Rows: f1, f2, a.txt, b.txt (f1 holds "inner").
    bool Show(CShellListCtrl &list, const QString &folder = QString())
    {
        // The tests take the viewport point (600, 380) as empty space, which depends on this size
        // and on the small number of rows.
        list.resize(700, 400);
        if (!list.NavigateTo(Item(folder.isEmpty() ? m_dir.path() : folder)))
            return false;
        // Gives a known row order and a known sort state: the background menu test expects the
        // name entry, 300, to be the checked one.
        list.SortByColumn(0, true);
        list.show();
        return QTest::qWaitForWindowExposed(&list);
    }

private Q_SLOTS:
    // QtTest calls this once before the other slots. mkpath makes f1 along with inner, and opening
    // a file for writing is enough to create it empty.
    void initTestCase()
    {
        QVERIFY(QDir(m_dir.path()).mkpath("f1/inner"));
        QVERIFY(QDir(m_dir.path()).mkdir("f2"));
        for (const char *name : {"a.txt", "b.txt"}) {
            QFile f(m_dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QFile outside(m_other.filePath("outside.txt"));
        QVERIFY(outside.open(QIODevice::WriteOnly));
    }

    // The last two columns are the texts Shape gives for the first two sub-menus. The active
    // layout or icon size is both checked and disabled. In the first two rows the size is 64, yet
    // "サムネイル 64:228" carries no mark, because the icon mode is not the thumbnail one.
    void backgroundMenu_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("icons");

        const QString sizes = QStringLiteral(
            "サムネイル 16:225 サムネイル 32:226 サムネイル 48:227 サムネイル 64:228 "
            "サムネイル 96:229 サムネイル 128:230 サムネイル 256:231 サムネイル 512:232");
        QTest::newRow("details, small icons")
            << int(CShellListCtrl::LayoutDetails) << int(CShellListCtrl::IconSmall) << 64
            << "表示[+!詳細:249 一覧:248 アイコン:247 並べて表示:246]"
            << "アイコン[+!小さいアイコン:221 大きいアイコン:222 特大アイコン:223 サムネイル["
                + sizes + "]]";
        QTest::newRow("list, large icons")
            << int(CShellListCtrl::LayoutList) << int(CShellListCtrl::IconLarge) << 64
            << "表示[詳細:249 +!一覧:248 アイコン:247 並べて表示:246]"
            << "アイコン[小さいアイコン:221 +!大きいアイコン:222 特大アイコン:223 サムネイル["
                + sizes + "]]";
        // The thumbnail sub-menu is checked but stays open to reach the other
        // sizes, 512 among them.
        QString at512 = sizes;
        // The search text includes the id, so exactly one entry of the copied string gets the
        // mark; 512 belongs to id 232.
        at512.replace("サムネイル 512:232", "+!サムネイル 512:232");
        QTest::newRow("tiles, thumbnails 512")
            << int(CShellListCtrl::LayoutTile) << int(CShellListCtrl::IconThumbnail) << 512
            << "表示[詳細:249 一覧:248 アイコン:247 +!並べて表示:246]"
            << "アイコン[小さいアイコン:221 大きいアイコン:222 特大アイコン:223 +サムネイル["
                + at512 + "]]";
        QString at64 = sizes;
        at64.replace("サムネイル 64:228", "+!サムネイル 64:228");
        QTest::newRow("icons, thumbnails 64")
            << int(CShellListCtrl::LayoutIcon) << int(CShellListCtrl::IconThumbnail) << 64
            << "表示[詳細:249 一覧:248 +!アイコン:247 並べて表示:246]"
            << "アイコン[小さいアイコン:221 大きいアイコン:222 特大アイコン:223 +サムネイル[" + at64
                + "]]";
    }

    void backgroundMenu()
    {
        QFETCH(int, layout);
        QFETCH(int, mode);
        QFETCH(int, size);
        QFETCH(QString, view);
        QFETCH(QString, icons);

        CShellListCtrl list;
        QVERIFY(Show(list));
        list.SetLayout(layout);
        list.SetThumbnailSize(size);
        list.SetIconMode(mode);
        // With nothing selected the key command opens the background menu and not the one for
        // items.
        list.ActiveView()->selectionModel()->clearSelection();
        CMenuPick pick(0);
        // A key asks for the menu like the right button does.
        QVERIFY(list.ExecuteCommand(QStringLiteral("ContextMenu")));
        QCOMPARE(pick.m_shapes.size(), 1);
        const QStringList shape = pick.m_shapes.front();
        QCOMPARE(shape.value(0), view);
        QCOMPARE(shape.value(1), icons);
        // Entries 2 to 7, after the two sub-menus checked above. The sort ids are 300 plus the
        // header position, so four shown columns give 300 to 303. The disabled paste and undo
        // entries expected further down are checked before pasteIntoFolderItem, declared later,
        // fills the clipboard and starts a file operation.
        QCOMPARE(shape.mid(2, 6),
            QStringList({"カラム[詳細:234 自動調整:235]",
                "選択[全て選択:239 選択解除:240 全てチェック:241 チェック解除:242 "
                "チェックアイテムを選択:243 チェック反転:244]",
                "-", "整列[+名前:300 サイズ:301 種類:302 更新日時:303]", "更新:250", "-"}));
        // The namespace's entries follow, with their own ids.
        QCOMPARE(shape.mid(8, 2), QStringList({"!貼り付け:153", "!元に戻す:2"}));
        // Only the id of the last entry is compared; itemMenuShape shows the same id, 156, as
        // プロパティ.
        QVERIFY(shape.back().endsWith(":156"));
    }

    // An empty command means ExecuteCommand must not be called at all. Id 0 counts as handled even
    // so, while 700 and 9999 are reported as not handled.
    void executeMenuId_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QString>("command");
        QTest::newRow("0 does nothing") << 0 << true << "";
        QTest::newRow("221 small icons") << 221 << true << "SmallIcon";
        QTest::newRow("253 delete") << 253 << true << "Delete";
        QTest::newRow("251 rename") << 251 << true << "Rename";
        QTest::newRow("700 is the derived list's") << 700 << false << "";
        QTest::newRow("9999 unknown") << 9999 << false << "";
        // ExecuteMenuId does not take the namespace's ids. Their translation into list commands
        // belongs to the item menu, where verbRemapping checks it.
        QTest::newRow("a namespace id") << int(CShellMenuProvider::IdDelete) << false << "";
    }

    void executeMenuId()
    {
        QFETCH(int, id);
        QFETCH(bool, handled);
        QFETCH(QString, command);
        // The list is neither shown nor given a folder: the recording override catches the command
        // before it needs any items.
        CCommandList list;
        QCOMPARE(list.ExecuteMenuId(id), handled);
        QCOMPARE(list.m_commands, command.isEmpty() ? QStringList() : QStringList{command});
    }

    // 300 + n sorts by header position n, toggling on the same position.
    void sortIds()
    {
        CShellListCtrl list;
        QVERIFY(Show(list));
        // Position 5 exists only when at least six columns are shown, more than the four the
        // background menu lists by default.
        list.ExecuteCommand(QStringLiteral("ColCheckAll"));
        QVERIFY(list.HeaderColumns().size() > 5);
        // 305 - 300 gives position 5. A new position starts ascending, the same id again turns it
        // to descending, and 300 then moves to position 0 and starts ascending once more.
        QVERIFY(list.ExecuteMenuId(305));
        QCOMPARE(list.SortPosition(), 5);
        QCOMPARE(list.SortColumn(), list.ColumnAtPosition(5));
        QVERIFY(list.IsAscending());
        QVERIFY(list.ExecuteMenuId(305));
        QVERIFY(!list.IsAscending());
        QVERIFY(list.ExecuteMenuId(300));
        QCOMPARE(list.SortPosition(), 0);
        QCOMPARE(list.SortColumn(), 0);
        QVERIFY(list.IsAscending());
    }

    // The item under the pointer first, then the others in position order.
    void itemOrder()
    {
        CShellListCtrl list;
        QVERIFY(Show(list));
        const int a = CListRows::Row(list, "a.txt"), b = CListRows::Row(list, "b.txt");
        const int f1 = CListRows::Row(list, "f1");
        // The rows stand in the order f1, f2, a.txt, b.txt. With b.txt under the pointer it comes
        // first and f1 and a.txt follow by position; -1 means no row under the pointer and leaves
        // plain position order.
        Select(list, {f1, a, b}, f1);
        QCOMPARE(list.ContextMenu()->MenuRows(b), QList<int>({b, f1, a}));
        QCOMPARE(list.ContextMenu()->MenuRows(-1), QList<int>({f1, a, b}));
        // A current row alone is not enough: without a selection there are no menu rows, even with
        // a valid row under the pointer.
        Select(list, {}, f1);
        QVERIFY(list.ContextMenu()->MenuRows(a).isEmpty());
    }

    void itemMenuShape()
    {
        CShellListCtrl list;
        QVERIFY(Show(list));
        const int a = CListRows::Row(list, "a.txt");
        Select(list, {a}, a);
        CMenuPick pick(0);
        RightClick(list.ActiveView()->viewport(), list.LabelRect(a).center());
        QCOMPARE(pick.m_shapes.size(), 1);
        const QStringList shape = pick.m_shapes.front();
        QCOMPARE(shape.value(0), "開く:1");
        // Only the start and the last entry of this sub-menu are compared, so the programs listed
        // between them may differ from one system to another.
        QVERIFY(shape.value(1).startsWith("プログラムから開く["));
        QVERIFY(shape.value(1).endsWith("別のプログラムを選択...:160]"));
        QCOMPARE(shape.mid(2),
            QStringList({"-", "切り取り:151", "コピー:152", "-", "削除:154", "完全に削除:157",
                "名前の変更:155", "-", "リンクを作成:158", "パスをコピー:159", "-",
                "プロパティ:156"}));
    }

    // Entries the list has itself run as the list's commands, on the item the
    // menu was opened for.
    void verbRemapping_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("command");
        QTest::newRow("cut") << int(CShellMenuProvider::IdCut) << "Cut";
        QTest::newRow("copy") << int(CShellMenuProvider::IdCopy) << "Copy";
        QTest::newRow("delete") << int(CShellMenuProvider::IdDelete) << "Delete";
        QTest::newRow("delete at once")
            << int(CShellMenuProvider::IdDeleteComplete) << "DeleteComplete";
        QTest::newRow("rename") << int(CShellMenuProvider::IdRename) << "Rename";
        QTest::newRow("properties") << int(CShellMenuProvider::IdProperties) << "Property";
    }

    void verbRemapping()
    {
        QFETCH(int, id);
        QFETCH(QString, command);
        CCommandList list;
        QVERIFY(Show(list));
        const int a = CListRows::Row(list, "a.txt"), b = CListRows::Row(list, "b.txt");
        // b.txt is selected first and the click goes to a.txt, so the checks at the end can tell
        // whether the press really moved the selection and the focus.
        Select(list, {b}, b);
        CMenuPick pick(id);
        RightClick(list.ActiveView()->viewport(), list.LabelRect(a).center());
        QCOMPARE(pick.m_shapes.size(), 1);
        QCOMPARE(list.m_commands, QStringList{command});
        // The press selected the item under the pointer; it is the focused one.
        QCOMPARE(CListRows::Selected(list), QList<int>{a});
        QCOMPARE(list.ActiveView()->currentIndex().row(), a);
    }

    // "rename" opens the list's own box on the item.
    void renameInPlace()
    {
        CShellListCtrl list;
        QVERIFY(Show(list));
        const int b = CListRows::Row(list, "b.txt");
        CMenuPick pick(CShellMenuProvider::IdRename);
        RightClick(list.ActiveView()->viewport(), list.LabelRect(b).center());
        QVERIFY(list.IsRenaming());
        QCOMPARE(list.RenameEdit()->text(), "b.txt");
        // Closes the box without renaming, as later tests still look for b.txt.
        list.EndRename(false);
    }

    // "paste" on a folder item pastes into that folder, not the shown one.
    void pasteIntoFolderItem()
    {
        CShellListCtrl list;
        QVERIFY(Show(list));
        QVERIFY(CShellClipboard::CopyToClipboard({Item(m_other.filePath("outside.txt"))}));
        const int f2 = CListRows::Row(list, "f2");
        CMenuPick pick(CShellMenuProvider::IdPaste);
        RightClick(list.ActiveView()->viewport(), list.LabelRect(f2).center());
        QCOMPARE(pick.m_shapes.size(), 1);
        // The paste is a real file operation that finishes later, so the checks wait for the
        // engine first. The source must still exist, since the clipboard was filled by a copy, and
        // the new file is removed to leave f2 empty again.
        WaitForEngine();
        QTRY_VERIFY(QFile::exists(m_dir.filePath("f2/outside.txt")));
        QVERIFY(!QFile::exists(m_dir.filePath("outside.txt")));
        QVERIFY(QFile::exists(m_other.filePath("outside.txt")));
        QVERIFY(QFile::remove(m_dir.filePath("f2/outside.txt")));
    }

    // Shift+Ctrl+N and 新規作成 > フォルダー make a folder under a free name
    // and put it into the rename box; Enter keeps the typed name.
    void newFolder()
    {
        using namespace std::chrono_literals;
        CListClock::SetFakeForTest(1'000'000ms);
        CShellListCtrl list;
        QVERIFY(Show(list));
        // Created before the key press so that the notice of the new folder cannot slip by unseen.
        CListChangeLog changes(list);
        list.ActiveView()->setFocus();
        QTest::keyClick(list.ActiveView(), Qt::Key_N, Qt::ShiftModifier | Qt::ControlModifier);
        // The folder has to exist as soon as the key event returns, whereas the rename box may
        // open later and is waited for.
        QVERIFY(QFileInfo(m_dir.filePath("新しいフォルダー")).isDir());
        QTRY_VERIFY(list.IsRenaming());
        QCOMPARE(list.RenameEdit()->text(), "新しいフォルダー");
        // The creation's own notice asks for a late check of the new row.
        QTRY_VERIFY(changes.Saw(SHCNE_MKDIR, "新しいフォルダー"));
        list.RenameEdit()->setText("made");
        QTest::keyClick(list.RenameEdit(), Qt::Key_Return);
        QTRY_VERIFY(QFileInfo(m_dir.filePath("made")).isDir());
        QVERIFY(!QFile::exists(m_dir.filePath("新しいフォルダー")));
        // That check, made of the old name, leaves the renamed row alone.
        QVERIFY(CWorkerPasses::SettleAll(list));
        QVERIFY(CListRows::Names(list).contains("made"));
        CListClock::ClearFakeForTest();

        // Takes the default name behind the list's back, so the next new folder has to get the
        // suffix " (2)". The refresh brings the list up to date, and the cleared selection makes
        // the click open the background menu.
        QVERIFY(QDir(m_dir.path()).mkdir("新しいフォルダー"));
        list.RefreshItems({.noValidation = true});
        list.ActiveView()->selectionModel()->clearSelection();
        {
            CMenuPick pick(CShellMenuProvider::IdNewFolder);
            RightClick(list.ActiveView()->viewport(), QPoint(600, 380));
        }
        QVERIFY(QFileInfo(m_dir.filePath("新しいフォルダー (2)")).isDir());
        QTRY_VERIFY(list.IsRenaming());
        QCOMPARE(list.RenameEdit()->text(), "新しいフォルダー (2)");
        list.EndRename(false);
        // rmdir fails on a folder that is missing or not empty, so the cleanup also confirms the
        // three names the test should have left behind.
        for (const char *name : {"made", "新しいフォルダー", "新しいフォルダー (2)"})
            QVERIFY(QDir(m_dir.path()).rmdir(QString::fromUtf8(name)));
    }

    // One toggle per model column (ids 1000 + column, the name disabled)
    // under the column and icon entries; a toggle shows or hides its column.
    void headerMenu()
    {
        CShellListCtrl list;
        QVERIFY(Show(list));
        QHeaderView *header = list.Header();
        const int shown = int(list.HeaderColumns().size());
        // A reference into the column model, not a copy, so created.visible further down reads the
        // state after the toggle. The last column has to start hidden for the first toggle to show
        // it.
        const COLDISPINFO &created = list.ColumnModel().At(list.ColumnModel().Count() - 1);
        QVERIFY(!created.visible);
        const int toggleId = CListMenuTable::IdColumnToggleFirst + created.column;
        QStringList shape;
        {
            CMenuPick pick(toggleId);
            RightClick(header->viewport(), QPoint(10, header->height() / 2));
            QCOMPARE(pick.m_shapes.size(), 1);
            shape = pick.m_shapes.front();
        }
        QCOMPARE(shape.mid(0, 3),
            QStringList({"カラム[詳細:234 自動調整:235 すべて表示:236 すべて非表示:237]",
                "アイコン[+!小さいアイコン:221 大きいアイコン:222 特大アイコン:223]", "-"}));
        QCOMPARE(shape.value(3), "+!名前:1000");
        // Two sub-menus and a separator come first, then one toggle per model column, so the
        // column at model index i is entry 3 + i. Its id is built from the column number instead
        // of that index.
        QCOMPARE(shape.size(), 3 + list.ColumnModel().Count());
        for (int i = 1; i < list.ColumnModel().Count(); ++i) {
            const COLDISPINFO &c = list.ColumnModel().At(i);
            // As the menu showed it: the chosen column was hidden then.
            const bool wasShown = c.visible && c.column != created.column;
            QCOMPARE(shape.value(3 + i),
                QStringLiteral("%1%2:%3")
                    .arg(wasShown ? "+" : "", c.title)
                    .arg(CListMenuTable::IdColumnToggleFirst + c.column));
        }
        QCOMPARE(int(list.HeaderColumns().size()), shown + 1);
        QVERIFY(created.visible);
        // Again: hidden once more.
        CMenuPick pick(toggleId);
        // The second pick replaces the first one's hook, whose scope has ended, and the same id
        // now has to hide the column again.
        RightClick(header->viewport(), QPoint(10, header->height() / 2));
        QCOMPARE(int(list.HeaderColumns().size()), shown);
    }

    // Opening the header menu drops the text worker's queue; the cells whose
    // requests went are asked for again and filled, not left blank.
    void headerMenuRequeuesPendingTexts()
    {
        QSemaphore permits;
        std::atomic<bool> held{true};
        // The hook runs in the text worker, which is why the flag is atomic. While it is set,
        // every request needs a permit and none is given, so the worker stops at its first one.
        CShellListWorkers::SetTextHookForTest([&] {
            if (held.load())
                permits.acquire();
        });
        auto unhook = qScopeGuard([] { CShellListWorkers::SetTextHookForTest({}); });
        CShellListCtrl list;
        // Declared after the list, so it runs before the list is destroyed and a worker still
        // waiting in the hook can finish. The guard that removes the hook was declared earlier and
        // runs after the list is gone.
        auto release = qScopeGuard([&] {
            // The flag goes down before the permit is given. The other way round, the worker could
            // wake, reach its next request with the flag still set and block again. A permit left
            // over does no harm.
            held.store(false);
            permits.release();
        });
        QVERIFY(Show(list));
        const CShellListModel &model = *list.Model();
        // An index into the column model, found through the column number 2. Texts are looked up
        // by this index together with the record's id, not by row.
        int typeColumn = -1;
        for (int c = 0; c < list.ColumnModel().Count(); ++c) {
            if (list.ColumnModel().At(c).column == 2) // 種類
                typeColumn = c;
        }
        QVERIFY(typeColumn >= 0 && list.HeaderColumns().contains(typeColumn));
        auto typesKnown = [&] {
            for (int row = 0; row < model.RowCount(); ++row) {
                if (model.Texts().Text(model.At(row)->id, typeColumn).isEmpty())
                    return false;
            }
            return true;
        };
        // The worker holds its first request; the others wait in its queue.
        (void)list.grab();
        QCOMPARE(model.RowCount(), 4);
        QVERIFY(!typesKnown());
        {
            // Id 0 picks nothing, so opening the menu is the only thing that can affect the queue.
            CMenuPick pick(0);
            RightClick(list.Header()->viewport(), QPoint(10, list.Header()->height() / 2));
            QCOMPARE(pick.m_shapes.size(), 1);
        }
        held.store(false);
        permits.release();
        (void)list.grab();
        // The worker is free again and the list has just been painted once more, so cells whose
        // requests were dropped could be asked for anew. One row left without its text keeps this
        // waiting until it fails.
        QTRY_VERIFY(typesKnown());
    }

    // An effect of 0 means that nothing is performed and the drop is refused; the folder column is
    // not looked at then. An empty folder stands for the shown folder itself.
    void dropTarget_data()
    {
        QTest::addColumn<QString>("where"); // a row's name, or "" for empty space
        QTest::addColumn<QString>("source"); // relative to the shown folder, or "outside"
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("effect");
        QTest::addColumn<QString>("folder"); // relative to the shown folder

        const int left = Qt::LeftButton, right = Qt::RightButton;
        const int move = Qt::MoveAction, copy = Qt::CopyAction, link = Qt::LinkAction;
        QTest::newRow("folder label") << "f1"
                                      << "outside" << left << 0 << move << "f1";
        QTest::newRow("file label: the shown folder") << "a.txt"
                                                      << "outside" << left << 0 << move << "";
        QTest::newRow("empty space") << ""
                                     << "outside" << left << 0 << move << "";
        QTest::newRow("Ctrl copies")
            << "f1"
            << "outside" << left << int(Qt::ControlModifier) << copy << "f1";
        QTest::newRow("Ctrl+Shift links")
            << "f1"
            << "outside" << left << int(Qt::ControlModifier | Qt::ShiftModifier) << link << "f1";
        QTest::newRow("right button: the menu's choice") << "f1"
                                                         << "outside" << right << 0 << copy << "f1";
        QTest::newRow("unknown button counts as left")
            << "f2"
            << "outside" << int(Qt::NoButton) << 0 << move << "f2";
        QTest::newRow("same-folder move does nothing") << ""
                                                       << "a.txt" << left << 0 << 0 << "";
        // A file's label counts as the folder it lies in. The source is in that folder already, so
        // the move has nothing to do.
        QTest::newRow("onto a file beside it does nothing") << "b.txt"
                                                            << "a.txt" << left << 0 << 0 << "";
        QTest::newRow("a folder into itself") << "f1"
                                              << "f1" << left << 0 << 0 << "";
        // The list shows f1 for this row, so ".." is the folder above it, and the drop would move
        // that folder into f1/inner, a folder below itself.
        QTest::newRow("a folder into its own child") << "inner"
                                                     << ".." << left << 0 << 0 << "";
        // The test body switches to the icon layout when the row's name starts with "icon layout",
        // so that prefix has to stay.
        QTest::newRow("icon layout: folder label") << "f2"
                                                   << "outside" << left << 0 << move << "f2";
    }

    void dropTarget()
    {
        QFETCH(QString, where);
        QFETCH(QString, source);
        QFETCH(int, buttons);
        QFETCH(int, modifiers);
        QFETCH(int, effect);
        QFETCH(QString, folder);

        QList<std::pair<int, CItemIdList>> performed;
        // Stands in for the file operation and records action and target. Nothing is moved on
        // disk, so outside.txt is still there for the next data row.
        CShellTreeDropTarget::SetPerformHook(
            [&](Qt::DropAction action, const QList<CItemIdList> &, const CItemIdList &to) {
                performed.append({int(action), to});
                return true;
            });
        int menus = 0;
        // Counts the menus and answers with copy, which is why the right-button row expects a copy
        // where the left button moves.
        CShellTreeDropTarget::SetDropMenuHook([&](Qt::DropActions offered, const QPoint &) {
            ++menus;
            return (offered & Qt::CopyAction) ? Qt::CopyAction : Qt::IgnoreAction;
        });
        CShellListCtrl list;
        const bool inner = where == QLatin1String("inner");
        const QString shown = inner ? m_dir.filePath("f1") : m_dir.path();
        QVERIFY(Show(list, shown));
        if (QByteArray(QTest::currentDataTag()).startsWith("icon layout"))
            list.SetLayout(CShellListCtrl::LayoutIcon);
        // cleanPath resolves the relative source: "a.txt" becomes a file in the shown folder, and
        // ".." under f1 becomes the folder above it.
        const CItemIdList sourceItem = source == QLatin1String("outside")
            ? Item(m_other.filePath("outside.txt"))
            : Item(QDir::cleanPath(shown + u'/' + source));
        QWidget *viewport = list.ActiveView()->viewport();
        const QPoint at = where.isEmpty() ? QPoint(600, 380)
                                          : list.LabelRect(CListRows::Row(list, where)).center();

        CDataObject data({sourceItem});
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QVERIFY(viewport->acceptDrops());
        QDragEnterEvent enter(
            at, offered, &data, Qt::MouseButtons(buttons), Qt::KeyboardModifiers(modifiers));
        QCoreApplication::sendEvent(viewport, &enter);
        // The enter event is accepted in every row, including those with effect 0; for them only
        // the drop itself is refused.
        QVERIFY(enter.isAccepted());
        // The enter and move events are the last to carry the buttons, so the target has to
        // remember them in order to tell a right-button drop from a left one.
        QDragMoveEvent over(
            at, offered, &data, Qt::MouseButtons(buttons), Qt::KeyboardModifiers(modifiers));
        QCoreApplication::sendEvent(viewport, &over);
        // Qt reports no button on the drop itself.
        QDropEvent drop(at, offered, &data, Qt::NoButton, Qt::KeyboardModifiers(modifiers));
        QCoreApplication::sendEvent(viewport, &drop);
        // Both hooks hold references to locals of this function, so they are removed before the
        // checks, which may return early.
        CShellTreeDropTarget::SetPerformHook({});
        CShellTreeDropTarget::SetDropMenuHook({});

        QCOMPARE(menus, buttons == Qt::RightButton ? 1 : 0);
        if (effect == 0) {
            QVERIFY(performed.isEmpty());
            QVERIFY(!drop.isAccepted());
            return;
        }
        QCOMPARE(performed.size(), 1);
        QCOMPARE(performed[0].first, effect);
        QCOMPARE(performed[0].second, Item(QDir::cleanPath(shown + u'/' + folder)));
        // The event has to report the action performed, including one picked in the drop menu,
        // because the drag's source learns the outcome from it.
        QCOMPARE(int(drop.dropAction()), effect);
    }
};

// These tests need a QApplication for their widgets, which this macro creates before it runs the
// slots.
QTEST_MAIN(tst_ListMenus)
#include "tst_listmenus.moc"
