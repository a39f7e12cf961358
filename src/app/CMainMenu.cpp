/*
 * Builds the main window's menus once, in the constructor, and afterwards refills only the lists
 * that follow the program's state. Fixed items go through AddItem, which files them by id; list
 * items go through AddDynamic, which puts them in a region that Clear can delete again. Both
 * report a click as CommandTriggered with the item's id, and the receiver can turn a group,
 * folder-tab or special-folder id back into its object with the lookup methods, which answer from
 * the last rebuild. Rebuilds find their menu by its translated title, so those titles must match
 * the constructor's.
 */
#include "CMainMenu.h"

#include "bars/CSpecialFolderTable.h"
#include "platform/CApplicationLook.h"
#include "platform/Tr.h"
#include "tabs/CTabCloser.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace {

struct LookItem
{
    int id;
    const char *text;
};

constexpr LookItem kLooks[] = {
    {205, "Windows 2000(&2)"},
    {206, "Office XP(&X)"},
    {207, "Windows XP(&W)"},
    {208, "Office 2003(&3)"},
    {209, "Visual Studio 200&5"},
    {210, "Visual Studio 200&8"},
};

constexpr LookItem kOffice2007[] = {
    {215, "ブルー スタイル(&B)"},
    {216, "ブラック スタイル(&L)"},
    {217, "シルバー スタイル(&S)"},
    {218, "アクア スタイル(&A)"},
};

} // namespace

QString CMainMenu::LabelFromData(const QString &text)
{
    QString label = text;
    label.replace(u'&', QStringLiteral("&&"));
    // A tab would split the label into text and key hint.
    label.replace(u'\t', u' ');
    return label;
}

// Rebuilds append at the end of a menu, so in the favourites, group and folder menus the fixed
// items and their closing separator have to be added here first.
CMainMenu::CMainMenu(QMenuBar *bar, QObject *parent) : QObject(parent)
{
    QMenu *file = AddMenu(bar, Tr("ファイル(&F)"));
    AddItem(file, 57600, Tr("新しいグループタブ(&N)\tCtrl+N"));
    file->addSeparator();
    AddItem(file, 41021, Tr("前回終了時のタブを復元(&R)"));
    AddItem(file, 41024, Tr("前回終了時のタブを復元 - 現在のタブは閉じる(&A)"));
    QMenu *closed = AddSubMenu(file, Tr("最近閉じたタブ(&T)"));
    connect(closed, &QMenu::aboutToShow, this, &CMainMenu::RebuildClosedTabs);
    file->addSeparator();
    AddItem(file, 41027, Tr("終了時にウィンドウの位置を保存する(&W)"), true);
    AddItem(file, 41034, Tr("現在の設定を保存する(&S)"));
    file->addSeparator();
    AddItem(file, 57665, Tr("アプリケーションの終了(&X)"));
    // The closed-tab list is also refreshed when the File menu opens, so the
    // sub-menu's enabled state is right before it is hovered.
    connect(file, &QMenu::aboutToShow, this, &CMainMenu::RebuildClosedTabs);

    QMenu *edit = AddMenu(bar, Tr("編集(&E)"));
    AddItem(edit, 40021, Tr("元に戻す(&U)\tCtrl+Z"));
    edit->addSeparator();
    AddItem(edit, 40022, Tr("切り取り(&T)\tCtrl+X"));
    AddItem(edit, 40023, Tr("コピー(&C)\tCtrl+C"));
    AddItem(edit, 40024, Tr("貼り付け(&P)\tCtrl+V"));
    edit->addSeparator();
    AddItem(edit, 40025, Tr("すべて選択(&A)"));
    AddItem(edit, 40026, Tr("選択の切り替え(&I)"));
    AddItem(edit, 40027, Tr("選択の解除(&N)"));

    QMenu *view = AddMenu(bar, Tr("表示(&W)"));
    AddItem(view, 230, Tr("アドレス バー"), true);
    AddItem(view, 231, Tr("検索 バー"), true);
    AddItem(view, 59393, Tr("ステータス バー(&S)"), true);
    view->addSeparator();
    QMenu *looks = AddSubMenu(view, Tr("アプリケーションの外観(&A)"));
    // One group spans this sub-menu and the Office 2007 one below it, so choosing a look in either
    // clears the mark in the other.
    m_looks = new QActionGroup(this);
    // At most one look is marked, and a click on the marked one may clear it, which a strictly
    // exclusive group would refuse.
    m_looks->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const LookItem &look : kLooks)
        m_looks->addAction(AddItem(looks, look.id, Tr(look.text), true));
    QMenu *office = AddSubMenu(looks, Tr("Office 2007(&7)"));
    for (const LookItem &look : kOffice2007)
        m_looks->addAction(AddItem(office, look.id, Tr(look.text), true));
    view->addSeparator();
    AddItem(view, 139, Tr("ウィンドウマネージャー"));

    QMenu *favorites = AddMenu(bar, Tr("お気に入り(&A)"));
    AddItem(favorites, 40100, Tr("お気に入りに追加(&A)"));
    AddItem(favorites, 40101, Tr("グループをお気に入りに追加(&G)"));
    favorites->addSeparator();
    connect(favorites, &QMenu::aboutToShow, this, &CMainMenu::RebuildFavorites);

    QMenu *group = AddMenu(bar, Tr("グループタブ(&G)"));
    AddItem(group, 40200, Tr("名前の変更(&N)"));
    AddItem(group, 40201, Tr("タブを閉じる(&C)"));
    AddCloseMany(group, 40203, Tr("全タブを閉じる(&A)"));
    AddItem(group, 40207, Tr("前のグループへタブを配置"));
    AddItem(group, 40208, Tr("次のグループへタブを配置"));
    group->addSeparator();
    connect(group, &QMenu::aboutToShow, this, &CMainMenu::RebuildGroupList);

    QMenu *folder = AddMenu(bar, Tr("フォルダタブ(&V)"));
    AddItem(folder, 40306, Tr("名前の変更(&N)"));
    AddItem(folder, 40300, Tr("タブを閉じる(&C)"));
    AddCloseMany(folder, 40302, Tr("全てのタブを閉じる(&A)"));
    folder->addSeparator();
    connect(folder, &QMenu::aboutToShow, this, &CMainMenu::RebuildFolderTabList);

    QMenu *tools = AddMenu(bar, Tr("ツール(&T)"));
    AddItem(tools, 40400, Tr("フォルダ オプション(&O)"));
    AddItem(tools, 40401, Tr("検索(&E)"));
    AddItem(tools, 40402, Tr("Kestrune の設定(&K)"));
    tools->addSeparator();
    AddItem(tools, 40405, Tr("ネットワークドライブの割り当て(&N)"));
    AddItem(tools, 40406, Tr("ネットワークドライブの切断(&D)"));
    tools->addSeparator();
    QMenu *special = AddSubMenu(tools, Tr("特殊フォルダ(&S)"));
    // Tied to the Tools menu and not to the sub-menu itself, because the rebuild also enables or
    // disables the sub-menu's entry.
    connect(tools, &QMenu::aboutToShow, this, &CMainMenu::RebuildSpecialFolders);
    QMenu *own = AddSubMenu(tools, Tr("Kestrune(&B)"));
    AddItem(own, 40403, Tr("実行ファイルのフォルダ(&E)"));
    AddItem(own, 40404, Tr("ユーザーのフォルダ(&U)"));
    Q_UNUSED(special);

    QMenu *help = AddMenu(bar, Tr("ヘルプ(&H)"));
    AddItem(help, 57664, Tr("バージョン情報(&A)..."));
    AddItem(help, 41000, Tr("Kestrune のウェブページ(&W)"));

    // Comes last: it looks up three menus and the item 139, which have to be registered by then.
    SetGroupTabsShown(false);
}

QMenu *CMainMenu::AddMenu(QMenuBar *bar, const QString &title)
{
    QMenu *menu = bar->addMenu(title);
    // The key is the whole translated title with its mnemonic. Sub-menus go into the same hash, so
    // a repeated title would replace the earlier menu.
    m_menus.insert(title, menu);
    return menu;
}

QMenu *CMainMenu::AddSubMenu(QMenu *menu, const QString &title)
{
    QMenu *sub = menu->addMenu(title);
    m_menus.insert(title, sub);
    return sub;
}

// Uses four consecutive ids: 40203 takes 40203 to 40206 in the group menu, and 40302 takes 40302
// to 40305 in the folder menu. The fixed ids around them must leave that room.
void CMainMenu::AddCloseMany(QMenu *menu, int firstId, const QString &closeAllText)
{
    // Both tab menus share this sub-menu; its title is a key of neither.
    QMenu *many = menu->addMenu(Tr(CTabCloser::SeveralCaption));
    AddItem(many, firstId, Tr(CTabCloser::RightCaption));
    AddItem(many, firstId + 1, Tr(CTabCloser::LeftCaption));
    AddItem(many, firstId + 2, Tr(CTabCloser::OtherCaption));
    AddItem(many, firstId + 3, closeAllText);
}

QAction *CMainMenu::AddItem(QMenu *menu, int id, const QString &text, bool checkable)
{
    // Text after a tab is only displayed as a key hint; no shortcut is set on the action here.
    QAction *action = menu->addAction(text);
    action->setData(id);
    action->setCheckable(checkable);
    // A checkable item has already flipped its mark when this runs.
    connect(action, &QAction::triggered, this, [this, id] { Q_EMIT CommandTriggered(id); });
    m_actions.insert(id, action);
    m_order.append(id);
    return action;
}

// List items stay out of m_actions and m_order, so Action and Ids know only fixed items and keep
// no pointer to an action that the next rebuild deletes.
QAction *CMainMenu::AddDynamic(QMenu *menu, QList<QAction *> &region, int id, const QString &label)
{
    QAction *action = menu->addAction(LabelFromData(label));
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { Q_EMIT CommandTriggered(id); });
    region.append(action);
    return action;
}

void CMainMenu::Clear(QList<QAction *> &region)
{
    // Deleting an action also takes it out of its menu. Pointers to it that were handed out
    // earlier, by DynamicActions for example, are invalid from here on.
    qDeleteAll(region);
    region.clear();
}

void CMainMenu::SetGroupTabsShown(bool shown)
{
    // The entry in the menu bar is the menu's own action, so that is what gets hidden; hiding the
    // QMenu would only close its popup.
    for (const char *title : {"編集(&E)", "グループタブ(&G)", "フォルダタブ(&V)"})
        m_menus.value(Tr(title))->menuAction()->setVisible(shown);
    m_actions.value(139)->setVisible(shown);
}

// An id that belongs to no look clears all the marks. setChecked does not emit triggered, so no
// command is sent from here.
void CMainMenu::SetLookChecked(int id)
{
    for (QAction *action : m_looks->actions())
        action->setChecked(action->data().toInt() == id);
}

void CMainMenu::RebuildGroupList()
{
    // List and map are emptied before the source is tested, so without a source nothing of the
    // previous list remains.
    Clear(m_groupList);
    m_groupMap.clear();
    if (!groupTabs)
        return;
    QMenu *menu = m_menus.value(Tr("グループタブ(&G)"));
    // Ids follow the order of the source: the third group tab gets 40222. The range holds 80
    // entries, 40220 to 40299, and later ones are left out.
    int id = GroupListFirst;
    for (const GroupTabEntry &entry : groupTabs()) {
        // Past the range the next id would be a folder-tab command.
        if (id > GroupListLast)
            break;
        QAction *action = AddDynamic(menu, m_groupList, id, entry.label);
        action->setCheckable(true);
        action->setChecked(entry.active);
        m_groupMap.insert(id, entry.window);
        ++id;
    }
}

void CMainMenu::RebuildFolderTabList()
{
    Clear(m_folderTabList);
    m_folderTabMap.clear();
    if (!folderTabs)
        return;
    QMenu *menu = m_menus.value(Tr("フォルダタブ(&V)"));
    const QList<FolderTabEntry> tabs = folderTabs();
    for (int index = 0; index < tabs.size(); ++index) {
        // The id encodes the position: the tab at index 5 gets 40325, and FolderTabFor(40325)
        // gives 5 back. The index is the one at rebuild time and does not follow tabs that move
        // later.
        const int id = FolderTabListFirst + index;
        if (id > FolderTabListLast)
            break;
        QAction *action = AddDynamic(menu, m_folderTabList, id, tabs[index].label);
        action->setCheckable(true);
        action->setChecked(tabs[index].active);
        m_folderTabMap.insert(id, index);
    }
}

void CMainMenu::RebuildSpecialFolders()
{
    QMenu *menu = m_menus.value(Tr("特殊フォルダ(&S)"));
    Clear(m_specialList);
    m_specialMap.clear();
    int id = SpecialFirst;
    for (const CSpecialFolderTable::Entry &folder : CSpecialFolderTable::MenuFolders()) {
        // 90 folders fit, 40410 to 40499; the rest of the table is not listed.
        if (id > SpecialLast)
            break;
        AddDynamic(menu, m_specialList, id, folder.name);
        m_specialMap.insert(id, folder.item);
        ++id;
    }
    // With nothing to list, the sub-menu's entry is greyed out.
    menu->setEnabled(!m_specialList.isEmpty());
}

void CMainMenu::RebuildFavorites()
{
    Clear(m_favoriteList);
    if (!favorites)
        return;
    QMenu *menu = m_menus.value(Tr("お気に入り(&A)"));
    for (const Entry &entry : favorites()) {
        // These ids come from the source and are not counted here. An entry outside the range is
        // skipped without ending the loop, so later ones still appear.
        if (entry.id >= FavoriteFirst && entry.id <= FavoriteLast)
            AddDynamic(menu, m_favoriteList, entry.id, entry.label);
    }
}

void CMainMenu::RebuildClosedTabs()
{
    QMenu *menu = m_menus.value(Tr("最近閉じたタブ(&T)"));
    Clear(m_closedList);
    // No early return without a source: the sub-menu still has to be disabled below.
    if (closedTabs) {
        for (const Entry &entry : closedTabs()) {
            if (entry.id >= ClosedFirst && entry.id <= ClosedLast)
                AddDynamic(menu, m_closedList, entry.id, entry.label);
        }
    }
    menu->setEnabled(!m_closedList.isEmpty());
}

QWidget *CMainMenu::GroupTabFor(int id) const
{
    // Null both for an id that is not in the list and for a window destroyed since the rebuild,
    // because the map holds QPointers.
    return m_groupMap.value(id);
}

int CMainMenu::FolderTabFor(int id) const
{
    // The default has to be given, since the hash would otherwise answer 0, which is a valid tab
    // index.
    return m_folderTabMap.value(id, -1);
}

std::optional<CItemIdList> CMainMenu::SpecialFolderFor(int id) const
{
    const auto it = m_specialMap.constFind(id);
    if (it == m_specialMap.constEnd())
        return std::nullopt;
    return *it;
}

// Both bounds are inclusive. The result is ordered region by region, not sorted by id, and its
// pointers last only until the list they belong to is rebuilt.
QList<QAction *> CMainMenu::DynamicActions(int firstId, int lastId) const
{
    QList<QAction *> found;
    for (const QList<QAction *> *region :
        {&m_favoriteList, &m_groupList, &m_folderTabList, &m_specialList, &m_closedList}) {
        for (QAction *action : *region) {
            const int id = action->data().toInt();
            if (id >= firstId && id <= lastId)
                found.append(action);
        }
    }
    return found;
}
