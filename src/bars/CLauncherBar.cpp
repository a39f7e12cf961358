/*
 * Starts programs and documents from a bar of buttons. Clicks and drops on an item button both end
 * in Launch, which refuses folders, follows link files and reports a failed start in a message
 * box; drops on the add button insert new buttons instead.
 */
#include "CLauncherBar.h"

#include "bars/CItemBarButton.h"
#include "platform/CMessageBox.h"
#include "platform/Tr.h"
#include "shellkit/CShellErrorText.h"
#include "shellkit/core/CShellExecute.h"
#include "shellkit/core/CShellItem.h"
#include "shellkit/core/CShellNamespace.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLauncher, "kr.launcher")

namespace {

// Without a snapshot the result is false, the same as for a non-folder; callers that must tell the
// two apart pass known.
bool IsFolder(const CItemIdList &item, bool *known = nullptr, bool *symlink = nullptr)
{
    CShellItem snap;
    const bool ok = CShellNamespace::Snapshot(item, &snap);
    if (known)
        *known = ok;
    if (symlink)
        *symlink = ok && snap.IsLink();
    return ok && snap.IsFolder();
}

} // namespace

CLauncherBar::CLauncherBar(bool editable, QWidget *parent)
    : CItemBar("ランチャー バー", Id, QStringLiteral("Launcher Bar"), QStringLiteral("Launcher"),
        editable, parent)
{ }

QString CLauncherBar::AddTip() const
{
    return Tr("ここにドラッグ＆ドロップでランチャーバーに追加");
}

bool CLauncherBar::Launch(const CItemIdList &item, const QList<CItemIdList> &arguments)
{
    bool known = false;
    bool symlink = false;
    // IsFolder has to run first, as it fills the two flags; an item that gives no snapshot is
    // refused without a message.
    if (IsFolder(item, &known, &symlink) || !known)
        return false;
    CItemIdList start = item;
    if (CShellExecute::IsShortcut(item)) {
        const std::optional<CItemIdList> target = CShellExecute::ResolveLink(item);
        // The target is checked for symbolic links too, although those start as themselves.
        if (!target || IsFolder(*target))
            return false;
        // A symbolic link runs as itself (in its own folder); a link file
        // opens what it names.
        if (!symlink)
            start = *target;
    }
    CShellError error;
    if (CShellExecute::Execute(start, arguments, &error))
        return true;
    qCWarning(lcLauncher).noquote() << "launch failed:" << CShellNamespace::ParsingName(item);
    CMessageBox::Show(nullptr,
        CShellNamespace::DisplayName(item, 0) + QStringLiteral("\n")
            + CShellErrorText::Message(error),
        QMessageBox::Ok);
    return false;
}

void CLauncherBar::OnItemClicked(const CItemIdList &item)
{
    Launch(item);
}

bool CLauncherBar::AcceptsDrag(const QList<CItemIdList> &) const
{
    return true;
}

void CLauncherBar::OnDrop(CItemBarButton *target, const QList<CItemIdList> &items)
{
    // The button decides the meaning of the drop: an item button runs with the files, the add
    // button takes them in.
    if (!target->IsAddButton()) {
        // Each dropped item one argument, never a quoted text split again.
        const CItemIdList item = target->Item();
        Launch(item, items);
        return;
    }
    for (const CItemIdList &item : items) {
        // Folders are skipped one by one, so the other items of a mixed drop still join.
        if (!IsFolder(item))
            InsertItemButton(item);
    }
    adjustSize();
}

// One flag for all launcher bars, the read-only copy included.
bool &CLauncherBar::ClickGuard() const
{
    static bool busy = false;
    return busy;
}
