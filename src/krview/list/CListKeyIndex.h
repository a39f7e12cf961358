#pragma once

#include <QString>
#include <functional>
#include <vector>

// The list's rows by item key: an open-addressing table of list ids with
// the key's hash beside each (linear probing, at most four fifths full).
// Keys are not kept but asked for by id when a hash matches, so a large
// folder does not hold every name twice and pays 8 bytes a slot instead of
// a hash node per row. Ids are never 0.
class CListKeyIndex
{
public:
    // The key of the record with this id, which must be in the table.
    using KeyOfId = std::function<QString(int id)>;

    explicit CListKeyIndex(KeyOfId keyOf) : m_keyOf(std::move(keyOf)) { }

    // The id mapped under key, 0 when none is.
    int Find(const QString &key) const;
    // Enters id under key, which must be what the key function will give
    // for it, unless the key is taken; returns the id the key maps to then.
    int Insert(const QString &key, int id);
    // Removes id, mapped under key; when the key no longer finds it, by a
    // scan, so no slot keeps an id that is about to be reused or freed.
    // Asks for no key: the records may be going already.
    void Remove(const QString &key, int id);
    void Reserve(size_t count);
    void Clear();
    int Size() const { return int(m_size); }

private:
    struct Slot
    {
        int id = 0;
        quint32 hash = 0;
    };

    static quint32 HashOf(const QString &key);
    size_t Home(quint32 hash) const { return hash & (m_slots.size() - 1); }
    void Rehash(size_t slotCount);
    void EraseSlot(size_t slot);

    KeyOfId m_keyOf;
    std::vector<Slot> m_slots; // size 0 or a power of two
    size_t m_size = 0;
};
