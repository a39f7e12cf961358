#pragma once

#include "shellkit/core/CItemIdList.h"

#include <QByteArray>
#include <QSet>
#include <QString>

// The tree names its nodes by key. A folder reached the way path-to-item
// reaches its path is keyed by that path, exactly as the file system spells
// it; every other chain (the virtual folders, remote items, a local folder
// reached another way, such as the home folder under "/") by its segments
// behind a NUL, which no path starts with. So one node per chain, and a path
// finds the node the list would name.
class CShellTreeKey
{
public:
    // What the keys of one listing's children depend on, read once.
    struct Canon
    {
        QByteArray home;
        QSet<QString> mounts;
        static Canon Now();
    };

    static CItemIdList ItemOf(const QString &key);
    static QString KeyOf(const CItemIdList &item);
    // The key of a folder's child, without reading the mount table per child.
    static QString ChildKey(const QString &parentKey, const QString &segment, const Canon &canon);
    // The key of a local path (the chain path-to-item gives it).
    static QString KeyOfPath(const QString &path);
    static bool IsPathKey(const QString &key) { return key.startsWith(QLatin1Char('/')); }
    // The parsing name of a key's item (the path itself for path keys).
    static QString ParsingName(const QString &key);
};
