// The list's keys, opening by Enter and double click, the label-only hit
// test and renaming on a second click, on a shown list over a real folder.
#include "support/CListRows.h"
#include "support/CMessageRecorder.h"

#include "krview/list/CListDetailsView.h"
#include "krview/list/CListInfoTip.h"
#include "krview/list/CShellListCtrl.h"
#include "krview/list/CShellListDelegate.h"
#include "krview/list/CShellListModel.h"
#include "platform/CPopupMenu.h"
#include "shellkit/core/CShellExecute.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/CShellSettings.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

namespace {

CItemIdList Item(const QString &path)
{
    return CShellNamespace::LocalItem(QFile::encodeName(path));
}

// Records the commands keys run instead of running them.
class CCommandList : public CShellListCtrl
{
public:
    // Names in the order they came, repeats included, so that a command run twice shows.
    QStringList m_commands;
    // Returns true so that the caller takes the command as done, while the list, its selection and
    // the clipboard stay as they were. Any change a test then sees comes from somewhere else, such
    // as the view's own key handling.
    bool ExecuteCommand(const QString &name) override
    {
        m_commands.append(name);
        return true;
    }
};

// Launches are recorded, never made.
class CLaunchRecorder
{
public:
    // The hook is static and holds this object's address, so one recorder at a time can listen,
    // and it must live as long as launches may come.
    CLaunchRecorder()
    {
        CShellExecute::SetLaunchHook([this](const CShellExecute::Request &r, CShellError *) {
            // A program is recorded by its first argument, or as an empty string when it has none;
            // anything else by its URI. Returning true reports a successful launch.
            m_uris.append(r.kind == CShellExecute::Request::Program ? r.argv.value(0) : r.uri);
            return true;
        });
    }
    // Takes the hook off before the object goes, as a later launch would otherwise write into a
    // destroyed list.
    ~CLaunchRecorder() { CShellExecute::SetLaunchHook({}); }
    QStringList m_uris;
};

// Gives the list exactly these selected rows and a current row that is set independently of them,
// so a test can choose which of several selected items has the focus.
void Select(CShellListCtrl &list, const QList<int> &rows, int current)
{
    QItemSelectionModel *selection = list.ActiveView()->selectionModel();
    selection->clearSelection();
    for (int row : rows)
        selection->select(
            list.Model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current index without touching the selection just made; the view's usual
    // way would select the current row alone.
    selection->setCurrentIndex(list.Model()->index(current, 0), QItemSelectionModel::NoUpdate);
}

// A double click as the window system delivers it.
void DoubleClick(QWidget *viewport, const QPoint &pos)
{
    // A full click comes first, then the double-click event and its release. The first click
    // matters, because it may select the item or start a rename that the double click has to call
    // off.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, pos);
}

// Qt's tip window while one is shown.
QWidget *ShownTip()
{
    // QToolTip offers no access to its window, so it is looked for among the top-level widgets by
    // its window type. Null means that no tip is visible.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->windowType() == Qt::ToolTip && w->isVisible())
            return w;
    }
    return nullptr;
}

} // namespace

// The tests share one folder of three subfolders and two files and address its entries by row, so
// none may change it; the one that really renames makes a folder of its own.
class tst_ListInteraction : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Rows: f1, f2, f3, a.txt, b.txt.
    bool Show(CShellListCtrl &list, int layout = CShellListCtrl::LayoutDetails)
    {
        list.resize(700, 400);
        list.SetLayout(layout);
        // Reports failure by its return value and not with QVERIFY, which would leave only this
        // helper. The callers wrap the call in QVERIFY and so end their own test.
        if (!list.NavigateTo(Item(m_dir.path())))
            return false;
        // Folders come before files in this order, so f1 to f3 are rows 0 to 2 although "a.txt"
        // precedes them in the alphabet.
        list.SortByColumn(0, true);
        list.show();
        // Waits for the window to be exposed, since label positions and mouse events need a view
        // that has been laid out.
        return QTest::qWaitForWindowExposed(&list) && list.Model()->RowCount() == 5;
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *name : {"f1", "f2", "f3"})
            QVERIFY(QDir(m_dir.path()).mkdir(QString::fromLatin1(name)));
        for (const char *name : {"a.txt", "b.txt"}) {
            QFile f(m_dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("command");
        // What PreTranslateKey returns, which is separate from whether a command ran: most keys
        // below run one and still expect false.
        QTest::addColumn<bool>("consumed");

        const int ctrl = Qt::ControlModifier;
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << ctrl << "Copy" << false;
        QTest::newRow("Ctrl+X") << int(Qt::Key_X) << ctrl << "Cut" << false;
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << ctrl << "Paste" << false;
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << ctrl << "Undo" << false;
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << ctrl << "SelectAll" << false;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << "Delete" << false;
        QTest::newRow("Shift+Delete")
            << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << "DeleteComplete" << false;
        QTest::newRow("BackSpace") << int(Qt::Key_Backspace) << 0 << "UpOneLevel" << false;
        QTest::newRow("F2") << int(Qt::Key_F2) << 0 << "Rename" << false;
        QTest::newRow("F5") << int(Qt::Key_F5) << 0 << "Refresh" << false;
        // The one combination expected to be reported as consumed.
        QTest::newRow("Alt+Enter")
            << int(Qt::Key_Return) << int(Qt::AltModifier) << "Property" << true;
        // An added Shift makes this another key: it must not count as Ctrl+C. The empty name means
        // that no command runs.
        QTest::newRow("Ctrl+Shift+C")
            << int(Qt::Key_C) << int(Qt::ShiftModifier | Qt::ControlModifier) << "" << false;
        QTest::newRow("Down") << int(Qt::Key_Down) << 0 << "" << false;
        QTest::newRow("Menu") << int(Qt::Key_Menu) << 0 << "ContextMenu" << false;
        QTest::newRow("Shift+F10")
            << int(Qt::Key_F10) << int(Qt::ShiftModifier) << "ContextMenu" << false;
        QTest::newRow("Shift+Ctrl+N")
            << int(Qt::Key_N) << int(Qt::ShiftModifier | Qt::ControlModifier) << "NewFolder"
            << false;
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, command);
        QFETCH(bool, consumed);

        // The list is neither shown nor given a folder. The event goes straight to
        // PreTranslateKey, so only the mapping from key to command is tested.
        CCommandList list;
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(list.PreTranslateKey(&press), consumed);
        // Comparing the whole record also catches a key that runs its command twice or runs a
        // second one.
        QCOMPARE(list.m_commands, command.isEmpty() ? QStringList() : QStringList{command});
    }

    // Keys the view would act on itself run their command once and no more.
    void viewDoesNotRepeatKeys()
    {
        CLaunchRecorder launches;
        CCommandList list;
        QVERIFY(Show(list));
        CListDetailsView *view = list.DetailsView();
        const int a = CListRows::Row(list, QStringLiteral("a.txt"));
        Select(list, {a}, a);
        // QAbstractItemView may emit this signal itself on Enter. The file would then be opened by
        // two ways.
        QSignalSpy activated(view, &QAbstractItemView::activated);
        // The view's own Ctrl+C would put the current cell's text here. As the Copy command is
        // only recorded, this text must survive.
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));

        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_F2);

        // Enter opens the file through the launch hook and not as a named command, which is why it
        // appears here and not among the recorded commands below.
        QCOMPARE(launches.m_uris.size(), 1);
        QCOMPARE(activated.count(), 0);
        QCOMPARE(list.m_commands, (QStringList{"Copy", "SelectAll", "Rename"}));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
        // SelectAll was only recorded, so more than one selected row would mean that the view had
        // handled Ctrl+A itself.
        QCOMPARE(CListRows::Selected(list), QList<int>{a});
        // A line edit inside the view would be Qt's own cell editor, opened by F2 beside the
        // Rename command.
        QVERIFY(view->findChildren<QLineEdit *>().isEmpty());
    }

    void enterOpensSelection()
    {
        CLaunchRecorder launches;
        CShellListCtrl list;
        QVERIFY(Show(list));
        // Three folders are selected and the middle one, f2, is current.
        Select(list, {0, 1, 2}, 1);
        QTest::keyClick(list.DetailsView(), Qt::Key_Enter);

        const QString f1 = CShellNamespace::Uri(Item(m_dir.filePath("f1")));
        const QString f3 = CShellNamespace::Uri(Item(m_dir.filePath("f3")));
        // Only one folder can be shown in the list: the current one, f2, is entered and the other
        // selected ones are launched, f1 before f3.
        QCOMPARE(launches.m_uris, (QStringList{f1, f3}));
        QCOMPARE(list.Folder(), Item(m_dir.filePath("f2")));
    }

    // Files that cannot be opened are named together in one message.
    void enterTellsFailuresOnce()
    {
        // Every launch fails with the same code and detail, so the lines of the message differ
        // only by the file name.
        CShellExecute::SetLaunchHook([](const CShellExecute::Request &, CShellError *error) {
            *error = {CShellError::LaunchFailed, QStringLiteral("no application")};
            return false;
        });
        CMessageRecorder messages;
        CShellListCtrl list;
        QVERIFY(Show(list));
        Select(list, {3, 4}, 4);
        QTest::keyClick(list.DetailsView(), Qt::Key_Enter);
        // Taken off before the checks, because a failing check returns at once and would leave the
        // hook in place for the next test.
        CShellExecute::SetLaunchHook({});

        QCOMPARE(messages.Texts().size(), 1);
        const QStringList lines = messages.Texts().front().split(QLatin1Char('\n'));
        // One heading line and one line for each of the two files.
        QCOMPARE(lines.size(), 3);
        // Such a line is made of the file's name, the text for the error code and the detail the
        // hook supplied.
        QCOMPARE(lines[1], QStringLiteral("a.txt: 起動できませんでした。 no application"));
        QCOMPARE(lines[2], QStringLiteral("b.txt: 起動できませんでした。 no application"));
    }

    void doubleClick_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("where");
        // "." stands for the folder staying as it is; any other name is a subfolder that the list
        // must enter.
        QTest::addColumn<QString>("folderAfter"); // ".." for the parent
        QTest::addColumn<int>("launches");

        const int details = CShellListCtrl::LayoutDetails;
        QTest::newRow("details, below the rows") << details << "empty"
                                                 << ".." << 0;
        // Only the label belongs to the item: the other cells of its row act like empty space and
        // lead to the parent folder.
        QTest::newRow("details, a row beside the name") << details << "beside"
                                                        << ".." << 0;
        QTest::newRow("details, a folder's label") << details << "f1"
                                                   << "f1" << 0;
        // A file is launched once and the list stays where it is.
        QTest::newRow("details, a file's label") << details << "a.txt"
                                                 << "." << 1;
        QTest::newRow("icon, empty space") << int(CShellListCtrl::LayoutIcon) << "empty"
                                           << ".." << 0;
        QTest::newRow("icon, a folder's label") << int(CShellListCtrl::LayoutIcon) << "f2"
                                                << "f2" << 0;
    }

    void doubleClick()
    {
        QFETCH(int, layout);
        QFETCH(QString, where);
        QFETCH(QString, folderAfter);
        QFETCH(int, launches);

        CLaunchRecorder recorder;
        CShellListCtrl list;
        QVERIFY(Show(list, layout));
        QWidget *viewport = list.ActiveView()->viewport();
        QPoint pos;
        if (where == QLatin1String("empty")) {
            // Five pixels in from the bottom right corner, which in a window of this size lies
            // past all five items in both layouts.
            pos = QPoint(viewport->width() - 5, viewport->height() - 5);
        } else if (where == QLatin1String("beside")) {
            const int a = CListRows::Row(list, QStringLiteral("a.txt"));
            // With the name column alone there would be no cell beside the name to click on.
            QVERIFY(list.HeaderColumns().size() > 1);
            pos = list.DetailsView()
                      ->visualRect(list.Model()->index(a, list.HeaderColumns().back()))
                      .center();
        } else {
            pos = list.LabelRect(CListRows::Row(list, where)).center();
        }
        const int hit = list.HitTestLabel(pos);
        // The hit test must agree with what the double click does below: a row number on a label,
        // a negative value elsewhere, even within an item's row.
        QCOMPARE(hit >= 0, where != QLatin1String("empty") && where != QLatin1String("beside"));

        DoubleClick(viewport, pos);
        const CItemIdList shown = Item(m_dir.path());
        const CItemIdList expected = folderAfter == QLatin1String("..")
            ? shown.Parent()
            : (folderAfter == QLatin1String(".") ? shown : Item(m_dir.filePath(folderAfter)));
        QCOMPARE(list.Folder(), expected);
        QCOMPARE(recorder.m_uris.size(), launches);
        // The first of the two clicks must not have begun a rename.
        QVERIFY(!list.IsRenaming());
    }

    void rightPress_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QList<int>>("selectedAfter"); // rows; before: a.txt (3) and b.txt (4)

        // A right press on an unselected label drops the old selection and takes that row alone,
        // so {3, 4} becomes {1}.
        QTest::newRow("an unselected label") << "f2" << QList<int>{1};
        QTest::newRow("a selected label keeps the selection") << "b.txt" << QList<int>{3, 4};
        // The press falls into row 1, which is not selected, but off its label, so the selection
        // of the other rows stays.
        QTest::newRow("beside a name") << "beside" << QList<int>{3, 4};
    }

    void rightPress()
    {
        QFETCH(QString, where);
        QFETCH(QList<int>, selectedAfter);

        CShellListCtrl list;
        QVERIFY(Show(list));
        Select(list, {3, 4}, 3);
        const QPoint pos = where == QLatin1String("beside")
            ? list.DetailsView()
                  ->visualRect(list.Model()->index(1, list.HeaderColumns().back()))
                  .center()
            : list.LabelRect(CListRows::Row(list, where)).center();
        // The menu opens on the release, not on the press.
        int menus = 0;
        // The hook receives the menu and returns null, so no entry is chosen and no command can
        // alter the selection being tested.
        CPopupMenu::SetHook([&](QMenu &) -> QAction * {
            ++menus;
            return nullptr;
        });
        QTest::mousePress(list.ActiveView()->viewport(), Qt::RightButton, {}, pos);
        QCOMPARE(menus, 0);
        QTest::mouseRelease(list.ActiveView()->viewport(), Qt::RightButton, {}, pos);
        CPopupMenu::SetHook({});
        QCOMPARE(menus, 1);
        QCOMPARE(CListRows::Selected(list), selectedAfter);
    }

    // The info tip lies just below the pointer: a press on it hides it and
    // selects the row beneath, as if the tip were not there.
    void pressOnInfoTip()
    {
        CShellSettings::SetShowInfoTip(true);
        CShellListCtrl list;
        QVERIFY(Show(list));
        QAbstractItemView *view = list.ActiveView();
        QWidget *viewport = view->viewport();
        const QPoint first = list.LabelRect(0).center();
        // Selects row 0, so that the final selection shows whether the press through the tip
        // really replaced it.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, first);
        QCOMPARE(CListRows::Selected(list), QList<int>{0});
        // A move with no button held, built by hand and sent to the viewport, stands for the
        // pointer resting on the first label.
        QMouseEvent move(QEvent::MouseMove, first, viewport->mapToGlobal(first), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        QTRY_VERIFY_WITH_TIMEOUT(!list.InfoTip()->CurrentTip().isEmpty(), 6000);
        // A guarded pointer, since Qt may delete the tip window once it is hidden.
        QPointer<QWidget> tip;
        QTRY_VERIFY((tip = ShownTip()) != nullptr);

        QPoint onTip;
        int beneath = -1;
        // Walks down the tip four pixels in from its left edge and stops at the first point that
        // lies over the label of a row other than 0.
        for (int y = 0; y < tip->height() && beneath < 0; ++y) {
            const QPoint local = viewport->mapFromGlobal(tip->mapToGlobal(QPoint(4, y)));
            const int row = view->indexAt(local).row();
            // The test for a row above 0 drops both the row already selected and the -1 of a point
            // over no item.
            if (row > 0 && list.LabelRect(row).contains(local)) {
                onTip = QPoint(4, y);
                beneath = row;
            }
        }
        // Without such a point the test stops here and does not press at an arbitrary place.
        QVERIFY(beneath > 0);
        // Worked out before the press, while the tip is still at its place and can map its
        // coordinates.
        const QPoint local = viewport->mapFromGlobal(tip->mapToGlobal(onTip));
        // The press goes to the tip, the topmost window at that point. The release goes to the
        // viewport, because the press has hidden the tip by then.
        QTest::mousePress(tip, Qt::LeftButton, {}, onTip);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, local);
        QCOMPARE(CListRows::Selected(list), QList<int>{beneath});
        QCOMPARE(view->currentIndex().row(), beneath);
        // Qt may hide a tip with a short delay, so this is waited for.
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // Every case starts with a.txt already selected by an earlier click; only the gesture that
    // follows differs.
    void secondClick_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("renames");

        QTest::newRow("second click on the selected item") << "second click" << true;
        QTest::newRow("double click") << "double click" << false;
        QTest::newRow("click on another item") << "other item" << false;
    }

    void secondClick()
    {
        QFETCH(QString, gesture);
        QFETCH(bool, renames);

        CLaunchRecorder launches;
        CShellListCtrl list;
        QVERIFY(Show(list));
        QWidget *viewport = list.ActiveView()->viewport();
        const int row = CListRows::Row(list, QStringLiteral("a.txt"));
        // This click only selects: renaming needs a click on an item that was selected before it.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, list.LabelRect(row).center());
        QCOMPARE(CListRows::Selected(list), QList<int>{row});
        // The first click's double-click interval passes.
        QTest::qWait(CShellListCtrl::RenameClickDelay());
        QVERIFY(!list.IsRenaming());
        // Rows grow once their icons have come.
        const QPoint a = list.LabelRect(row).center();

        if (gesture == QLatin1String("second click"))
            QTest::mouseClick(viewport, Qt::LeftButton, {}, a);
        else if (gesture == QLatin1String("double click"))
            DoubleClick(viewport, a);
        else
            QTest::mouseClick(viewport, Qt::LeftButton, {},
                list.LabelRect(CListRows::Row(list, QStringLiteral("b.txt"))).center());

        if (renames) {
            // The rename box comes with a delay, as the list must first see whether the click
            // grows into a double click.
            QTRY_VERIFY(list.IsRenaming());
            QCOMPARE(list.RenameEdit()->text(), QStringLiteral("a.txt"));
            // Only the part before the extension is selected, "a" of "a.txt", so typing replaces
            // the name and keeps the ".txt".
            QCOMPARE(list.RenameEdit()->selectedText(), QStringLiteral("a"));
        } else {
            // Waits 100 milliseconds past the delay, so a rename that was still pending would have
            // begun by now.
            QTest::qWait(CShellListCtrl::RenameClickDelay() + 100);
            QVERIFY(!list.IsRenaming());
        }
        // The double click opens a.txt once; the single clicks launch nothing.
        QCOMPARE(launches.m_uris.size(), gesture == QLatin1String("double click") ? 1 : 0);
    }

    void detailsKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("scroll"); // sideways: -1 left, 0 none, 1 right

        const int shift = Qt::ShiftModifier;
        QTest::newRow("End") << int(Qt::Key_End) << 0 << 1 << 4 << QList<int>{4} << 0;
        QTest::newRow("Home") << int(Qt::Key_Home) << 0 << 3 << 0 << QList<int>{0} << 0;
        // Shift extends from the start row: from row 1 to the last row 4 gives {1, 2, 3, 4}, with
        // the current row at the far end.
        QTest::newRow("Shift+End")
            << int(Qt::Key_End) << shift << 1 << 4 << QList<int>{1, 2, 3, 4} << 0;
        QTest::newRow("Shift+Home")
            << int(Qt::Key_Home) << shift << 3 << 0 << QList<int>{0, 1, 2, 3} << 0;
        // The current row and the selection stay at 2; only the sideways position changes.
        QTest::newRow("Right scrolls") << int(Qt::Key_Right) << 0 << 2 << 2 << QList<int>{2} << 1;
        QTest::newRow("Left scrolls back")
            << int(Qt::Key_Left) << 0 << 2 << 2 << QList<int>{2} << -1;
        QTest::newRow("Down") << int(Qt::Key_Down) << 0 << 2 << 3 << QList<int>{3} << 0;
        // From row 2 the current row moves to 1 while row 2 stays selected, which gives {1, 2}.
        QTest::newRow("Shift+Up") << int(Qt::Key_Up) << shift << 2 << 1 << QList<int>{1, 2} << 0;
        // All five rows fit into the window's height, so one page down from row 0 ends at the last
        // row.
        QTest::newRow("PageDown") << int(Qt::Key_PageDown) << 0 << 0 << 4 << QList<int>{4} << 0;
    }

    // Keys move between rows as in a file list, never along the cells of
    // one row; Left and Right scroll a list wider than its window.
    void detailsKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, start);
        QFETCH(int, current);
        QFETCH(QList<int>, selected);
        QFETCH(int, scroll);

        CShellListCtrl list;
        QVERIFY(Show(list));
        // Narrows the window so that the columns no longer fit. The scroll range follows with the
        // layout, hence the wait for it below.
        list.resize(250, 400);
        QAbstractItemView *view = list.ActiveView();
        QTRY_VERIFY(view->horizontalScrollBar()->maximum() > 0);
        // Left can scroll only if the view is not at its left edge, so this case begins at the far
        // right.
        if (key == Qt::Key_Left)
            view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
        const int scrolled = view->horizontalScrollBar()->value();
        view->setFocus();
        Select(list, {start}, start);

        QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(view->currentIndex().row(), current);
        // In a plain Qt table Left and Right would move the current cell to another column; here
        // it stays on the name.
        QCOMPARE(view->currentIndex().column(), 0);
        QCOMPARE(CListRows::Selected(list), selected);
        const int moved = view->horizontalScrollBar()->value() - scrolled;
        // Reduces the distance to its sign, as the width of a step is not part of the test: a move
        // from 0 to 20 counts as 1.
        QCOMPARE(moved > 0 ? 1 : (moved < 0 ? -1 : 0), scroll);
        // Rows are selected whole.
        for (int column : list.HeaderColumns())
            QVERIFY(view->selectionModel()->isSelected(list.Model()->index(current, column)));
    }

    // Four icon sizes, each set before and after the rows come, make eight cases. The two orders
    // matter because a height worked out for one icon size must not outlive a change of it.
    void detailsRowHeight_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("before"); // set before the rows came, else over them

        const QList<std::pair<const char *, int>> modes{{"small", CShellListCtrl::IconSmall},
            {"large", CShellListCtrl::IconLarge}, {"extra large", CShellListCtrl::IconExtraLarge},
            {"thumbnail", CShellListCtrl::IconThumbnail}};
        for (const auto &[name, mode] : modes) {
            QTest::addRow("%s, over the rows", name) << mode << false;
            QTest::addRow("%s, before the rows", name) << mode << true;
        }
    }

    // Every row is as high as the name cell of the first row asks for, its
    // icon's room included, whether the icon size changed over the rows or
    // before they came.
    void detailsRowHeight()
    {
        QFETCH(int, mode);
        QFETCH(bool, before);

        CShellListCtrl list;
        if (before)
            list.SetIconMode(mode);
        QVERIFY(Show(list));
        if (!before)
            list.SetIconMode(mode);
        CListDetailsView *view = list.DetailsView();
        const int edge = view->iconSize().height();
        // Built by hand with the view's font and icon size, so that the delegate is asked the same
        // question as when the view measures a cell.
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.widget = view;
        option.font = view->font();
        option.decorationSize = view->iconSize();
        const int expected = list.Delegate()->sizeHint(option, list.Model()->index(0, 0)).height();
        // The row must be higher than the bare icon, as the cell needs room around it. The message
        // carries the height that failed.
        QVERIFY2(expected > edge, qPrintable(QString::number(expected)));
        for (int row = 0; row < list.Model()->RowCount(); ++row)
            QCOMPARE(view->rowHeight(row), expected);
    }

    // The rename box renames on Enter and leaves the name on Esc.
    void renameBox()
    {
        // A folder of its own, because a renamed file in the shared one would change the rows the
        // other tests count on.
        QTemporaryDir dir;
        QFile f(dir.filePath("old.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        CMessageRecorder messages;
        CShellListCtrl list;
        list.resize(600, 300);
        QVERIFY(list.NavigateTo(Item(dir.path())));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Rename works on the current item; here that is the only file.
        list.ActiveView()->setCurrentIndex(list.Model()->index(0, 0));

        QVERIFY(list.ExecuteCommand(QStringLiteral("Rename")));
        QVERIFY(list.IsRenaming());
        // The text is changed before Esc, so a box that wrongly applied it would make old.txt
        // disappear.
        list.RenameEdit()->setText(QStringLiteral("kept.txt"));
        QTest::keyClick(list.RenameEdit(), Qt::Key_Escape);
        QVERIFY(!list.IsRenaming());
        QVERIFY(QFile::exists(dir.filePath("old.txt")));

        QVERIFY(list.ExecuteCommand(QStringLiteral("Rename")));
        list.RenameEdit()->setText(QStringLiteral("new.txt"));
        QTest::keyClick(list.RenameEdit(), Qt::Key_Return);
        QVERIFY(!list.IsRenaming());
        QVERIFY(QFile::exists(dir.filePath("new.txt")));
        QVERIFY(!QFile::exists(dir.filePath("old.txt")));
        // The model has the new name as soon as Enter has been handled, without waiting for a
        // change notice.
        QCOMPARE(list.Model()->At(0)->item.Name(), QStringLiteral("new.txt"));
        // Neither the cancelled nor the finished rename may tell the user anything.
        QVERIFY(messages.Texts().isEmpty());
    }
};

QTEST_MAIN(tst_ListInteraction)
#include "tst_listinteraction.moc"
