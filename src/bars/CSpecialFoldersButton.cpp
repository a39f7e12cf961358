#include "CSpecialFoldersButton.h"

CSpecialFoldersButton::CSpecialFoldersButton(
    int commandId, const QString &name, const CItemIdList &folder, QObject *parent)
    : QAction(name, parent), m_commandId(commandId), m_folder(folder)
{
    setData(commandId);
}
