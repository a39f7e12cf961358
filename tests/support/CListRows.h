#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CShellListCtrl;

// Reading a file list's rows in tests.
class CListRows
{
public:
    // The row of the item with that in-folder name, -1 when none.
    static int Row(const CShellListCtrl &list, const QString &name);
    // Selected rows in ascending order.
    static QList<int> Selected(const CShellListCtrl &list);
    // The item names, sorted.
    static QStringList Names(const CShellListCtrl &list);
};
