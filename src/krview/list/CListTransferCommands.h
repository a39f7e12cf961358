#pragma once

#include <QString>

class CShellListCtrl;

// The list's clipboard and delete commands: "Copy", "Cut", "Paste",
// "CopyPath", "Delete" (to the trash) and "DeleteComplete" (at once, after
// the user agreed). Transfers and deletions run on the file-operation
// engine; the list re-reads its folder when one ends.
class CListTransferCommands
{
public:
    // False when name is none of them. An empty selection does nothing.
    static bool Execute(CShellListCtrl &list, const QString &name);
};
