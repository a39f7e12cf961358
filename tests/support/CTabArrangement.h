#pragma once

#include <QString>
#include <QStringList>

class CFrameTabs;
class CTabFolders;
class CViewTabFrame;

// The frame's group tabs written as text: "g:a,[b] *h:[c]" is every group
// tab with its folder tabs' labels, the active tab in brackets, the active
// group marked with "*".
class CTabArrangement
{
public:
    static QString Of(const CFrameTabs *tabs);
    // A group tab with folder tabs for the names of the folders, the last one
    // active.
    static CViewTabFrame *AddGroup(
        CFrameTabs *tabs, const CTabFolders &dir, const QString &name, const QStringList &folders);
    // "g:a,b h:c" as Of writes it, without marks.
    static void Setup(CFrameTabs *tabs, const CTabFolders &dir, const QString &setup);
};
