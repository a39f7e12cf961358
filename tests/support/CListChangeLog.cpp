#include "CListChangeLog.h"

#include "krview/list/CShellListCtrl.h"
#include "shellkit/core/CShellChangeEvent.h"

CListChangeLog::CListChangeLog(CShellListCtrl &list)
{
    list.installEventFilter(this);
}

bool CListChangeLog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == CShellListCtrl::ChangeNotifyEvent()) {
        const auto *change = static_cast<const CShellChangeEvent *>(event);
        m_seen.insert({change->Code(), change->Item1().Last()});
    }
    return QObject::eventFilter(watched, event);
}
