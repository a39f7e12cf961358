// The functions the program exports for plug-ins (listed in the linker's
// dynamic list; nothing else of the program is visible to a plug-in).
#include "app/CMainFrame.h"
#include "platform/CMessageBox.h"
#include "shellkit/CHostApi.h"
#include "shellkit/CPluginView.h"

#define KR_HOST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
bool frameExists()
{
    if (CMainFrame::Instance())
        return true;
    CMessageBox::Show(nullptr, QStringLiteral("MainFrame is not created"), QMessageBox::Ok);
    return false;
}
} // namespace

// Until the tab strips and binding store exist these check the frame and do
// nothing else.
KR_HOST_EXPORT int OpenNewTab(QWidget *, const CItemIdList *, int, int, int)
{
    frameExists();
    return 0;
}

KR_HOST_EXPORT int OpenNewTabByMouse(QWidget *, const CItemIdList *)
{
    frameExists();
    return 0;
}

KR_HOST_EXPORT int CloseTab(QWidget *)
{
    frameExists();
    return 0;
}

KR_HOST_EXPORT CPluginView *AddView(const CItemIdList *, int)
{
    frameExists();
    return nullptr;
}

KR_HOST_EXPORT void CloseView(const CItemIdList *)
{
    frameExists();
}

KR_HOST_EXPORT IShellBrowser *GetShellBrowser()
{
    frameExists();
    return nullptr;
}

KR_HOST_EXPORT void ChangeViewData(const CItemIdList *)
{
    frameExists();
}

KR_HOST_EXPORT int KeyCommandExecute(int, int, int, int)
{
    frameExists();
    return 0;
}

KR_HOST_EXPORT int MouseGesture(QWidget *)
{
    frameExists();
    return 0;
}
