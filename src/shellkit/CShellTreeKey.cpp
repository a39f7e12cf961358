/*
 * Converts between a tree key and the item chain it names. A key starting with a slash is a local
 * path, other keys are segments behind NULs. KeyOf picks the path form only when the path leads
 * back to the same item; ChildKey works out a child's form from the parent key and a Canon read
 * beforehand.
 */
#include "shellkit/CShellTreeKey.h"

#include "shellkit/core/CShellName.h"
#include "shellkit/core/CShellNamespace.h"

namespace {
const QChar kSeparator(u'\0');

QString Encoded(const CItemIdList &item)
{
    QString key(kSeparator);
    key += item.Segments().join(kSeparator);
    return key;
}
} // namespace

CShellTreeKey::Canon CShellTreeKey::Canon::Now()
{
    Canon canon;
    canon.home = CShellNamespace::HomePath();
    for (const CShellNamespace::Drive &drive : CShellNamespace::Drives())
        canon.mounts.insert(drive.mountPath);
    return canon;
}

CItemIdList CShellTreeKey::ItemOf(const QString &key)
{
    if (IsPathKey(key))
        return CShellNamespace::LocalItem(CShellName::ToBytes(key));
    // A lone NUL is the encoding of no segments; splitting what follows it would give one empty
    // segment instead of the root.
    if (key.size() <= 1)
        return CShellNamespace::Root();
    return CItemIdList(key.mid(1).split(kSeparator));
}

QString CShellTreeKey::KeyOf(const CItemIdList &item)
{
    const QByteArray path = CShellNamespace::LocalPath(item);
    if (!path.isEmpty() && CShellNamespace::LocalItem(path) == item)
        return CShellName::FromBytes(path);
    return Encoded(item);
}

QString CShellTreeKey::KeyOfPath(const QString &path)
{
    return KeyOf(CShellNamespace::LocalItem(CShellName::ToBytes(path)));
}

QString CShellTreeKey::ChildKey(
    const QString &parentKey, const QString &segment, const Canon &canon)
{
    if (IsPathKey(parentKey)) {
        const QString path = parentKey == QLatin1String("/")
            ? QLatin1Char('/') + segment
            : parentKey + QLatin1Char('/') + segment;
        const QByteArray bytes = CShellName::ToBytes(parentKey);
        // The added slash keeps /home/ab from counting as inside /home/a.
        const bool underHome
            = canon.home != "/" && (bytes == canon.home || bytes.startsWith(canon.home + '/'));
        // Inside the home folder its chain always wins; elsewhere the home
        // folder itself and every mount point start chains of their own.
        if (underHome || (CShellName::ToBytes(path) != canon.home && !canon.mounts.contains(path)))
            return path;
        // With home /home/me, child me of /home gets the segment form, while child docs of
        // /home/me stays the path /home/me/docs.
        return Encoded(ItemOf(parentKey).Child(segment));
    }
    const CItemIdList parent = ItemOf(parentKey);
    // A local folder reached another way has only such children.
    if (!CShellNamespace::LocalPath(parent).isEmpty())
        return parentKey + kSeparator + segment;
    // A child of a virtual folder may have a path of its own, so KeyOf's round trip decides.
    return KeyOf(parent.Child(segment));
}

QString CShellTreeKey::ParsingName(const QString &key)
{
    return IsPathKey(key) ? key : CShellNamespace::ParsingName(ItemOf(key));
}
