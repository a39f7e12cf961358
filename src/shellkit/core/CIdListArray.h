#pragma once

#include "CItemIdList.h"

#include <QByteArray>
#include <QList>

// The "Shell IDList Array" block: a 32-bit count n, then n + 1 byte offsets
// from the start of the block (all little-endian). Offset 0 locates the
// parent folder's absolute list, offsets 1 to n the items' lists relative to
// it. A list is a run of segments, each a 16-bit size (counting itself) and
// the segment's UTF-16 text, ended by a size of 0.
class CIdListArray
{
public:
    // Empty when a relative list is empty or a segment is too long to encode.
    static QByteArray Encode(const CItemIdList &parent, const QList<QStringList> &relative);
    // Items of any parents: the parent written is their deepest common ancestor.
    static QByteArray Encode(const QList<CItemIdList> &items);

    // Checks the whole block (size, count, every offset, every list). On any
    // fault returns false and leaves parent and items empty.
    static bool Decode(const QByteArray &block, CItemIdList *parent, QList<QStringList> *relative);
    // The absolute items of a block; none for a malformed one.
    static QList<CItemIdList> DecodeItems(const QByteArray &block, CItemIdList *parent = nullptr);
};
