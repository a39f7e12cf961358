#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Precomputed key for the name order of the list: natural order (digit runs
// by value) ignoring case, ties broken by the exact name bytes. Keys compare
// without a collator (safe on any thread); the first eleven units are packed
// into three integers so most comparisons of a sort never leave the key.
class CNameSortKey
{
public:
    CNameSortKey() = default;
    explicit CNameSortKey(const QString &name, bool folderFirst = false);

    // <0, 0, >0; 0 only for identical names (and the same folder flag).
    int Compare(const CNameSortKey &other) const;
    bool operator<(const CNameSortKey &other) const { return Compare(other) < 0; }

    // The key text alone.
    static QString Make(const QString &name);
    static int Compare(
        const QString &keyA, const QString &nameA, const QString &keyB, const QString &nameB);
    static int CompareNames(const QString &a, const QString &b);

    // Indices of keys in ascending order.
    static std::vector<int> SortedOrder(const std::vector<CNameSortKey> &keys);
    // Indices 0..count-1 in the order of their keys, made from name(i) and
    // isFolder(i) as needed: 32 bytes per item while sorting, full keys only
    // for items whose packed prefixes tie.
    static std::vector<int> SortedOrder(int count, const std::function<QString(int)> &name,
        const std::function<bool(int)> &isFolder);
    // Indices of names in column-0 order (folders first when isFolder is given).
    static QList<int> SortedOrder(const QStringList &names, const QList<bool> &isFolder = {});

private:
    // The packed first eleven key units of name without making the key.
    static void Pack(const QString &name, bool folderFirst, quint64 *hi, quint64 *mid, quint64 *lo);

    quint64 m_hi = 0;
    quint64 m_mid = 0;
    quint64 m_lo = 0;
    QString m_key;
    QString m_name;
};
