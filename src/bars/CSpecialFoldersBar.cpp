/*
 * Shows the bar folders of CSpecialFolderTable as buttons and opens them through the frame's tabs.
 * Fill builds the buttons, each holding its folder's item, and must run again to pick up folders
 * that have come or gone. A click goes through OnTriggered, which lets the modifier keys decide
 * how to open; a right click goes through RunMenu, where the chosen entry decides. Both copy the
 * folder out of the button before anything that may run an event loop.
 */
#include "CSpecialFoldersBar.h"

#include "bars/CSpecialFolderTable.h"
#include "bars/CSpecialFoldersButton.h"
#include "platform/CKeyState.h"
#include "platform/Tr.h"
#include "shellkit/core/CShellItem.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/CSystemImageList.h"
#include "shellkit/core/ShellDefs.h"
#include "tabs/CFrameTabs.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTextDocument>

namespace {

// Shared by all bars; while it is empty, the real menu is shown.
CSpecialFoldersBar::MenuHook g_menuHook;

// A folder whose snapshot fails gets an empty icon; its button is still added, with its name.
QIcon FolderIcon(const CItemIdList &item)
{
    CShellItem snap;
    if (!CShellNamespace::Snapshot(item, &snap))
        return {};
    CSystemImageList &images = CSystemImageList::Instance();
    return images.Icon(images.IndexOfItem(item, snap));
}

} // namespace

CSpecialFoldersBar::CSpecialFoldersBar(CFrameTabs *tabs, QWidget *parent)
    : QToolBar(Tr("フォルダ バー"), parent), m_tabs(tabs)
{
    setObjectName(QStringLiteral("59403"));
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(this, &QToolBar::actionTriggered, this, &CSpecialFoldersBar::OnTriggered);
}

void CSpecialFoldersBar::Fill()
{
    // clear() only takes the actions off the bar without deleting them, and afterwards actions()
    // no longer lists them, so they are collected first.
    const QList<QAction *> old = actions();
    clear();
    qDeleteAll(old);
    const QList<CSpecialFolderTable::Entry> folders = CSpecialFolderTable::BarFolders();
    for (int i = 0; i < folders.size(); ++i) {
        const CSpecialFolderTable::Entry &folder = folders[i];
        // The id follows the position among the folders found, not the folder itself: Trash is
        // 39005 when all five exist, but 39004 when Network is missing.
        auto *button
            = new CSpecialFoldersButton(FirstCommandId + i, folder.name, folder.item, this);
        button->setIcon(FolderIcon(folder.item));
        // Plain text: a folder name must not be taken for markup.
        button->setToolTip(
            Qt::convertFromPlainText(CShellNamespace::DisplayName(folder.item, SHGDN_FORADDRESSBAR)
                    + u'\n' + CShellNamespace::DisplayName(folder.item, SHGDN_FORPARSING)
                    + QStringLiteral("\n\n") + Tr("右クリックメニュー"),
                Qt::WhiteSpacePre));
        addAction(button);
    }
    adjustSize();
}

QList<CSpecialFoldersButton *> CSpecialFoldersBar::Buttons() const
{
    QList<CSpecialFoldersButton *> buttons;
    for (QAction *action : actions()) {
        if (auto *button = qobject_cast<CSpecialFoldersButton *>(action))
            buttons.append(button);
    }
    return buttons;
}

void CSpecialFoldersBar::SetMenuHookForTest(MenuHook hook)
{
    g_menuHook = std::move(hook);
}

void CSpecialFoldersBar::OnTriggered(QAction *action)
{
    // Other actions on the bar fail the cast and are ignored.
    auto *button = qobject_cast<CSpecialFoldersButton *>(action);
    // Opening may run a nested loop (the plug-in choice); a second click
    // meanwhile is dropped.
    if (!button || !m_tabs || m_opening)
        return;
    m_opening = true;
    const CItemIdList folder = button->Folder();
    m_tabs->OpenByModifierKeys(QString(), folder, window(), true, CKeyState::Modifiers());
    m_opening = false;
}

void CSpecialFoldersBar::contextMenuEvent(QContextMenuEvent *event)
{
    auto *button = qobject_cast<CSpecialFoldersButton *>(actionAt(event->pos()));
    if (!button) {
        // Off the buttons the frame's menu of bars and panes shows.
        event->ignore();
        return;
    }
    event->accept();
    RunMenu(button, event->globalPos());
}

void CSpecialFoldersBar::RunMenu(CSpecialFoldersButton *button, const QPoint &globalPos)
{
    // The button may go while the menu runs its own loop.
    const CItemIdList folder = button->Folder();
    QMenu menu(this);
    // The id travels as the action's data and comes back as the choice; it matches the cases
    // below.
    for (const auto &[id, text] :
        {std::pair{1, "新しいタブで開く(&W)"}, std::pair{3, "新しいグループタブで開く(&G)"},
            std::pair{4, "プラグインを選択して開く(&Q)"}})
        menu.addAction(Tr(text))->setData(id);
    int chosen = 0;
    // The hook gets the finished menu and replaces only its display, so its answer takes the same
    // path as a real choice.
    if (g_menuHook) {
        chosen = g_menuHook(menu);
    } else if (QAction *action = menu.exec(globalPos)) {
        chosen = action->data().toInt();
    }
    // Tested after the menu rather than before, since the tabs may be destroyed while it is open;
    // the QPointer is then null.
    if (!m_tabs)
        return;
    switch (chosen) {
    case 1:
        m_tabs->OpenWithOptions(window(), folder, QString(), true, false, false);
        break;
    case 3:
        m_tabs->OpenWithOptions(window(), folder, QString(), false, true, false);
        break;
    case 4:
        m_tabs->OpenWithOptions(window(), folder, QString(), true, true, true);
        break;
    // A dismissed menu leaves 0, which opens nothing.
    default:
        break;
    }
}
