#include "CPopupMenu.h"

#include <QLoggingCategory>
#include <QMenu>
#include <QTimer>

namespace {
// Off unless enabled ("kr.menu.info=true"): where each entry of a shown menu
// lies on the screen, so that tests driving real input can point at it.
Q_LOGGING_CATEGORY(lcMenu, "kr.menu", QtWarningMsg)

CPopupMenu::Hook &hook()
{
    static CPopupMenu::Hook h;
    return h;
}

void LogWhenShown(QMenu *menu)
{
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        // Laid out once the show has been handled.
        QTimer::singleShot(0, menu, [menu] {
            for (QAction *action : menu->actions()) {
                if (action->isSeparator() || !action->isVisible())
                    continue;
                const QPoint at = menu->mapToGlobal(menu->actionGeometry(action).center());
                qCInfo(lcMenu).noquote()
                    << "menu item" << at.x() << at.y() << action->text().remove(QLatin1Char('&'));
            }
        });
    });
}
} // namespace

QAction *CPopupMenu::Exec(QMenu &menu, const QPoint &globalPos)
{
    if (hook())
        return hook()(menu);
    if (lcMenu().isInfoEnabled()) {
        LogWhenShown(&menu);
        for (QMenu *sub : menu.findChildren<QMenu *>())
            LogWhenShown(sub);
    }
    return menu.exec(globalPos);
}

void CPopupMenu::SetHook(Hook hook_)
{
    hook() = std::move(hook_);
}
