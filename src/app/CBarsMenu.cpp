/*
 * Gathers the toggle actions Qt gives the frame's own dock panes and tool bars, so the check marks
 * need no code here.
 */
#include "CBarsMenu.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

QMenu *CBarsMenu::Create(QMainWindow *frame)
{
    auto *menu = new QMenu(frame);
    for (int id : {221, 220, 224}) {
        // An id with no direct child of that object name is skipped.
        if (auto *pane
            = frame->findChild<QDockWidget *>(QString::number(id), Qt::FindDirectChildrenOnly))
            menu->addAction(pane->toggleViewAction());
    }
    menu->addSeparator();
    for (int id : {59402, 59403, 59404, 59405, 59406, 230, 231}) {
        auto *bar = frame->findChild<QToolBar *>(QString::number(id), Qt::FindDirectChildrenOnly);
        if (bar && !bar->actions().isEmpty())
            menu->addAction(bar->toggleViewAction());
    }
    return menu;
}
