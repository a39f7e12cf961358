#include "CListKeyIndex.h"

#include <QHash>

quint32 CListKeyIndex::HashOf(const QString &key)
{
    // Both halves: the table size takes the low bits, the slot check all.
    const size_t h = qHash(key, QHashSeed::globalSeed());
    return quint32(h ^ (quint64(h) >> 32));
}

int CListKeyIndex::Find(const QString &key) const
{
    if (m_size == 0)
        return 0;
    const quint32 hash = HashOf(key);
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = Home(hash);; slot = (slot + 1) & mask) {
        const Slot &s = m_slots[slot];
        if (s.id == 0)
            return 0;
        if (s.hash == hash && m_keyOf(s.id) == key)
            return s.id;
    }
}

int CListKeyIndex::Insert(const QString &key, int id)
{
    Q_ASSERT(id != 0);
    Reserve(m_size + 1);
    const quint32 hash = HashOf(key);
    const size_t mask = m_slots.size() - 1;
    size_t slot = Home(hash);
    for (; m_slots[slot].id != 0; slot = (slot + 1) & mask) {
        const Slot &s = m_slots[slot];
        if (s.hash == hash && m_keyOf(s.id) == key)
            return s.id;
    }
    m_slots[slot] = {id, hash};
    ++m_size;
    return id;
}

void CListKeyIndex::Remove(const QString &key, int id)
{
    if (m_size == 0)
        return;
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = Home(HashOf(key)); m_slots[slot].id != 0; slot = (slot + 1) & mask) {
        if (m_slots[slot].id == id) {
            EraseSlot(slot);
            return;
        }
    }
    for (size_t slot = 0; slot < m_slots.size(); ++slot) {
        if (m_slots[slot].id == id) {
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
    for (size_t next = (hole + 1) & mask; m_slots[next].id != 0; next = (next + 1) & mask) {
        const size_t home = Home(m_slots[next].hash);
        // Distance from home to next, and from the hole to next, around the table.
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
    }
    m_slots[hole] = Slot();
    --m_size;
}

void CListKeyIndex::Reserve(size_t count)
{
    // Four fifths full at most: probes stay short, as slots are compared by
    // their hash without looking at any record.
    if (count * 5 <= m_slots.size() * 4)
        return;
    size_t slotCount = 16;
    while (slotCount * 4 < count * 5)
        slotCount *= 2;
    Rehash(slotCount);
}

void CListKeyIndex::Rehash(size_t slotCount)
{
    std::vector<Slot> old(slotCount);
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot &s : old) {
        if (s.id == 0)
            continue;
        size_t slot = Home(s.hash);
        while (m_slots[slot].id != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = s;
    }
}

void CListKeyIndex::Clear()
{
    std::vector<Slot>().swap(m_slots);
    m_size = 0;
}
