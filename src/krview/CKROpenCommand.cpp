/*
 * Holds the tab commands and looks them up by name or by index.
 */
#include "CKROpenCommand.h"

#include <QAction>
#include <QMenu>

namespace {
// The order is fixed by the menu ids of both controls, which are offsets into this table.
const CKROpenCommand kCommands[] = {
    {"OpenNewTab", "新しいタブで開く", 1, 0},
    {"OpenNewTabBackGround", "バックグラウンドで開く", 0, 0},
    {"OpenTabGroup", "新しいグループタブで開く", 1, 1},
};
} // namespace

const CKROpenCommand *CKROpenCommand::ByName(const QString &name)
{
    for (const CKROpenCommand &command : kCommands) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

const CKROpenCommand *CKROpenCommand::ByIndex(int index)
{
    return index >= 0 && index < int(std::size(kCommands)) ? &kCommands[index] : nullptr;
}

void CKROpenCommand::AddOpenMenus(QMenu *menu, int firstId, bool enabled)
{
    // Taken before anything is inserted, so the entries land in order above the old first action;
    // null in an empty menu makes them append.
    QAction *before = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    // The background entry stays a command only.
    for (int index : {0, 2}) {
        auto *action = new QAction(QString::fromUtf8(kCommands[index].label), menu);
        // With firstId 700 the two entries carry 700 and 702, which ByIndex later resolves as 0
        // and 2.
        action->setData(firstId + index);
        action->setEnabled(enabled);
        menu->insertAction(before, action);
    }
    auto *separator = new QAction(menu);
    separator->setSeparator(true);
    menu->insertAction(before, separator);
}
