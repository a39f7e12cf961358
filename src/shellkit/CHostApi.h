#pragma once

#include "shellkit/core/CItemIdList.h"

class QWidget;
class CPluginView;
class IShellBrowser;

// The nine functions the program exports for plug-ins. A plug-in finds each
// by name in the main program (dlopen(nullptr)) every time it needs it, and
// treats a missing one as having returned 0. Item lists stay the caller's.
extern "C" {
using PFN_OpenNewTab = int (*)(
    QWidget *owner, const CItemIdList *item, int activate, int newGroup, int choosePlugin);
using PFN_OpenNewTabByMouse = int (*)(QWidget *owner, const CItemIdList *item);
using PFN_CloseTab = int (*)(QWidget *view);
using PFN_AddView = CPluginView *(*)(const CItemIdList *item, int activate);
using PFN_CloseView = void (*)(const CItemIdList *item);
using PFN_GetShellBrowser = IShellBrowser *(*)();
using PFN_ChangeViewData = void (*)(const CItemIdList *item);
using PFN_KeyCommandExecute = int (*)(int virtualKey, int shift, int ctrl, int alt);
using PFN_MouseGesture = int (*)(QWidget *window);
}

// Finds a host function of the running program by name; null when absent.
void *KrFindHostFunction(const char *name);
