#pragma once

#include "shellkit/core/CItemIdList.h"

#include <QString>

// The tree names its folders by key: the absolute path, exactly as the file
// system spells it.
class CShellTreeKey
{
public:
    static CItemIdList ItemOf(const QString &key);
    // Empty for an item that is not a local file.
    static QString KeyOf(const CItemIdList &item);
    // The parent of a key, itself for "/".
    static QString Up(const QString &key);
    // The last name of a key, the key itself for "/".
    static QString Last(const QString &key);
};
