/*
 * Converts between item chains and one contiguous byte block. Encoding writes the lists into a
 * separate buffer while noting where each begins, then puts the count and offset table in front.
 * Decoding walks the table, bounds each read by the block size, and hands out results only after
 * the last list has passed. The two sides share the rule that a parent list may be empty, meaning
 * the root, while an item list may not.
 */
#include "CIdListArray.h"

#include <QtEndian>

namespace {

// A segment's size field counts itself, so the text may take 0xFFFF - 2 bytes.
constexpr qsizetype MaxSegmentChars = (0xFFFF - 2) / 2;

bool AppendList(QByteArray *out, const QStringList &segments)
{
    for (const QString &s : segments) {
        // An empty segment would get size 2, which ReadList rejects. The longest allowed, 32766
        // units, gives size 65534 and still fits the 16-bit field.
        if (s.isEmpty() || s.size() > MaxSegmentChars)
            return false;
        // For "ab" this is 2 + 2 * 2 = 6, followed by four bytes of text.
        const quint16 cb = quint16(2 + 2 * s.size());
        char size[2];
        qToLittleEndian(cb, size);
        out->append(size, 2);
        for (QChar c : s) {
            char unit[2];
            qToLittleEndian(c.unicode(), unit);
            out->append(unit, 2);
        }
    }
    out->append("\0\0", 2);
    return true;
}

// Reads one list at offset; false when it runs past the block, has a size
// below the header's own, an odd text length or an empty segment.
bool ReadList(const QByteArray &block, quint64 offset, QStringList *segments)
{
    const quint64 size = quint64(block.size());
    const auto *data = reinterpret_cast<const uchar *>(block.constData());
    quint64 pos = offset;
    for (;;) {
        // pos is 64-bit and starts from a 32-bit offset, so these sums cannot wrap.
        if (pos + 2 > size)
            return false;
        const quint16 cb = qFromLittleEndian<quint16>(data + pos);
        if (cb == 0)
            return true;
        // A minimum of 4 also guarantees that pos advances, so the loop ends.
        if (cb < 4 || (cb % 2) != 0 || pos + cb > size)
            return false;
        QString s;
        s.resize((cb - 2) / 2);
        for (qsizetype i = 0; i < s.size(); ++i)
            s[i] = QChar(qFromLittleEndian<quint16>(data + pos + 2 + 2 * quint64(i)));
        segments->append(s);
        pos += cb;
    }
}

} // namespace

QByteArray CIdListArray::Encode(const CItemIdList &parent, const QList<QStringList> &relative)
{
    const quint32 n = quint32(relative.size());
    QByteArray lists;
    QList<quint32> offsets;
    // Two items give 4 + 4 * 3 = 16: the parent list starts at 16, and with a root parent, whose
    // list is just the 2-byte terminator, the first item starts at 18.
    const quint32 header = 4 + 4 * (n + 1);
    offsets.append(header);
    if (!AppendList(&lists, parent.Segments()))
        return {};
    for (const QStringList &r : relative) {
        if (r.isEmpty())
            return {};
        // Must be taken before the append, while the buffer's size is still this list's start.
        offsets.append(header + quint32(lists.size()));
        if (!AppendList(&lists, r))
            return {};
    }
    QByteArray block(header, '\0');
    qToLittleEndian(n, block.data());
    for (quint32 i = 0; i <= n; ++i)
        qToLittleEndian(offsets[i], block.data() + 4 + 4 * i);
    return block + lists;
}

QByteArray CIdListArray::Encode(const QList<CItemIdList> &items)
{
    // No items still yields a valid block of 10 bytes: count 0, one offset and an empty parent
    // list.
    if (items.isEmpty())
        return Encode(CItemIdList(), {});
    // The deepest ancestor shared by all, strictly above each item.
    QStringList common = items.first().Parent().Segments();
    for (const CItemIdList &item : items) {
        const QStringList &s = item.Segments();
        qsizetype k = 0;
        // Stopping at s.size() - 1 leaves each item at least one segment of its own. Items a/b and
        // a/b/c share only a, and become b and b/c.
        while (k < common.size() && k < s.size() - 1 && common[k] == s[k])
            ++k;
        common = common.mid(0, k);
    }
    QList<QStringList> relative;
    for (const CItemIdList &item : items)
        relative.append(item.Segments().mid(common.size()));
    return Encode(CItemIdList(common), relative);
}

bool CIdListArray::Decode(
    const QByteArray &block, CItemIdList *parent, QList<QStringList> *relative)
{
    *parent = CItemIdList();
    relative->clear();
    const quint64 size = quint64(block.size());
    if (size < 4)
        return false;
    const auto *data = reinterpret_cast<const uchar *>(block.constData());
    // Held in 64 bits so that the header size cannot wrap for a huge count; the check below then
    // bounds the table before it is read.
    const quint64 n = qFromLittleEndian<quint32>(data);
    const quint64 header = 4 + 4 * (n + 1);
    if (header > size)
        return false;
    QStringList parentSegments;
    QList<QStringList> lists;
    for (quint64 i = 0; i <= n; ++i) {
        const quint64 offset = qFromLittleEndian<quint32>(data + 4 + 4 * i);
        // An offset below header would read the count or the table as a list.
        if (offset < header || offset >= size)
            return false;
        QStringList segments;
        if (!ReadList(block, offset, &segments))
            return false;
        if (i == 0) {
            parentSegments = segments;
        } else {
            if (segments.isEmpty())
                return false;
            lists.append(segments);
        }
    }
    *parent = CItemIdList(parentSegments);
    *relative = lists;
    return true;
}

QList<CItemIdList> CIdListArray::DecodeItems(const QByteArray &block, CItemIdList *parent)
{
    CItemIdList p;
    QList<QStringList> relative;
    QList<CItemIdList> items;
    // Decode empties its outputs first, so after a failure the parent handed back is the root.
    if (Decode(block, &p, &relative)) {
        for (const QStringList &r : relative)
            items.append(CItemIdList(p.Segments() + r));
    }
    if (parent)
        *parent = p;
    return items;
}
