/*
 * Builds the list of command names offered to the host. Each one is a key that
 * CKRShellView::ExecuteCommand can map, so the two tables have to be kept in step.
 */
#include "CKRCommandNames.h"

QStringList CKRCommandNames::All()
{
    // The array order is the order of the returned list, so moving an entry moves it in the
    // catalogue; a name absent from the view's map would run nothing.
    static const char *const names[] = {
        "View:SmallIcon",
        "View:LargeIcon",
        "View:ExtraLargeIcon",
        "View:Thumbnail32",
        "View:Thumbnail48",
        "View:Thumbnail64",
        "View:Thumbnail96",
        "View:Thumbnail128",
        "View:Thumbnail256",
        "View:ColumnDetails",
        "View:AutoSize",
        "View:SelectAll",
        "View:UnselectAll",
        "View:InvertSelect",
        "View:CheckAll",
        "View:UncheckAll",
        "View:CheckToSelect",
        "View:InvertCheck",
        "View:Tail",
        "View:Icon",
        "View:List",
        "View:Details",
        "View:Refresh",
        "View:Rename",
        "View:Undo",
        "View:Delete",
        "View:DeleteComplete",
        "View:Copy",
        "View:Cut",
        "View:Paste",
        "View:Back",
        "View:Forward",
        "View:UpOneLevel",
        "View:CopyPath",
        "View:ToggleTree",
        "View:SaveSetting",
        "View:SaveDefaultSetting",
    };
    QStringList list;
    for (const char *name : names)
        list.append(QString::fromLatin1(name));
    return list;
}
