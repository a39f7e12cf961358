#pragma once

#include <QList>
#include <QPoint>

class CShellListCtrl;
class CShellMenuProvider;
class QMenu;
class QWidget;

// The list's three context menus: the item menu (the namespace's entries for
// the selection and the derived list's opening entries), the background menu
// (the list's view, icon, column, selection, arrange and refresh entries over
// the namespace's background entries) and the header menu (a toggle per
// column under the column and icon entries). Menus are built apart from
// showing them, so their shape can be read without a menu loop.
class CListContextMenu
{
public:
    explicit CListContextMenu(CShellListCtrl &list) : m_list(list) { }

    // source is the header for the header menu, else a view's viewport.
    // Without a point (a key) the menu opens at the chosen item's icon.
    void Show(QWidget *source, const QPoint *globalPos);

    // The rows an item menu is for: the row under the point (or the one
    // the keyboard chose) first, then the other selected rows in position
    // order; empty without a selection.
    QList<int> MenuRows(int chosenRow) const;

    void AddListMenus(QMenu *menu) const;
    void AddViewMenus(QMenu *menu) const;
    void FillHeaderMenu(QMenu *menu) const;

    // What a chosen entry does; chosenRow is the item the point was on (-1:
    // none). Ids not the provider's go to the list's ExecuteMenuId.
    void RunItemChoice(CShellMenuProvider &provider, int id, const QList<int> &rows, int chosenRow);
    void RunBackgroundChoice(CShellMenuProvider &provider, int id);
    void RunHeaderChoice(int id);

private:
    void ShowItemMenu(const QList<int> &rows, int chosenRow, const QPoint &globalPos);
    void ShowBackgroundMenu(const QPoint &globalPos);
    void ShowHeaderMenu(const QPoint &globalPos);

    CShellListCtrl &m_list;
};
