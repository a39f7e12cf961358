#pragma once

#include "shellkit/core/CItemIdList.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QWidget;

// The main frame's menu bar: fixed items carry their command id as action
// data, and the lists that depend on what is open are rebuilt each time their
// menu opens, each inside its own id range. The menus "編集(&E)",
// "グループタブ(&G)" and "フォルダタブ(&V)" and the item 139 are shown only
// while group tabs exist.
class CMainMenu : public QObject
{
    Q_OBJECT
public:
    enum Range : int {
        FavoriteFirst = 40102,
        FavoriteLast = 40199,
        GroupListFirst = 40220,
        GroupListLast = 40299,
        FolderTabListFirst = 40320,
        FolderTabListLast = 40399,
        SpecialFirst = 40410,
        SpecialLast = 40499,
        ClosedFirst = 40500,
        ClosedLast = 40599,
    };

    struct GroupTabEntry
    {
        QString label;
        QPointer<QWidget> window;
        bool active = false;
    };
    struct FolderTabEntry
    {
        QString label;
        bool active = false;
    };
    struct Entry
    {
        int id;
        QString label;
    };
    explicit CMainMenu(QMenuBar *bar, QObject *parent = nullptr);

    QAction *Action(int id) const { return m_actions.value(id); }
    QMenu *Menu(const QString &name) const { return m_menus.value(name); }
    // Ids of the fixed items, in menu order.
    QList<int> Ids() const { return m_order; }
    void SetGroupTabsShown(bool shown);
    void SetLookChecked(int id);

    // Sources of the lists; the owners of group tabs, folder tabs,
    // favourites and the closed-tab history fill them in.
    std::function<QList<GroupTabEntry>()> groupTabs;
    std::function<QList<FolderTabEntry>()> folderTabs;
    std::function<QList<Entry>()> favorites;
    std::function<QList<Entry>()> closedTabs;

    void RebuildGroupList();
    void RebuildFolderTabList();
    void RebuildSpecialFolders();
    void RebuildFavorites();
    void RebuildClosedTabs();

    // What the last rebuild recorded under a dynamic id.
    QWidget *GroupTabFor(int id) const;
    int FolderTabFor(int id) const; // -1 when none
    std::optional<CItemIdList> SpecialFolderFor(int id) const;
    QList<QAction *> DynamicActions(int firstId, int lastId) const;

    // A name from data as a menu label: "&" stays a visible "&".
    static QString LabelFromData(const QString &text);

Q_SIGNALS:
    void CommandTriggered(int id);

private:
    QMenu *AddMenu(QMenuBar *bar, const QString &title);
    QMenu *AddSubMenu(QMenu *menu, const QString &title);
    void AddCloseMany(QMenu *menu, int firstId, const QString &closeAllText);
    QAction *AddItem(QMenu *menu, int id, const QString &text, bool checkable = false);
    QAction *AddDynamic(QMenu *menu, QList<QAction *> &region, int id, const QString &label);
    static void Clear(QList<QAction *> &region);

    QHash<int, QAction *> m_actions;
    QList<int> m_order;
    QHash<QString, QMenu *> m_menus;
    QActionGroup *m_looks = nullptr;

    QList<QAction *> m_groupList;
    QHash<int, QPointer<QWidget>> m_groupMap;
    QList<QAction *> m_folderTabList;
    QHash<int, int> m_folderTabMap;
    QList<QAction *> m_specialList;
    QHash<int, CItemIdList> m_specialMap;
    QList<QAction *> m_favoriteList;
    QList<QAction *> m_closedList;
};
