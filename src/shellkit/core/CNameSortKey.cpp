/*
 * Orders names by a stream of 16-bit key units in which digit runs compare by value and case is
 * ignored. The same stream feeds the full key text, the three packed integers and the direct
 * comparison of two names, so these agree on the order. Sorting compares the integers first, goes
 * to full keys when they tie, and to the names' bytes when the keys tie too. Any change to the
 * units therefore changes all of these paths together.
 */
#include "CNameSortKey.h"

#include "CShellName.h"

#include <QList>
#include <algorithm>
#include <string>
#include <vector>

namespace {

// Reads a name's key units one at a time: a digit run becomes '0', its
// length without leading zeros, then its digits; other units are case-folded.
class KeyUnitReader
{
public:
    explicit KeyUnitReader(const QString &name) : m_name(name) { }

    // Produces one unit per call and returns false at the end. "a007b" yields a, '0', 1, '7', b.
    // "file9" sorts before "file10" because after the shared '0' the lengths 1 and 2 differ before
    // any digit is compared.
    bool Next(char16_t *unit)
    {
        // The length precedes the digits, since with leading zeros gone a longer run is a larger
        // number. It is capped to fit one unit.
        if (m_phase == Length) {
            m_phase = Digits;
            *unit = char16_t(qMin<qsizetype>(m_runEnd - m_digit, 0xFFFF));
            return true;
        }
        if (m_phase == Digits) {
            // A run of zeros alone has length 0 and no digits, so "0" and "00" get equal keys and
            // are told apart by their bytes.
            if (m_digit < m_runEnd) {
                *unit = m_name.at(m_digit++).unicode();
                return true;
            }
            // The run is used up without producing a unit, so this same call goes on to the next
            // character.
            m_phase = Plain;
        }
        if (m_pos >= m_name.size())
            return false;
        const char16_t c = m_name.at(m_pos).unicode();
        if (IsDigit(c)) {
            qsizetype j = m_pos;
            while (j < m_name.size() && m_name.at(j).unicode() == u'0')
                ++j;
            qsizetype end = j;
            while (end < m_name.size() && IsDigit(m_name.at(end).unicode()))
                ++end;
            // '0' keeps the run where digits sort; the length orders runs by value.
            m_digit = j;
            m_runEnd = end;
            m_pos = end;
            m_phase = Length;
            *unit = u'0';
            return true;
        }
        // ASCII letters are folded by arithmetic, 'A' (65) to 'a' (97), which spares the Unicode
        // lookup; other characters are folded one UTF-16 unit at a time.
        ++m_pos;
        *unit = c < 0x80 ? (c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c)
                         : QChar(c).toCaseFolded().unicode();
        return true;
    }

private:
    enum Phase { Plain, Length, Digits };
    static bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

    // A reference, so the name must outlive the reader.
    const QString &m_name;
    qsizetype m_pos = 0;
    qsizetype m_digit = 0;
    qsizetype m_runEnd = 0;
    Phase m_phase = Plain;
};

// Hands the key's units to emit in order until it returns false.
template<typename Emit>
void KeyUnits(const QString &name, Emit emit)
{
    KeyUnitReader reader(name);
    char16_t unit;
    while (reader.Next(&unit)) {
        if (!emit(unit))
            return;
    }
}

// Three units go in hi, whose top 16 bits are kept for the folder flag, and four each in mid and
// lo.
constexpr int kPackedUnits = 11;

// Ties of equal keys: the exact names' bytes.
int ByBytes(const QString &a, const QString &b)
{
    if (a == b)
        return 0;
    return CShellName::ToBytes(a) < CShellName::ToBytes(b) ? -1 : 1;
}

} // namespace

QString CNameSortKey::Make(const QString &name)
{
    QString key;
    key.reserve(name.size() + 4);
    KeyUnits(name, [&key](char16_t u) {
        key.append(QChar(u));
        return true;
    });
    return key;
}

void CNameSortKey::Pack(
    const QString &name, bool folderFirst, quint64 *hi, quint64 *mid, quint64 *lo)
{
    // Big-endian packing of the first eleven units: integer order = text
    // order. Bit 48 of hi is "not a folder", so folders come first when asked.
    quint64 words[3] = {0, 0, 0};
    // Unit 0 lands in bits 32 to 47 of hi, unit 3 in the top 16 bits of mid, unit 10 in the lowest
    // 16 of lo. Places past the end of a short name stay zero, so it sorts before a longer name
    // that continues it.
    int u = 0;
    KeyUnits(name, [&](char16_t c) {
        const int word = u < 3 ? 0 : (u < 7 ? 1 : 2);
        const int shift = u < 3 ? 2 - u : (u < 7 ? 6 - u : 10 - u);
        words[word] |= quint64(c) << (16 * shift);
        return ++u < kPackedUnits;
    });
    if (!folderFirst)
        words[0] |= quint64(1) << 48;
    *hi = words[0];
    *mid = words[1];
    *lo = words[2];
}

int CNameSortKey::Compare(
    const QString &keyA, const QString &nameA, const QString &keyB, const QString &nameB)
{
    // Compares by code unit without a locale, which matches the integer order of the packed words.
    const int r = keyA.compare(keyB);
    if (r != 0)
        return r;
    return ByBytes(nameA, nameB);
}

int CNameSortKey::CompareNames(const QString &a, const QString &b)
{
    // Unit by unit, without making either key.
    KeyUnitReader ra(a), rb(b);
    for (;;) {
        char16_t ua = 0, ub = 0;
        const bool moreA = ra.Next(&ua);
        const bool moreB = rb.Next(&ub);
        // When one name runs out first it is the prefix and sorts first; when both end together
        // the bytes decide.
        if (!moreA || !moreB) {
            if (moreA != moreB)
                return moreA ? 1 : -1;
            break;
        }
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    return ByBytes(a, b);
}

CNameSortKey::CNameSortKey(const QString &name, bool folderFirst) : m_key(Make(name)), m_name(name)
{
    Pack(name, folderFirst, &m_hi, &m_mid, &m_lo);
}

int CNameSortKey::Compare(const CNameSortKey &other) const
{
    // The words must be compared from hi to lo, as the earlier units are in the higher words.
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
    // Sorts small entries rather than the keys, so swaps move no strings; the index leads back to
    // the full key on a tie.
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
        return keys[size_t(a.index)].Compare(keys[size_t(b.index)]) < 0;
    });
    std::vector<int> order;
    order.reserve(entries.size());
    for (const Entry &e : entries)
        order.push_back(e.index);
    return order;
}

std::vector<int> CNameSortKey::SortedOrder(
    int count, const std::function<QString(int)> &name, const std::function<bool(int)> &isFolder)
{
    struct Entry
    {
        quint64 hi;
        quint64 mid;
        quint64 lo;
        int index;
    };
    // A negative count is treated as zero and gives an empty order.
    const size_t n = size_t(qMax(0, count));
    std::vector<Entry> entries(n);
    // Names are not kept beside the entries (a large folder's sort would
    // hold one more string per item): only runs of equal prefixes ask again.
    for (size_t i = 0; i < n; ++i) {
        Entry &e = entries[i];
        // The name lives only for this call. It is asked for again if its prefix ties, so name(i)
        // must return the same text throughout the sort.
        Pack(name(int(i)), isFolder(int(i)), &e.hi, &e.mid, &e.lo);
        e.index = int(i);
    }
    auto prefixLess = [](const Entry &a, const Entry &b) {
        if (a.hi != b.hi)
            return a.hi < b.hi;
        if (a.mid != b.mid)
            return a.mid < b.mid;
        return a.lo < b.lo;
    };
    std::sort(entries.begin(), entries.end(), prefixLess);
    // Runs of equal prefixes are ordered by their full keys, made for the
    // run alone into one buffer; the folder flag is in the prefix, so a run
    // shares it.
    struct Full
    {
        size_t offset;
        qsizetype length;
        int index;
        QString name;
    };
    std::u16string arena;
    std::vector<Full> run;
    std::vector<int> order;
    order.reserve(n);
    for (size_t begin = 0; begin < n;) {
        size_t end = begin + 1;
        // The entries are sorted, so "not less than the first" means equal to it.
        while (end < n && !prefixLess(entries[begin], entries[end]))
            ++end;
        // An entry with a unique prefix is already in its final place and needs no second name
        // lookup.
        if (end - begin == 1) {
            order.push_back(entries[begin].index);
            begin = end;
            continue;
        }
        arena.clear();
        run.clear();
        for (size_t i = begin; i < end; ++i) {
            // An offset is kept instead of a pointer because the arena may reallocate as later
            // keys are added.
            const size_t offset = arena.size();
            QString full = name(entries[i].index);
            KeyUnits(full, [&arena](char16_t u) {
                arena.push_back(u);
                return true;
            });
            run.push_back(
                {offset, qsizetype(arena.size() - offset), entries[i].index, std::move(full)});
        }
        // Taken only after the last key is in the arena, when its storage no longer moves.
        const char16_t *base = arena.data();
        std::sort(run.begin(), run.end(), [&](const Full &a, const Full &b) {
            const int r = QStringView(base + a.offset, a.length)
                              .compare(QStringView(base + b.offset, b.length));
            if (r != 0)
                return r < 0;
            // Identical names compare as equal, without converting either to bytes; std::sort does
            // not promise their relative order.
            return a.name != b.name && CShellName::ToBytes(a.name) < CShellName::ToBytes(b.name);
        });
        for (const Full &f : run)
            order.push_back(f.index);
        begin = end;
    }
    return order;
}

QList<int> CNameSortKey::SortedOrder(const QStringList &names, const QList<bool> &isFolder)
{
    // Indices beyond the end of isFolder count as not folders, so an empty list gives plain name
    // order.
    const std::vector<int> order = SortedOrder(
        int(names.size()), [&names](int i) { return names[i]; },
        [&isFolder](int i) { return i < isFolder.size() && isFolder[i]; });
    return QList<int>(order.begin(), order.end());
}
