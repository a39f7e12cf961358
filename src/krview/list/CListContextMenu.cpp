/*
 * Builds the list's context menus, runs one at a time and carries out the entry chosen. Show picks
 * the header, item or background menu from the source widget and the selection; the method for
 * that menu fills a QMenu, waits for the choice and passes its id to the matching Run method. Ids
 * travel as action data, with 0 for no choice. For the item and background menus, an id the
 * provider knows is either handed to one of the list's own commands by its verb or invoked through
 * the provider, and other ids go to the list. List entries are inserted in front of what a menu
 * already holds, so the provider's entries must be filled in first.
 */
#include "CListContextMenu.h"

#include "CListMenuTable.h"
#include "CShellListCtrl.h"
#include "CShellListModel.h"
#include "CShellListWorkers.h"
#include "shellkit/CMenuCommand.h"

#include "platform/CMessageBox.h"
#include "platform/CPopupMenu.h"
#include "shellkit/CShellMenu.h"
#include "shellkit/core/CShellClipboard.h"
#include "shellkit/core/CShellFolder.h"
#include "shellkit/core/CShellMenuProvider.h"

#include <QAbstractItemView>
#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>

namespace {

// One context menu at a time, across every list: a second request while one
// is open (a key repeat, a release reaching another list) shows nothing.
bool g_menuOpen = false;

// Scope guard for the flag above: as a local of Show it gives the flag back on whichever path Show
// returns.
class CMenuOpen
{
public:
    // The old value of the flag is read in the initialiser, before the body sets it. Were the flag
    // set first, even the outermost guard would take itself for a second one and no menu would
    // open.
    CMenuOpen() : m_first(!g_menuOpen) { g_menuOpen = true; }
    ~CMenuOpen()
    {
        // A nested guard leaves the flag alone. If it cleared it, a third request could open a
        // menu while the first is still showing.
        if (m_first)
            g_menuOpen = false;
    }
    bool First() const { return m_first; }

private:
    bool m_first;
};

// An entry that shows the current state: checked, and disabled as choosing
// it would change nothing.
void MarkCurrent(QAction *action, bool current)
{
    action->setCheckable(true);
    action->setChecked(current);
    action->setEnabled(!current);
}

// A dismissed menu (null action) and an action without data both give 0, which callers take as
// nothing to do. An entry that should run therefore needs a nonzero id.
int ChosenId(QAction *chosen)
{
    return chosen ? chosen->data().toInt() : 0;
}

} // namespace

// With rows 2, 5 and 7 selected, a chosen row 5 gives 5, 2, 7. A chosen row of -1, or one outside
// the selection, is not added, and the result is 2, 5, 7.
QList<int> CListContextMenu::MenuRows(int chosenRow) const
{
    const QList<int> selected = m_list.SelectedRows();
    if (selected.isEmpty())
        return {};
    QList<int> rows;
    if (selected.contains(chosenRow))
        rows << chosenRow;
    for (int row : selected) {
        if (row != chosenRow)
            rows << row;
    }
    return rows;
}

void CListContextMenu::Show(QWidget *source, const QPoint *globalPos)
{
    // Kept as a named local so that it lives until the menu has closed and the chosen command has
    // run. A temporary would release the flag at the end of this statement.
    const CMenuOpen open;
    if (!open.First() || !m_list.HasFolder())
        return;
    if (qobject_cast<QHeaderView *>(source)) {
        // Opened by key, the header menu hangs from the header's lower left corner.
        ShowHeaderMenu(globalPos ? *globalPos : source->mapToGlobal(QPoint(0, source->height())));
        return;
    }
    QAbstractItemView *view = m_list.ActiveView();
    int chosen = -1;
    QPoint at;
    if (globalPos) {
        at = *globalPos;
        // The point may miss every label and give -1 while rows are still selected. MenuRows then
        // returns the plain selection, and the item menu opens with no chosen row.
        chosen = m_list.HitTestLabel(view->viewport()->mapFromGlobal(at));
    } else {
        const QList<int> selected = m_list.SelectedRows();
        const int focused = view->currentIndex().row();
        // By key the focused row counts only if it is selected; otherwise the first selected row
        // stands in, and -1 remains when nothing is selected.
        chosen = selected.contains(focused) ? focused : selected.value(0, -1);
        const QRect icon = chosen >= 0 ? m_list.IconRect(chosen) : QRect();
        // Without a usable icon rectangle the menu opens just inside the viewport's top left
        // corner.
        at = view->viewport()->mapToGlobal(icon.isValid() ? icon.bottomLeft() : QPoint(8, 8));
    }
    const QList<int> rows = MenuRows(chosen);
    if (rows.isEmpty())
        ShowBackgroundMenu(at);
    else
        ShowItemMenu(rows, globalPos ? chosen : rows.front(), at);
}

// ---- item menu ----------------------------------------------------------------

void CListContextMenu::ShowItemMenu(const QList<int> &rows, int chosenRow, const QPoint &globalPos)
{
    // The items keep the order of rows, so the item the menu is for comes first. Rows the model
    // has no record for are skipped.
    QList<CShellItem> items;
    for (int row : rows) {
        if (const LISTITEMINFO *info = m_list.Model()->At(row))
            items << info->item;
    }
    // The provider stays alive past the menu because the chosen id is looked up in it again
    // afterwards.
    CShellMenuProvider provider;
    provider.QueryItemMenu(m_list.Folder(), items);
    if (provider.Entries().isEmpty())
        return;
    QMenu menu(&m_list);
    CShellMenu::Fill(&menu, provider);
    m_list.AddOpenMenus(&menu);
    // The list's commands act on the focused item: the one the menu is for.
    m_list.ActiveView()->selectionModel()->setCurrentIndex(
        m_list.Model()->index(rows.front(), 0), QItemSelectionModel::NoUpdate);
    const int id = ChosenId(CPopupMenu::Exec(menu, globalPos));
    if (id != 0)
        RunItemChoice(provider, id, rows, chosenRow);
}

// Three handlers are tried in turn, and the first that fits ends the call: the list for ids the
// provider does not know, the list's own version of certain verbs, then the provider itself.
// Choosing the provider's "cut", for example, runs IdCut through ExecuteMenuId and does not reach
// Invoke.
void CListContextMenu::RunItemChoice(
    CShellMenuProvider &provider, int id, const QList<int> &rows, int chosenRow)
{
    if (!provider.EntryOf(id)) {
        m_list.ExecuteMenuId(id);
        return;
    }
    const QString verb = provider.VerbOf(id);
    // The list's own commands where it has them: renaming in place, its
    // clipboard and delete commands, opening as Enter does.
    static const QList<std::pair<QString, int>> remapped = {
        {QStringLiteral("rename"), CListMenuTable::IdRename},
        {QStringLiteral("cut"), CListMenuTable::IdCut},
        {QStringLiteral("copy"), CListMenuTable::IdCopy},
        {QStringLiteral("delete"), CListMenuTable::IdDelete},
        {QStringLiteral("deletecomplete"), CListMenuTable::IdDeleteComplete},
    };
    for (const auto &[name, listId] : remapped) {
        if (verb == name) {
            m_list.ExecuteMenuId(listId);
            return;
        }
    }
    if (verb == QLatin1String("paste")) {
        // Into the folder item the menu was opened on.
        const LISTITEMINFO *info = m_list.Model()->At(chosenRow >= 0 ? chosenRow : rows.value(0));
        // If the row or the folder object is gone, nothing is pasted. The return below still
        // applies, so the verb does not fall through to the provider.
        if (info && m_list.FolderObject()) {
            const CItemIdList target = m_list.FolderObject()->ChildId(info->item);
            CShellClipboard::PasteFromClipboard(&m_list, &target);
        }
        return;
    }
    if (verb == QLatin1String("copypath")) {
        // The paths come from the items the provider was queried with, not from a fresh look at
        // the selection.
        CShellClipboard::CopyPaths(provider.Targets());
        return;
    }
    if (verb == QLatin1String("open")) {
        m_list.OpenSelection();
        return;
    }
    if (verb == QLatin1String("properties")) {
        m_list.ExecuteCommand(QStringLiteral("Property"));
        return;
    }
    // A box appears only for a failure that comes with a text; other outcomes stay silent. The
    // refresh below runs in either case.
    QString error;
    if (CShellMenu::Invoke(provider, id, &m_list, &error) == CShellMenuProvider::Failed
        && !error.isEmpty())
        CMessageBox::Show(&m_list, error);
    m_list.RefreshItems({.noValidation = true, .updateTexts = true});
}

// ---- background menu ----------------------------------------------------------

void CListContextMenu::ShowBackgroundMenu(const QPoint &globalPos)
{
    CShellMenuProvider provider;
    provider.QueryBackgroundMenu(m_list.Folder());
    QMenu menu(&m_list);
    // Must come before AddListMenus, which places its entries above the first action it finds.
    CShellMenu::Fill(&menu, provider);
    m_list.AddListMenus(&menu);
    const int id = ChosenId(CPopupMenu::Exec(menu, globalPos));
    if (id != 0)
        RunBackgroundChoice(provider, id);
}

void CListContextMenu::RunBackgroundChoice(CShellMenuProvider &provider, int id)
{
    if (!provider.EntryOf(id)) {
        m_list.ExecuteMenuId(id);
        return;
    }
    const QString verb = provider.VerbOf(id);
    // Paste into the shown folder and undo in the background are the list's.
    if (verb == QLatin1String("paste")) {
        m_list.ExecuteMenuId(CListMenuTable::IdPaste);
        return;
    }
    if (verb == QLatin1String("undo")) {
        m_list.ExecuteMenuId(CListMenuTable::IdUndo);
        return;
    }
    if (verb == QLatin1String("new")) {
        // The provider goes along because the id has meaning only in it. Returning here also skips
        // the general Invoke and refresh below.
        m_list.CreateNewItem(provider, id);
        return;
    }
    QString error;
    if (CShellMenu::Invoke(provider, id, &m_list, &error) == CShellMenuProvider::Failed
        && !error.isEmpty())
        CMessageBox::Show(&m_list, error);
    m_list.RefreshItems({.noValidation = true, .updateTexts = true});
}

void CListContextMenu::AddListMenus(QMenu *menu) const
{
    const CMenuCommand &commands = m_list.MenuCommands();
    // Everything is inserted before this one action, so entries appear in the order the code adds
    // them, above the provider's. In an empty menu it is null, and Qt then appends instead.
    QAction *before = menu->actions().value(0, nullptr);
    const auto subMenu = [&](int id) {
        auto *sub = new QMenu(commands.Label(id), menu);
        sub->menuAction()->setData(id);
        menu->insertMenu(before, sub);
        return sub;
    };
    const auto separator = [&] {
        auto *line = new QAction(menu);
        line->setSeparator(true);
        menu->insertAction(before, line);
    };

    QMenu *view = subMenu(CListMenuTable::IdViewMenu);
    // The command ids fall while the menu runs from details to tiles, so each id is paired with
    // its layout by hand rather than computed.
    const int layouts[][2]
        = {{249, CShellListCtrl::LayoutDetails}, {248, CShellListCtrl::LayoutList},
            {247, CShellListCtrl::LayoutIcon}, {246, CShellListCtrl::LayoutTile}};
    for (const auto &[id, layout] : layouts)
        MarkCurrent(commands.AddAction(view, id), m_list.Layout() == layout);

    QMenu *icons = subMenu(CListMenuTable::IdIconMenu);
    // The id is 221 plus the enum value. Renumbering the icon modes would attach entries to the
    // wrong commands.
    for (int mode = CShellListCtrl::IconSmall; mode <= CShellListCtrl::IconExtraLarge; ++mode)
        MarkCurrent(commands.AddAction(icons, 221 + mode), m_list.GetIconMode() == mode);
    const bool thumbnails = m_list.GetIconMode() == CShellListCtrl::IconThumbnail;
    QMenu *sizes = commands.AddMenu(icons, CListMenuTable::IdThumbnailMenu);
    // Checked in thumbnail mode but never disabled, so the other sizes stay
    // within reach.
    sizes->menuAction()->setCheckable(true);
    sizes->menuAction()->setChecked(thumbnails);
    // An edge's place in this array is its offset from IdThumbnailFirst: 64 is at index 3 and gets
    // IdThumbnailFirst + 3. Reordering the array changes what the ids mean. Outside thumbnail mode
    // no size is marked, so each can be chosen.
    const int edges[] = {16, 32, 48, 64, 96, 128, 256, 512};
    for (int i = 0; i < int(std::size(edges)); ++i) {
        MarkCurrent(commands.AddAction(sizes, CListMenuTable::IdThumbnailFirst + i),
            thumbnails && m_list.ThumbnailSize() == edges[i]);
    }

    QMenu *columns = subMenu(CListMenuTable::IdColumnMenu);
    commands.AddAction(columns, 234);
    commands.AddAction(columns, 235);

    QMenu *select = subMenu(CListMenuTable::IdSelectMenu);
    for (int id = 239; id <= 244; ++id)
        commands.AddAction(select, id);
    separator();

    // The id carries the position in the header, not the model column whose title is shown:
    // position 3 gives IdSortFirst + 3. Positions that would pass IdSortLast get no entry, which
    // keeps them out of other commands' ids.
    QMenu *arrange = subMenu(CListMenuTable::IdArrangeMenu);
    for (int position = 0; position < m_list.HeaderColumns().size()
         && position <= CListMenuTable::IdSortLast - CListMenuTable::IdSortFirst;
         ++position) {
        const int column = m_list.HeaderColumns()[position];
        QAction *sort = arrange->addAction(
            m_list.Model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        sort->setData(CListMenuTable::IdSortFirst + position);
        // Unlike MarkCurrent, this leaves the current sort column enabled, so it can be chosen
        // again.
        sort->setCheckable(true);
        sort->setChecked(position == m_list.SortPosition());
    }
    auto *refresh = new QAction(commands.Label(CListMenuTable::IdRefresh), menu);
    refresh->setData(int(CListMenuTable::IdRefresh));
    menu->insertAction(before, refresh);
    // A line divides the list's entries from the provider's, unless there are none or they already
    // begin with a separator.
    if (before && !before->isSeparator())
        separator();
}

// ---- header menu ----------------------------------------------------------------

void CListContextMenu::AddViewMenus(QMenu *menu) const
{
    const CMenuCommand &commands = m_list.MenuCommands();
    // As in AddListMenus, the submenus and the line go above what the menu holds, here the column
    // toggles.
    QAction *before = menu->actions().value(0, nullptr);
    auto *columns = new QMenu(commands.Label(CListMenuTable::IdColumnMenu), menu);
    columns->menuAction()->setData(int(CListMenuTable::IdColumnMenu));
    for (int id = 234; id <= 237; ++id)
        commands.AddAction(columns, id);
    menu->insertMenu(before, columns);
    auto *icons = new QMenu(commands.Label(CListMenuTable::IdIconMenu), menu);
    icons->menuAction()->setData(int(CListMenuTable::IdIconMenu));
    for (int mode = CShellListCtrl::IconSmall; mode <= CShellListCtrl::IconExtraLarge; ++mode)
        MarkCurrent(commands.AddAction(icons, 221 + mode), m_list.GetIconMode() == mode);
    menu->insertMenu(before, icons);
    auto *line = new QAction(menu);
    line->setSeparator(true);
    menu->insertAction(before, line);
}

void CListContextMenu::FillHeaderMenu(QMenu *menu) const
{
    const CColDispInfo &columns = m_list.ColumnModel();
    // A toggle is identified by its folder column number, not its place in the model, so
    // RunHeaderChoice can find the record by number. The name column is listed but disabled.
    for (int i = 0; i < columns.Count(); ++i) {
        const COLDISPINFO &c = columns.At(i);
        QAction *toggle = menu->addAction(c.title);
        // Folder column numbers stay below 1000 (only 1 to 499 are read).
        toggle->setData(CListMenuTable::IdColumnToggleFirst + c.column);
        toggle->setCheckable(true);
        toggle->setChecked(c.visible != 0);
        toggle->setEnabled(c.column != 0);
    }
    m_list.AddViewMenus(menu);
}

void CListContextMenu::ShowHeaderMenu(const QPoint &globalPos)
{
    // Texts asked for under the old columns must not race the menu's changes.
    m_list.Workers()->DropTextRequests();
    QMenu menu(&m_list);
    FillHeaderMenu(&menu);
    const int id = ChosenId(CPopupMenu::Exec(menu, globalPos));
    // Shown cells whose requests were dropped ask again.
    m_list.ActiveView()->viewport()->update();
    if (id != 0)
        RunHeaderChoice(id);
}

// Ids below IdColumnToggleFirst are list commands and the rest are toggles, so list command ids
// must stay under that base. IdColumnToggleFirst + 3 means folder column 3.
void CListContextMenu::RunHeaderChoice(int id)
{
    if (id < CListMenuTable::IdColumnToggleFirst) {
        m_list.ExecuteMenuId(id);
        return;
    }
    COLDISPINFO *column = m_list.ColumnModel().FindColumn(id - CListMenuTable::IdColumnToggleFirst);
    // The column is looked up after the menu closed and may no longer be there. The name column is
    // refused here as well, since this method can be called without the menu.
    if (!column || column->column == 0)
        return;
    // The opposite of the mark the entry showed (a chosen checkable action
    // has already flipped its own).
    column->visible = column->visible ? 0 : 1;
    m_list.ApplyColumnVisibility();
}
