// The functions the program exports for plug-ins (listed in the linker's
// dynamic list; nothing else of the program is visible to a plug-in).
#include "app/CFrameCommands.h"
#include "app/CFrameGestures.h"
#include "app/CLastRun.h"
#include "app/CMainFrame.h"
#include "platform/CMessageBox.h"
#include "shellkit/CHostApi.h"
#include "shellkit/CPluginView.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/ShellDefs.h"
#include "tabs/CFrameTabs.h"
#include "tabs/CViewTabCtrl.h"
#include "tabs/CViewTabFrame.h"

#include <QCoreApplication>
#include <QThread>

#define KR_HOST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// The frame, or null after telling the user it is missing. Calls from any
// thread but the user-interface thread are refused: the exports change
// windows without locking.
CMainFrame *Frame(const char *caller)
{
    if (QCoreApplication::instance()
        && QThread::currentThread() != QCoreApplication::instance()->thread()) {
        qCCritical(lcHost) << caller << "called off the user-interface thread; ignored";
        return nullptr;
    }
    if (CMainFrame *frame = CMainFrame::Instance()) {
        // One line per call, for whoever watches the plug-in from outside.
        qCInfo(lcHost).noquote() << "host" << caller;
        return frame;
    }
    CMessageBox::Show(nullptr, QStringLiteral("MainFrame is not created"), QMessageBox::Ok);
    return nullptr;
}
} // namespace

KR_HOST_EXPORT int OpenNewTab(
    QWidget *owner, const CItemIdList *item, int activate, int newGroup, int choosePlugin)
{
    CMainFrame *frame = Frame("OpenNewTab");
    if (!frame || !item)
        return 0;
    return frame->Tabs()->OpenWithOptions(
        owner, *item, QString(), activate != 0, newGroup != 0, choosePlugin != 0);
}

KR_HOST_EXPORT int OpenNewTabByMouse(QWidget *owner, const CItemIdList *item)
{
    CMainFrame *frame = Frame("OpenNewTabByMouse");
    if (!frame || !item)
        return 0;
    return frame->Tabs()->OpenByModifierKeys(QString(), *item, owner, false);
}

KR_HOST_EXPORT int CloseTab(QWidget *view)
{
    CMainFrame *frame = Frame("CloseTab");
    if (!frame || !view)
        return 0;
    // Rows in order, group tabs in row order; the active group stays.
    for (CViewTabFrame *group : frame->Tabs()->Groups()) {
        CViewTabCtrl *strip = group->Strip();
        const int index = strip->GetTabFromWnd(view);
        if (index >= 0) {
            strip->ExecuteCommand(index, QStringLiteral("FolderTab:Close"));
            return 1;
        }
    }
    return 0;
}

KR_HOST_EXPORT CPluginView *AddView(const CItemIdList *item, int activate)
{
    CMainFrame *frame = Frame("AddView");
    if (!frame || !item)
        return nullptr;
    return frame->Tabs()->AddView(*item, activate != 0);
}

KR_HOST_EXPORT void CloseView(const CItemIdList *item)
{
    CMainFrame *frame = Frame("CloseView");
    if (frame && item)
        frame->LastRun().History().Record(*item);
}

KR_HOST_EXPORT IShellBrowser *GetShellBrowser()
{
    CMainFrame *frame = Frame("GetShellBrowser");
    return frame ? &frame->ShellBrowser() : nullptr;
}

KR_HOST_EXPORT void ChangeViewData(const CItemIdList *item)
{
    CMainFrame *frame = Frame("ChangeViewData");
    if (!frame)
        return;
    if (frame->FrameSettings().m_autoNameChange) {
        CViewTabFrame *group = frame->Tabs()->ActiveGroup();
        if (!group)
            return;
        // The active tab of the active group, whichever view called.
        CViewTabCtrl *strip = group->Strip();
        if (item && strip->GetActiveTab() >= 0)
            strip->SetTabLabel(
                strip->GetActiveTab(), CShellNamespace::DisplayName(*item, SHGDN_NORMAL));
    }
    frame->UpdateTitle();
}

// The caller's view may be closed by the command: it is destroyed later, and
// the caller touches nothing once this answered non-zero.
KR_HOST_EXPORT int KeyCommandExecute(int virtualKey, int shift, int ctrl, int alt)
{
    CMainFrame *frame = Frame("KeyCommandExecute");
    if (!frame)
        return 0;
    return frame->Commands().KeyCommandExecute(virtualKey, shift != 0, ctrl != 0, alt != 0);
}

// 1: a gesture started and the caller skips its own right-button handling.
KR_HOST_EXPORT int MouseGesture(QWidget *window)
{
    CMainFrame *frame = Frame("MouseGesture");
    if (!frame || !window)
        return 0;
    return frame->Gestures().Start(window);
}
