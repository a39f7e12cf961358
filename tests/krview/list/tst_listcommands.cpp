// The list's named commands on a real temporary folder: selection, check
// marks, columns, going up and names it does not know.
#include "krview/list/CColDetailsDlg.h"
#include "krview/list/CShellListCtrl.h"
#include "krview/list/CShellListModel.h"
#include "shellkit/CPropertiesDialog.h"
#include "shellkit/core/CShellNamespace.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {

// Encodes the path to the file system's byte form first, because the item is built from bytes and
// not from a QString.
CItemIdList Item(const QString &path)
{
    return CShellNamespace::LocalItem(QFile::encodeName(path));
}

// selectedRows() reports only rows whose every column is selected, and in the order of the
// selection ranges. Sorting makes the result comparable with a fixed list such as {1, 3}, whatever
// the order of selecting.
QList<int> SelectedRows(const CShellListCtrl &list)
{
    QList<int> rows;
    for (const QModelIndex &i : list.ActiveView()->selectionModel()->selectedRows())
        rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Reads the marks from the model's own entries and not through the view. Rows are visited in
// ascending order, so the result needs no sorting.
QList<int> CheckedRows(const CShellListCtrl &list)
{
    QList<int> rows;
    for (int row = 0; row < list.Model()->RowCount(); ++row) {
        if (list.Model()->At(row)->checked)
            rows.append(row);
    }
    return rows;
}

} // namespace

// Each test builds its own list over one shared folder of four empty files. The expected values
// are row numbers, so a test that added, renamed or removed a file in that folder would upset the
// others.
class tst_ListCommands : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // The common start of the tests: rows 0 to 3 are a, b, c and d. A failed check in here leaves
    // only this helper, but it still marks the calling test as failed.
    void Open(CShellListCtrl &list)
    {
        QVERIFY(list.NavigateTo(Item(m_dir.path())));
        // Sorts ascending by the name column, as a directory read promises no order and the tests
        // address files by row.
        list.SortByColumn(0, true);
        QCOMPARE(list.Model()->RowCount(), 4);
    }

private Q_SLOTS:
    // Runs once before all the tests. Each file is closed when its QFile goes out of scope, and
    // stays empty.
    void initTestCase()
    {
        for (const char *name : {"a", "b", "c", "d"}) {
            QFile f(m_dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }

    void marks_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QList<int>>("checked");
        QTest::addColumn<QList<int>>("selectedAfter");
        QTest::addColumn<QList<int>>("checkedAfter");

        // The two start sets overlap on purpose: row 0 is only selected, row 1 only checked, row 2
        // both and row 3 neither. Every combination is therefore put through each command.
        const QList<int> sel{0, 2};
        const QList<int> chk{1, 2};
        QTest::newRow("SelectAll") << "SelectAll" << sel << chk << QList<int>{0, 1, 2, 3} << chk;
        QTest::newRow("UnselectAll") << "UnselectAll" << sel << chk << QList<int>{} << chk;
        // Inverting {0, 2} among four rows gives {1, 3}; the check marks must stay at {1, 2}.
        QTest::newRow("SelectInvert") << "SelectInvert" << sel << chk << QList<int>{1, 3} << chk;
        QTest::newRow("CheckAll") << "CheckAll" << sel << chk << sel << QList<int>{0, 1, 2, 3};
        QTest::newRow("UncheckAll") << "UncheckAll" << sel << chk << sel << QList<int>{};
        // The selection becomes exactly the checked rows: {0, 2} turns into {1, 2}. Merely adding
        // the checked rows would give {0, 1, 2}.
        QTest::newRow("CheckSelect") << "CheckSelect" << sel << chk << chk << chk;
        QTest::newRow("CheckInvert") << "CheckInvert" << sel << chk << sel << QList<int>{0, 3};
    }

    void marks()
    {
        QFETCH(QString, command);
        QFETCH(QList<int>, selected);
        QFETCH(QList<int>, checked);
        QFETCH(QList<int>, selectedAfter);
        QFETCH(QList<int>, checkedAfter);

        CShellListCtrl list;
        Open(list);
        QItemSelectionModel *selection = list.ActiveView()->selectionModel();
        // The Rows flag extends the selection over all columns. With column 0 alone,
        // selectedRows() would leave the row out.
        for (int row : selected)
            selection->select(list.Model()->index(row, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        for (int row : checked)
            QVERIFY(list.Model()->setData(
                list.Model()->index(row, 0), Qt::Checked, Qt::CheckStateRole));

        QVERIFY(list.ExecuteCommand(command));
        // Both sets are compared after every command, so a selection command that touches check
        // marks, or the reverse, fails too.
        QCOMPARE(SelectedRows(list), selectedAfter);
        QCOMPARE(CheckedRows(list), checkedAfter);
    }

    // Exact names: the host's way of showing given items in a folder.
    void selectNames_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("current");
        // The names come as d, b, yet the current row is 1, which is b: the topmost match gets the
        // focus, not the first name given.
        QTest::newRow("two, focus on the first row")
            << QStringList{"d", "b"} << QList<int>{1, 3} << 1;
        QTest::newRow("missing names are left out") << QStringList{"zz", "c"} << QList<int>{2} << 2;
        // -1 is the row of an invalid index: when nothing matches there is no current item.
        QTest::newRow("case counts") << QStringList{"A"} << QList<int>{} << -1;
        QTest::newRow("no wildcards") << QStringList{"*"} << QList<int>{} << -1;
    }

    void selectNames()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, selected);
        QFETCH(int, current);
        CShellListCtrl list;
        Open(list);
        QItemSelectionModel *selection = list.ActiveView()->selectionModel();
        // Row 0 is selected beforehand and is in none of the expected results, so the names must
        // replace the old selection, even when none of them matches.
        selection->select(
            list.Model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list.SelectNames(names);
        QCOMPARE(SelectedRows(list), selected);
        QCOMPARE(selection->currentIndex().row(), current);
    }

    void columnsKeepName()
    {
        CShellListCtrl list;
        Open(list);
        // With a single column the next command would have nothing to hide and the test would
        // prove nothing.
        QVERIFY(list.ColumnModel().Count() > 1);
        QVERIFY(list.ExecuteCommand(QStringLiteral("ColUncheckAll")));
        QCOMPARE(list.HeaderColumns(), QList<int>{0});
        QVERIFY(!list.Header()->isSectionHidden(0));
        QVERIFY(list.ExecuteCommand(QStringLiteral("ColCheckAll")));
        QCOMPARE(list.HeaderColumns().size(), list.ColumnModel().Count());
    }

    // The chooser lists every column but the name as the list shows them;
    // OK applies the check marks, Cancel nothing.
    void columnDetails_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("ok");

        QTest::newRow("uncheck all, OK") << "uncheck all" << true;
        QTest::newRow("uncheck all, Cancel") << "uncheck all" << false;
        QTest::newRow("check again, OK") << "check first" << true;
    }

    // The dialog is modal, so ExecuteCommand returns only after it has closed. The work on the
    // dialog is therefore queued beforehand and runs inside the dialog's own event loop.
    void columnDetails()
    {
        QFETCH(QString, change);
        QFETCH(bool, ok);

        CShellListCtrl list;
        Open(list);
        const CColDispInfo &columns = list.ColumnModel();
        int firstOther = -1; // the first column beside the name, hidden beforehand
        if (change == QLatin1String("check first")) {
            // Keeps the column's number, not its position 1, because the chooser's items carry
            // that number as their user data.
            firstOther = columns.At(1).column;
            list.ColumnModel().At(1).visible = 0;
            list.ApplyColumnVisibility();
        }
        // Taken after the hiding above, so in the "check first" case it lacks column 1.
        const QList<int> before = list.HeaderColumns();

        // Tells whether the queued function found its dialog. A failed QVERIFY in there returns
        // only from the lambda, so the outer function needs its own sign.
        bool shown = false;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<CColDetailsDlg *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            shown = true;
            QListWidget *items = dialog->List();
            QCOMPARE(items->count(), columns.Count() - 1);
            for (int i = 0; i < items->count(); ++i) {
                // The chooser leaves out the name at position 0, so item 0 stands for column
                // position 1, item 1 for position 2, and so on.
                const COLDISPINFO &c = columns.At(i + 1);
                QCOMPARE(items->item(i)->text(), c.title);
                QCOMPARE(items->item(i)->checkState() == Qt::Checked, c.visible != 0);
                if (change == QLatin1String("uncheck all"))
                    items->item(i)->setCheckState(Qt::Unchecked);
                else if (items->item(i)->data(Qt::UserRole).toInt() == firstOther)
                    items->item(i)->setCheckState(Qt::Checked);
            }
            ok ? dialog->accept() : dialog->reject();
        });
        QVERIFY(list.ExecuteCommand(QStringLiteral("ColDetails")));
        QVERIFY(shown);

        if (!ok)
            QCOMPARE(list.HeaderColumns(), before);
        else if (change == QLatin1String("uncheck all"))
            QCOMPARE(list.HeaderColumns(), QList<int>{0});
        else {
            // A column shown again goes to the end and not back to its old place: {0, 2, 3} would
            // become {0, 2, 3, 1}.
            QCOMPARE(list.HeaderColumns(), QList<int>(before) << 1); // appended at the end
            QVERIFY(list.Header()->sectionSize(1) >= 150);
        }
    }

    // The folder changes under the open dialog: OK applies the marks to the
    // columns of the folder now shown that have the same numbers.
    void columnDetailsFolderChange()
    {
        CShellListCtrl list;
        Open(list);
        QList<int> listed;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<CColDetailsDlg *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // Navigating from within the dialog's event loop puts the change between the filling
            // of the chooser and its OK.
            QVERIFY(list.NavigateTo(CShellNamespace::Root()));
            QListWidget *items = dialog->List();
            for (int i = 0; i < items->count(); ++i) {
                // Numbers are noted and not positions, since one position can mean different
                // columns in the two folders.
                listed.append(items->item(i)->data(Qt::UserRole).toInt());
                items->item(i)->setCheckState(Qt::Unchecked);
            }
            dialog->accept();
        });
        QVERIFY(list.ExecuteCommand(QStringLiteral("ColDetails")));
        QVERIFY(!listed.isEmpty());
        QCOMPARE(list.Folder(), CShellNamespace::Root());
        const CColDispInfo &columns = list.ColumnModel();
        // Builds the expected header: the name first, as the chooser cannot hide it, then the
        // columns the chooser did not list and that are visible by themselves. If numbers 5 and 6
        // were listed and the new folder had 5 at position 1 and a visible 9 at position 2, the
        // result would be {0, 2}.
        QList<int> shown{0};
        for (int i = 1; i < columns.Count(); ++i) {
            if (listed.contains(columns.At(i).column))
                QCOMPARE(columns.At(i).visible, 0);
            else if (columns.At(i).visible)
                shown.append(i);
        }
        QCOMPARE(list.HeaderColumns(), shown);
    }

    void columnAutoSize()
    {
        CShellListCtrl list;
        list.resize(600, 300);
        Open(list);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QHeaderView *header = list.Header();
        // Asks for 3 pixels, less than a title needs, so the later check can pass only if the
        // command widened the columns.
        for (int column : list.HeaderColumns())
            header->resizeSection(column, 3);
        QVERIFY(list.ExecuteCommand(QStringLiteral("ColAutoSize")));
        for (int column : list.HeaderColumns()) {
            const int title = header->fontMetrics().horizontalAdvance(
                list.Model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
            QVERIFY2(header->sectionSize(column) >= title, qPrintable(QString::number(column)));
        }
    }

    // One dialog per selected item; none without a selection.
    void properties()
    {
        CShellListCtrl list;
        Open(list);
        // The command counts as handled even when there is nothing to show.
        QVERIFY(list.ExecuteCommand(QStringLiteral("Property")));
        QVERIFY(list.findChildren<CPropertiesDialog *>().isEmpty());

        QItemSelectionModel *selection = list.ActiveView()->selectionModel();
        for (int row : {1, 3})
            selection->select(list.Model()->index(row, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY(list.ExecuteCommand(QStringLiteral("Property")));
        QStringList names;
        // The dialogs are children of the list, which is how they are found here. The names are
        // sorted because the test does not depend on which dialog was made first.
        for (const CPropertiesDialog *dialog : list.findChildren<CPropertiesDialog *>())
            names.append(dialog->Value(QStringLiteral("名前")));
        names.sort();
        QCOMPARE(names, (QStringList{"b", "d"}));
    }

    void upOneLevel()
    {
        CShellListCtrl list;
        Open(list);
        const CItemIdList folder = list.Folder();
        QVERIFY(list.ExecuteCommand(QStringLiteral("UpOneLevel")));
        QCOMPARE(list.Folder(), folder.Parent());

        // The root has no parent to go to: the command is still handled, and the folder stays.
        QVERIFY(list.NavigateTo(CShellNamespace::Root()));
        QVERIFY(list.ExecuteCommand(QStringLiteral("UpOneLevel")));
        QCOMPARE(list.Folder(), CShellNamespace::Root());
    }

    void unknownNotHandled()
    {
        CShellListCtrl list;
        Open(list);
        // Selecting all rows first gives the refused commands a state they could disturb. The
        // lower-case name shows that command names are matched with case.
        QVERIFY(list.ExecuteCommand(QStringLiteral("SelectAll")));
        QVERIFY(!list.ExecuteCommand(QStringLiteral("NoSuchCommand")));
        QVERIFY(!list.ExecuteCommand(QStringLiteral("selectall")));
        QCOMPARE(SelectedRows(list), (QList<int>{0, 1, 2, 3}));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc include follows because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_ListCommands)
#include "tst_listcommands.moc"
