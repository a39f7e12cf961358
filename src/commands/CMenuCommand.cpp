/*
 * Keeps a label and a command under each id and fills menus in ascending id order, each action
 * carrying its id.
 */
#include "CMenuCommand.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

void CMenuCommand::Add(unsigned id, const QString &label, const QString &command)
{
    m_labels.insert(id, label);
    m_commands.insert(id, command);
}

void CMenuCommand::FillMenu(QMenu &menu) const
{
    QList<unsigned> ids = m_labels.keys();
    std::sort(ids.begin(), ids.end());
    for (unsigned id : ids)
        menu.addAction(m_labels.value(id))->setData(id);
}
