#pragma once

#include "LISTITEMINFO.h"

#include <QString>
#include <functional>
#include <vector>

// The list's records by item key: an open-addressing table of record
// pointers (linear probing, at most half full). Keys are derived from the
// records rather than kept, so a large folder does not hold every name twice
// and pays 8 bytes a slot instead of a hash node per row.
class CListKeyIndex
{
public:
    using KeyFunction = std::function<QString(const LISTITEMINFO &)>;

    explicit CListKeyIndex(KeyFunction keyOf) : m_keyOf(std::move(keyOf)) { }

    LISTITEMINFO *Find(const QString &key) const;
    // Enters info under key, which must be what the key function gives for
    // it, unless the key is taken; returns the record the key maps to then.
    LISTITEMINFO *Insert(const QString &key, LISTITEMINFO *info);
    // Removes info, mapped under key; when the key no longer finds it, by a
    // scan, so no slot keeps a record that is about to be freed.
    void Remove(const QString &key, const LISTITEMINFO *info);
    void Reserve(size_t count);
    void Clear();
    int Size() const { return int(m_size); }

private:
    size_t Home(const QString &key) const;
    void Rehash(size_t slotCount);
    void EraseSlot(size_t slot);

    KeyFunction m_keyOf;
    std::vector<LISTITEMINFO *> m_slots; // size 0 or a power of two
    size_t m_size = 0;
};
