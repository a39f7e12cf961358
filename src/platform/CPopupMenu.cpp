/*
 * Shows a menu, or lets the hook kept in a static choose; setting an empty hook brings menus back.
 */
#include "CPopupMenu.h"

#include <QMenu>

namespace {
CPopupMenu::Hook &hook()
{
    static CPopupMenu::Hook h;
    return h;
}
} // namespace

QAction *CPopupMenu::Exec(QMenu &menu, const QPoint &globalPos)
{
    if (hook())
        return hook()(menu);
    return menu.exec(globalPos);
}

void CPopupMenu::SetHook(Hook hook_)
{
    hook() = std::move(hook_);
}
