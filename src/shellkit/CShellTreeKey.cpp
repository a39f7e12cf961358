/*
 * Converts between folder items and path keys, and splits keys as plain text without asking the
 * file system.
 */
#include "shellkit/CShellTreeKey.h"

#include "shellkit/core/CShellName.h"
#include "shellkit/core/CShellNamespace.h"

CItemIdList CShellTreeKey::ItemOf(const QString &key)
{
    return CShellNamespace::LocalItem(CShellName::ToBytes(key));
}

QString CShellTreeKey::KeyOf(const CItemIdList &item)
{
    return CShellName::FromBytes(CShellNamespace::LocalPath(item));
}

QString CShellTreeKey::Up(const QString &key)
{
    const qsizetype slash = key.lastIndexOf(QLatin1Char('/'));
    // "/a/b" gives "/a"; "/a" has its slash at 0 and gives "/".
    return slash <= 0 ? QStringLiteral("/") : key.left(slash);
}

QString CShellTreeKey::Last(const QString &key)
{
    const QString name = key.mid(key.lastIndexOf(QLatin1Char('/')) + 1);
    return name.isEmpty() ? key : name;
}
