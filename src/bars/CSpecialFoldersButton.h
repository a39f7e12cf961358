#pragma once

#include "shellkit/core/CItemIdList.h"

#include <QAction>

// One button of the folder bar: its folder travels with the action.
class CSpecialFoldersButton : public QAction
{
    Q_OBJECT
public:
    CSpecialFoldersButton(
        int commandId, const QString &name, const CItemIdList &folder, QObject *parent = nullptr);

    int CommandId() const { return m_commandId; }
    const CItemIdList &Folder() const { return m_folder; }

private:
    int m_commandId;
    CItemIdList m_folder;
};
