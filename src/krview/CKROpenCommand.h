#pragma once

#include <QString>

class QMenu;

// The three ways the file list and the folder tree open a folder in a tab:
// command name, menu label and the host's activate and new-group flags.
// Each control numbers them from its own first menu id.
struct CKROpenCommand
{
    const char *name;
    const char *label;
    int activate;
    int newGroup;

    // "OpenNewTab", "OpenNewTabBackGround", "OpenTabGroup" are 0, 1, 2.
    static const CKROpenCommand *ByName(const QString &name);
    static const CKROpenCommand *ByIndex(int index);
    // Puts the first and third entry and a separator at the top of a menu.
    static void AddOpenMenus(QMenu *menu, int firstId, bool enabled);
};
