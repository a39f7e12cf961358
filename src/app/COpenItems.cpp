/*
 * Turns texts that name items into folders to open, then opens them as tabs. Resolve only groups
 * the texts into targets and needs no window; Open walks the targets through the frame and selects
 * the named items in the view just made. Show joins the two and hands server addresses that
 * Resolve could not place to the mount dialogs, whose callback runs the pair again for that
 * address.
 */
#include "COpenItems.h"

#include "app/CMainFrame.h"
#include "platform/CNetworkMountDialogs.h"
#include "shellkit/CPluginView.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/ShellDefs.h"
#include "tabs/CFrameTabs.h"
#include "tabs/CViewTabCtrl.h"
#include "tabs/CViewTabFrame.h"

#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {

// An address of a server GIO may mount: a scheme other than the local and
// virtual ones, and a host.
bool isServerAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    static const QStringList local = {QStringLiteral("file"), QStringLiteral("trash"),
        QStringLiteral("network"), QStringLiteral("recent"), CShellNamespace::OwnScheme};
    return url.isValid() && !url.host().isEmpty() && !local.contains(url.scheme().toLower());
}

} // namespace

QList<COpenItems::Target> COpenItems::Resolve(
    const QStringList &texts, Mode mode, QStringList *unresolved)
{
    QList<Target> targets;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString &text = texts[i];
        const std::optional<CItemIdList> item = CShellNamespace::PathToItem(text);
        if (!item) {
            if (unresolved)
                unresolved->append(text);
            continue;
        }
        const bool folder = CShellNamespace::GetAttributes(*item, SFGAO_FOLDER) & SFGAO_FOLDER;
        // The root has no parent to be selected in, so it opens as itself in either mode.
        if (item->IsRoot() || (folder && mode == Mode::Folders)) {
            targets.append({*item, {}, i});
            continue;
        }
        const CItemIdList parent = item->Parent();
        // Only a target that already selects something is joined. With files x and y, the texts
        // /a/x, /a, /a/y in Folders mode give /a selecting x and y, then /a on its own.
        auto it = std::find_if(targets.begin(), targets.end(),
            [&](const Target &t) { return t.folder == parent && !t.select.isEmpty(); });
        if (it == targets.end())
            targets.append({parent, {item->Last()}, i});
        else if (!it->select.contains(item->Last()))
            it->select.append(item->Last());
    }
    return targets;
}

int COpenItems::Open(CMainFrame *frame, const QList<Target> &targets)
{
    int opened = 0;
    for (const Target &target : targets) {
        // Tests the text's index, not the target's place: if text 0 named nothing, no target
        // counts as first.
        const bool first = target.text == 0;
        if (!frame->OpenFolder(target.folder, QString(), first, first))
            continue;
        ++opened;
        if (target.select.isEmpty())
            continue;
        // The new folder tab is the last of the group tab opened into.
        CViewTabFrame *group = frame->Tabs()->ActiveGroup();
        CViewTabCtrl *strip = group ? group->Strip() : nullptr;
        if (CPluginView *view = strip ? strip->GetView(strip->GetTabsNum() - 1) : nullptr)
            view->SearchItems(target.select, CPluginView::SelectNamesMode);
    }
    return opened;
}

void COpenItems::Show(CMainFrame *frame, const QStringList &texts, Mode mode)
{
    QStringList unresolved;
    Open(frame, Resolve(texts, mode, &unresolved));
    QPointer<CMainFrame> guard(frame);
    for (const QString &text : std::as_const(unresolved)) {
        if (!isServerAddress(text))
            continue;
        // The mounted address is text 0 of its own list, so it opens by the rule for a first text.
        // No unresolved list is passed, so an address that still names nothing is not mounted
        // again.
        CNetworkMountDialogs::Mount(frame, text, [guard, mode](const QString &uri) {
            if (guard)
                Open(guard, Resolve({uri}, mode));
        });
    }
}

void COpenItems::BringForward(CMainFrame *frame)
{
    // Raising alone does not bring back a minimized window.
    if (frame->isMinimized())
        frame->showNormal();
    frame->raise();
    frame->activateWindow();
}
