#pragma once

#include <QPoint>
#include <functional>

class QAction;
class QMenu;

// Every pop-up menu shown at a point goes through here, so tests can pick an
// item (or dismiss the menu) instead of blocking in the menu's loop.
class CPopupMenu
{
public:
    // The chosen action, or null when the menu was dismissed.
    static QAction *Exec(QMenu &menu, const QPoint &globalPos);

    // The hook gets the menu and returns the action to choose (or null).
    using Hook = std::function<QAction *(QMenu &menu)>;
    static void SetHook(Hook hook);
};
