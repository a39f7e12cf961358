#pragma once

#include "shellkit/core/CShellMenuProvider.h"

class QMenu;
class QWidget;

// The namespace's context menu as a menu of the user interface: the
// provider's entries as actions, and the entries that need a window.
class CShellMenu
{
public:
    // Appends the entries as actions (data = id) to menu.
    static void Fill(QMenu *menu, const CShellMenuProvider &provider);
    // The provider's InvokeCommand; "properties" opens the properties dialog
    // and "openwithother" the application chooser over parent.
    static CShellMenuProvider::Result Invoke(CShellMenuProvider &provider, int id, QWidget *parent,
        QString *error, CItemIdList *created = nullptr);
};
