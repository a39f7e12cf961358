/*
 * Forwards each call to a host function that is found by name at the moment of the call. The
 * wrappers go through KrFindHostFunction and turn a missing function into 0, a null pointer or no
 * action, so callers need no check of their own unless they must tell absence from a zero answer;
 * HasFunction does that.
 */
#include "CKRHost.h"

#include "shellkit/CHostApi.h"

namespace {
// The cast checks nothing: the PFN type has to match the host's real signature, and the name
// string has to belong to that type.
template<typename Function>
Function find(const char *name)
{
    return reinterpret_cast<Function>(KrFindHostFunction(name));
}
} // namespace

int CKRHost::OpenNewTab(
    QWidget *owner, const CItemIdList &item, int activate, int newGroup, int choosePlugin)
{
    const auto function = find<PFN_OpenNewTab>("OpenNewTab");
    return function ? function(owner, &item, activate, newGroup, choosePlugin) : 0;
}

int CKRHost::OpenNewTabByMouse(QWidget *owner, const CItemIdList &item)
{
    const auto function = find<PFN_OpenNewTabByMouse>("OpenNewTabByMouse");
    return function ? function(owner, &item) : 0;
}

int CKRHost::CloseTab(QWidget *view)
{
    const auto function = find<PFN_CloseTab>("CloseTab");
    return function ? function(view) : 0;
}

CPluginView *CKRHost::AddView(const CItemIdList &item, int activate)
{
    const auto function = find<PFN_AddView>("AddView");
    return function ? function(&item, activate) : nullptr;
}

void CKRHost::CloseView(const CItemIdList &item)
{
    if (const auto function = find<PFN_CloseView>("CloseView"))
        function(&item);
}

IShellBrowser *CKRHost::GetShellBrowser()
{
    const auto function = find<PFN_GetShellBrowser>("GetShellBrowser");
    // Null also stands for a missing function here, so a caller has to expect it.
    return function ? function() : nullptr;
}

void CKRHost::ChangeViewData(const CItemIdList &item)
{
    if (const auto function = find<PFN_ChangeViewData>("ChangeViewData"))
        function(&item);
}

int CKRHost::KeyCommandExecute(int virtualKey, int shift, int ctrl, int alt)
{
    const auto function = find<PFN_KeyCommandExecute>("KeyCommandExecute");
    return function ? function(virtualKey, shift, ctrl, alt) : 0;
}

int CKRHost::MouseGesture(QWidget *window)
{
    const auto function = find<PFN_MouseGesture>("MouseGesture");
    return function ? function(window) : 0;
}

bool CKRHost::HasFunction(const char *name)
{
    return KrFindHostFunction(name) != nullptr;
}
