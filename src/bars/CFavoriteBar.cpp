/*
 * Supplies the folder side of an item bar: CItemBar handles buttons, menus and drags and calls
 * back here to open a folder or judge a drop. Opening goes through the tab operations, steered by
 * the modifier keys for a click and by the entry's id for a menu choice.
 */
#include "CFavoriteBar.h"

#include "bars/CItemBarButton.h"
#include "platform/CKeyState.h"
#include "platform/Tr.h"
#include "shellkit/core/CShellItem.h"
#include "shellkit/core/CShellNamespace.h"
#include "tabs/CFrameTabs.h"

#include <QMenu>

CFavoriteBar::CFavoriteBar(CFrameTabs *tabs, QWidget *parent)
    : CItemBar("お気に入り バー", Id, QStringLiteral("Favorite Bar"), QStringLiteral("Favorite"),
        true, parent)
    , m_tabs(tabs)
{ }

QString CFavoriteBar::AddTip() const
{
    return Tr("ここにドラッグ＆ドロップでお気に入りバーに追加");
}

void CFavoriteBar::AddOpenMenuItems(QMenu &menu)
{
    menu.addAction(Tr("新しいタブで開く(&W)"))->setData(int(OpenInNewTab));
    menu.addAction(Tr("新しいグループタブで開く(&G)"))->setData(int(OpenInNewGroup));
    menu.addAction(Tr("プラグインを選択して開く(&Q)"))->setData(int(OpenChoosingPlugin));
    menu.addSeparator();
}

void CFavoriteBar::OnOpenMenuCommand(int id, const CItemIdList &item)
{
    // The guarded pointer turns null once the tab object is destroyed; the choice is then ignored.
    if (!m_tabs)
        return;
    switch (id) {
    case OpenInNewTab:
        m_tabs->OpenWithOptions(window(), item, QString(), true, false, false);
        break;
    case OpenInNewGroup:
        m_tabs->OpenWithOptions(window(), item, QString(), false, true, false);
        break;
    case OpenChoosingPlugin:
        m_tabs->OpenWithOptions(window(), item, QString(), true, true, true);
        break;
    default:
        break;
    }
}

void CFavoriteBar::OnItemClicked(const CItemIdList &item)
{
    if (m_tabs)
        m_tabs->OpenByModifierKeys(QString(), item, window(), true, CKeyState::Modifiers());
}

bool CFavoriteBar::AcceptsDrag(const QList<CItemIdList> &items) const
{
    // One item that is no folder, or that gives no snapshot, refuses the whole drag; an empty list
    // passes.
    for (const CItemIdList &item : items) {
        CShellItem snap;
        if (!CShellNamespace::Snapshot(item, &snap) || !snap.IsFolder())
            return false;
    }
    return true;
}

void CFavoriteBar::OnDrop(CItemBarButton *target, const QList<CItemIdList> &items)
{
    if (!target->IsAddButton())
        return;
    for (const CItemIdList &item : items)
        InsertItemButton(item);
    adjustSize();
}

// The static flag is shared by all favourite bars, so a click being handled in one drops clicks in
// the others.
bool &CFavoriteBar::ClickGuard() const
{
    static bool busy = false;
    return busy;
}
