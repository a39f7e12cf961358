#pragma once

#include "app/CMainMenu.h"
#include "shellkit/core/CItemIdList.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The folders of the folder tabs closed during this run, oldest first, each
// once (exact comparison), and the menu "最近閉じたタブ(&T)" made from them.
// Lives only for the run.
class CClosedTabHistory
{
public:
    // Turns a parsing path into an item, or none when it names nothing now.
    using Resolver = std::function<std::optional<CItemIdList>(const QString &path)>;

    CClosedTabHistory();

    // Local folders are checked with a bounded wait (one that does not
    // answer is kept); other schemes are only parsed, as a check could hang
    // on a server or need a mount.
    static std::optional<CItemIdList> Resolve(const QString &path);
    void SetResolver(Resolver resolver) { m_resolve = std::move(resolver); }

    // Drops the folder's earlier entry and every entry that no longer
    // resolves, then appends the folder as the newest.
    void Record(const CItemIdList &folder);
    void Record(const QString &path);
    const QStringList &Entries() const { return m_entries; }

    // The menu items, newest first, ids 40500 to 40599, labelled
    // "<name>  -  [ <path> ]"; entries that do not resolve use no id. The
    // ids are remembered for PathFor until the next call.
    QList<CMainMenu::Entry> MenuEntries();
    // The path a menu id stood for at the last MenuEntries; empty if none.
    QString PathFor(int id) const { return m_menuPaths.value(id); }

private:
    QStringList m_entries;
    QHash<int, QString> m_menuPaths;
    Resolver m_resolve;
};
