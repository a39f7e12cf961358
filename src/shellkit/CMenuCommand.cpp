/*
 * Keeps labels and commands in two hashes under the same ids and builds menu actions that carry
 * the id as data.
 */
#include "CMenuCommand.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

void CMenuCommand::Clear()
{
    m_labels.clear();
    m_commands.clear();
}

void CMenuCommand::Add(int id, const QString &label, const QString &command)
{
    m_labels.insert(id, label);
    m_commands.insert(id, command);
}

void CMenuCommand::FillMenu(QMenu &menu) const
{
    QList<int> ids = m_labels.keys();
    // QHash returns its keys in no fixed order; sorting keeps the menu's order stable.
    std::sort(ids.begin(), ids.end());
    for (int id : ids)
        menu.addAction(m_labels.value(id))->setData(id);
}

int CMenuCommand::IdOf(const QString &command) const
{
    for (auto it = m_commands.cbegin(); it != m_commands.cend(); ++it) {
        // Entries added without a command hold an empty one, so an empty name must not match them
        // and gives 0.
        if (!command.isEmpty() && it.value() == command)
            return it.key();
    }
    return 0;
}

QAction *CMenuCommand::AddAction(QMenu *menu, int id) const
{
    QAction *action = menu->addAction(Label(id));
    action->setData(id);
    return action;
}

QMenu *CMenuCommand::AddMenu(QMenu *menu, int id) const
{
    QMenu *sub = menu->addMenu(Label(id));
    // The title's id tells the sub-menu apart; choosing it runs nothing.
    sub->menuAction()->setData(id);
    return sub;
}
