#include "CTreeNotifyRecorder.h"

#include "platform/CRegisteredMessage.h"
#include "shellkit/CShellTreeCtrl.h"
#include "shellkit/core/CShellNamespace.h"

#include <QFile>

bool CTreeNotifyRecorder::event(QEvent *event)
{
    if (event->type() != CShellTreeCtrl::ChangeNotifyMessage())
        return QObject::event(event);
    // The list is valid only during the call: copy what is needed now.
    const auto *item
        = reinterpret_cast<const CItemIdList *>(static_cast<CMessageEvent *>(event)->WParam());
    folders.append(QFile::decodeName(CShellNamespace::LocalPath(*item)));
    return true;
}
