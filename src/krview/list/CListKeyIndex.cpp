#include "CListKeyIndex.h"

#include <QHash>

size_t CListKeyIndex::Home(const QString &key) const
{
    return size_t(qHash(key, QHashSeed::globalSeed())) & (m_slots.size() - 1);
}

LISTITEMINFO *CListKeyIndex::Find(const QString &key) const
{
    if (m_size == 0)
        return nullptr;
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = Home(key);; slot = (slot + 1) & mask) {
        LISTITEMINFO *info = m_slots[slot];
        if (!info)
            return nullptr;
        if (m_keyOf(*info) == key)
            return info;
    }
}

LISTITEMINFO *CListKeyIndex::Insert(const QString &key, LISTITEMINFO *info)
{
    Reserve(m_size + 1);
    const size_t mask = m_slots.size() - 1;
    size_t slot = Home(key);
    for (; m_slots[slot]; slot = (slot + 1) & mask) {
        if (m_keyOf(*m_slots[slot]) == key)
            return m_slots[slot];
    }
    m_slots[slot] = info;
    ++m_size;
    return info;
}

void CListKeyIndex::Remove(const QString &key, const LISTITEMINFO *info)
{
    if (m_size == 0)
        return;
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = Home(key); m_slots[slot]; slot = (slot + 1) & mask) {
        if (m_slots[slot] == info) {
            EraseSlot(slot);
            return;
        }
    }
    for (size_t slot = 0; slot < m_slots.size(); ++slot) {
        if (m_slots[slot] == info) {
            EraseSlot(slot);
            return;
        }
    }
}

void CListKeyIndex::EraseSlot(size_t slot)
{
    // Backward shift: later members of the cluster whose home lies at or
    // before the hole move into it, so every probe still ends at an empty slot.
    const size_t mask = m_slots.size() - 1;
    size_t hole = slot;
    for (size_t next = (hole + 1) & mask; m_slots[next]; next = (next + 1) & mask) {
        const size_t home = Home(m_keyOf(*m_slots[next]));
        // Distance from home to next, and from the hole to next, around the table.
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
    }
    m_slots[hole] = nullptr;
    --m_size;
}

void CListKeyIndex::Reserve(size_t count)
{
    if (count * 2 <= m_slots.size())
        return;
    size_t slotCount = 16;
    while (slotCount < count * 2)
        slotCount *= 2;
    Rehash(slotCount);
}

void CListKeyIndex::Rehash(size_t slotCount)
{
    std::vector<LISTITEMINFO *> old(slotCount, nullptr);
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (LISTITEMINFO *info : old) {
        if (!info)
            continue;
        size_t slot = Home(m_keyOf(*info));
        while (m_slots[slot])
            slot = (slot + 1) & mask;
        m_slots[slot] = info;
    }
}

void CListKeyIndex::Clear()
{
    std::vector<LISTITEMINFO *>().swap(m_slots);
    m_size = 0;
}
