#include "CListChangeLog.h"

#include "krview/list/CShellListCtrl.h"
#include "krview/list/CShellListFolder.h"
#include "shellkit/core/CShellChangeEvent.h"

CListChangeLog::CListChangeLog(CShellListCtrl &list)
{
    // Change notices go to the list's folder object, which follows the folder.
    list.FolderModel()->installEventFilter(this);
}

bool CListChangeLog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == CShellListCtrl::ChangeNotifyEvent()) {
        const auto *change = static_cast<const CShellChangeEvent *>(event);
        m_seen.insert({change->Code(), change->Item1().Last()});
    }
    return QObject::eventFilter(watched, event);
}
