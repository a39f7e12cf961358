/*
 * Connects the list's active view to the shared tree drop target. FilterEvent turns the viewport's
 * drag events into calls on m_target, and m_target asks back through the private host methods what
 * lies under the pointer, which folder it stands for, what to highlight and what to scroll.
 * Between those calls an item is known by its list id, with 0 for none, and is looked up again
 * each time. The highlight itself is kept and drawn by the list's delegate.
 */
#include "CShellListDropTarget.h"

#include "CShellListCtrl.h"
#include "CShellListDelegate.h"
#include "CShellListModel.h"

#include "shellkit/core/CShellFolder.h"
#include "shellkit/core/ShellDefs.h"

#include <QAbstractItemView>
#include <QDropEvent>
#include <QScrollBar>

CShellListDropTarget::CShellListDropTarget(CShellListCtrl *list)
    : QObject(list), m_list(list), m_target(this, this)
{ }

// The point is in viewport coordinates, as FilterEvent passes it on. item is set to 0 first, so
// each Nowhere answer also names no item.
CShellTreeDropHost::Part CShellListDropTarget::HitTest(const QPoint &point, int *item) const
{
    *item = 0;
    const int row = m_list->HitTestLabel(point);
    const LISTITEMINFO *info = m_list->Model()->At(row);
    // Items are named by list id, which stays with the item when rows move.
    if (!info || !m_list->FolderObject()
        || !(m_list->FolderObject()->GetAttributesOf(info->item, SFGAO_FOLDER) & SFGAO_FOLDER))
        return Nowhere;
    *item = info->id;
    return OnLabel;
}

// The row is found again from the id, since rows may have moved or gone since the hit test. An id
// that no longer has a record falls back to the shown folder.
CItemIdList CShellListDropTarget::ItemFolder(int item) const
{
    const LISTITEMINFO *info = m_list->Model()->At(m_list->Model()->RowOfId(item));
    return info && m_list->FolderObject() ? m_list->FolderObject()->ChildId(info->item)
                                          : RootFolder();
}

CItemIdList CShellListDropTarget::RootFolder() const
{
    return m_list->HasFolder() ? m_list->Folder() : CItemIdList();
}

void CShellListDropTarget::SetDropHighlight(int item)
{
    CShellListDelegate *delegate = m_list->Delegate();
    const int row = item ? m_list->Model()->RowOfId(item) : -1;
    // Drag moves come in quick succession; without this check each one would repaint the view.
    if (delegate->DropHighlightRow() == row)
        return;
    delegate->SetDropHighlightRow(row);
    // The whole viewport is updated because two rows can change: the one losing the highlight and
    // the one gaining it.
    m_list->ActiveView()->viewport()->update();
}

QRect CShellListDropTarget::ScrollArea() const
{
    return m_list->ActiveView()->viewport()->rect();
}

QScrollBar *CShellListDropTarget::VerticalBar() const
{
    return m_list->ActiveView()->verticalScrollBar();
}

QScrollBar *CShellListDropTarget::HorizontalBar() const
{
    return m_list->ActiveView()->horizontalScrollBar();
}

QObject *CShellListDropTarget::Owner() const
{
    return m_list;
}

// The list has more than one view, so the viewport is compared with the active one at the time of
// each event. False lets the event go on to its normal handling, as it does while no folder is
// shown.
bool CShellListDropTarget::FilterEvent(QObject *watched, QEvent *event)
{
    if (watched != m_list->ActiveView()->viewport() || !m_list->HasFolder())
        return false;
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto *e = static_cast<QDragEnterEvent *>(event);
        // Taken even while nothing takes the drop here, so that the moves
        // keep coming while the pointer goes on to a folder.
        e->setDropAction(m_target.DragEnter(e->mimeData(), e->position().toPoint(), e->modifiers(),
            e->buttons(), e->possibleActions()));
        e->accept();
        return true;
    }
    case QEvent::DragMove: {
        auto *e = static_cast<QDragMoveEvent *>(event);
        const Qt::DropAction action = m_target.DragOver(
            e->position().toPoint(), e->modifiers(), e->buttons(), e->possibleActions());
        e->setDropAction(action);
        // Unlike the enter event, a move is refused where nothing takes the drop, so the pointer
        // shows it. That holds for this position; later moves are asked afresh.
        e->setAccepted(action != Qt::IgnoreAction);
        return true;
    }
    case QEvent::DragLeave:
        m_target.DragLeave();
        event->accept();
        return true;
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        // No buttons are passed, as they are already up at the drop; the target goes by those of
        // the last move.
        const Qt::DropAction action = m_target.Drop(e->position().toPoint(), e->modifiers());
        // The effect was carried out here; the source deletes nothing after it.
        e->setDropAction(action);
        e->setAccepted(action != Qt::IgnoreAction);
        return true;
    }
    default:
        return false;
    }
}
