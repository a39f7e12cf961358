/*
 * Turns names into keys whose plain code-unit comparison gives natural, case-blind order. A key
 * object also packs the start of its key into three integers, so a comparison can often end
 * without touching the strings. SortedOrder builds one such object per name, sorts small records
 * of integers plus index, and returns to the full keys only on a tie.
 */
#include "CNameSortKey.h"

#include "CShellName.h"

#include <QList>
#include <algorithm>
#include <vector>

// A digit run becomes '0', its length without leading zeros, then its digits. "File007" gives
// "file", '0', 1, "7" and "file10" gives "file", '0', 2, "10", so 7 comes before 10. "a1" and
// "a01" get equal keys and need the name comparison.
QString CNameSortKey::Make(const QString &name)
{
    QString key;
    key.reserve(name.size() + 4);
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n;) {
        const char16_t c = name.at(i).unicode();
        if (c >= u'0' && c <= u'9') {
            qsizetype j = i;
            while (j < n && name.at(j).unicode() == u'0')
                ++j;
            // A run of zeros only leaves j at its end: length 0 and no digits, which sorts before
            // "1".
            qsizetype end = j;
            while (end < n && name.at(end).unicode() >= u'0' && name.at(end).unicode() <= u'9')
                ++end;
            // '0' keeps the run where digits sort; the length orders runs by value.
            key.append(QChar(u'0'));
            key.append(QChar(char16_t(qMin<qsizetype>(end - j, 0xFFFF))));
            key.append(QStringView(name).mid(j, end - j));
            i = end;
            continue;
        }
        if (c < 0x80) {
            key.append(QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c));
        } else {
            key.append(QChar(c).toCaseFolded());
        }
        ++i;
    }
    return key;
}

int CNameSortKey::Compare(
    const QString &keyA, const QString &nameA, const QString &keyB, const QString &nameB)
{
    const int r = keyA.compare(keyB);
    if (r != 0)
        return r;
    if (nameA == nameB)
        return 0;
    // The keys tie but the names differ, as in "A" and "a"; the bytes give them a fixed order.
    const QByteArray a = CShellName::ToBytes(nameA);
    const QByteArray b = CShellName::ToBytes(nameB);
    return a < b ? -1 : 1;
}

int CNameSortKey::CompareNames(const QString &a, const QString &b)
{
    return Compare(Make(a), a, Make(b), b);
}

CNameSortKey::CNameSortKey(const QString &name, bool folderFirst) : m_key(Make(name)), m_name(name)
{
    // Big-endian packing of the first eleven units: integer order = text
    // order. Bit 48 of hi is "not a folder", so folders come first when asked.
    for (int u = 0; u < 11; ++u) {
        // Units past the end count as 0, so a shorter key sorts before its own extensions.
        const quint64 c = u < m_key.size() ? quint64(m_key.at(u).unicode()) : 0;
        if (u < 3)
            m_hi |= c << (16 * (2 - u));
        else if (u < 7)
            m_mid |= c << (16 * (6 - u));
        else
            m_lo |= c << (16 * (10 - u));
    }
    // Three units fill bits 0 to 47 of hi, so this flag outranks the text.
    if (!folderFirst)
        m_hi |= quint64(1) << 48;
}

int CNameSortKey::Compare(const CNameSortKey &other) const
{
    if (m_hi != other.m_hi)
        return m_hi < other.m_hi ? -1 : 1;
    if (m_mid != other.m_mid)
        return m_mid < other.m_mid ? -1 : 1;
    if (m_lo != other.m_lo)
        return m_lo < other.m_lo ? -1 : 1;
    return Compare(m_key, m_name, other.m_key, other.m_name);
}

std::vector<int> CNameSortKey::SortedOrder(const std::vector<CNameSortKey> &keys)
{
    struct Entry
    {
        quint64 hi;
        quint64 mid;
        quint64 lo;
        int index;
    };
    std::vector<Entry> entries;
    entries.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        entries.push_back({keys[i].m_hi, keys[i].m_mid, keys[i].m_lo, int(i)});
    std::sort(entries.begin(), entries.end(), [&keys](const Entry &a, const Entry &b) {
        if (a.hi != b.hi)
            return a.hi < b.hi;
        if (a.mid != b.mid)
            return a.mid < b.mid;
        if (a.lo != b.lo)
            return a.lo < b.lo;
        // Reached only when all three integers tie; the full keys and names then decide.
        return keys[size_t(a.index)].Compare(keys[size_t(b.index)]) < 0;
    });
    std::vector<int> order;
    order.reserve(entries.size());
    for (const Entry &e : entries)
        order.push_back(e.index);
    return order;
}

QList<int> CNameSortKey::SortedOrder(const QStringList &names, const QList<bool> &isFolder)
{
    std::vector<CNameSortKey> keys;
    keys.reserve(size_t(names.size()));
    // A name without an entry in isFolder is treated as not a folder.
    for (qsizetype i = 0; i < names.size(); ++i)
        keys.emplace_back(names[i], i < isFolder.size() && isFolder[i]);
    const std::vector<int> order = SortedOrder(keys);
    return QList<int>(order.begin(), order.end());
}
