#pragma once

#include "shellkit/core/CItemIdList.h"

class CPluginView;
class IShellBrowser;
class QWidget;

// The host's functions as the plug-in calls them. Each call looks the
// function up by name in the running program first: the plug-in never links
// against it, and a function the program lacks counts as having returned 0.
class CKRHost
{
public:
    static int OpenNewTab(
        QWidget *owner, const CItemIdList &item, int activate, int newGroup, int choosePlugin);
    static int OpenNewTabByMouse(QWidget *owner, const CItemIdList &item);
    static int CloseTab(QWidget *view);
    static CPluginView *AddView(const CItemIdList &item, int activate);
    static void CloseView(const CItemIdList &item);
    static IShellBrowser *GetShellBrowser();
    static void ChangeViewData(const CItemIdList &item);
    static int KeyCommandExecute(int virtualKey, int shift, int ctrl, int alt);
    static int MouseGesture(QWidget *window);

    // True when the running program offers the named function.
    static bool HasFunction(const char *name);
};
