/*
 * Reads a list's items through its model and the selection through its active view, giving tests
 * plain values to compare.
 */
#include "CListRows.h"

#include "krview/list/CShellListCtrl.h"
#include "krview/list/CShellListModel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <algorithm>

int CListRows::Row(const CShellListCtrl &list, const QString &name)
{
    for (int row = 0; row < list.Model()->RowCount(); ++row) {
        // Names are compared exactly, and the first match in model order wins.
        if (list.Model()->At(row)->item.Name() == name)
            return row;
    }
    return -1;
}

QList<int> CListRows::Selected(const CShellListCtrl &list)
{
    QList<int> rows;
    for (const QModelIndex &i : list.ActiveView()->selectionModel()->selectedRows())
        rows.append(i.row());
    // The selection model promises no order for its rows, so they are sorted here.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QStringList CListRows::Names(const CShellListCtrl &list)
{
    QStringList names;
    for (int row = 0; row < list.Model()->RowCount(); ++row)
        names.append(list.Model()->At(row)->item.Name());
    // Sorting makes the result tell which items are present, not where they stand in the list.
    names.sort();
    return names;
}
