/*
 * Implements a tree of records in which each record owns its children and holds a plain pointer
 * back to its parent. Insert sets that pointer and Take clears it, so it matches the list the
 * record is in. AddEntry and AddChild leave creation to the virtual CreateEntry and CreateChild
 * and then set the path; the base versions create nothing, so a derived class decides what it can
 * hold.
 */
#include "CFavoriteData.h"

#include "favorites/CFavoriteManager.h"

CFavoriteData::~CFavoriteData() = default;

void CFavoriteData::Open(int, bool)
{ }

CFavoriteData *CFavoriteData::AddEntry(
    int type, const QString &name, const QString &path, bool overwrite)
{
    CFavoriteData *record = CreateEntry(type, name, overwrite);
    if (record)
        record->SetPath(path);
    return record;
}

CFavoriteData *CFavoriteData::CreateEntry(int, const QString &, bool)
{
    return nullptr;
}

CFavoriteData *CFavoriteData::AddChild(const QString &name, const QString &path, bool overwrite)
{
    CFavoriteData *record = CreateChild(name, overwrite);
    if (record)
        record->SetPath(path);
    return record;
}

CFavoriteData *CFavoriteData::CreateChild(const QString &, bool)
{
    return nullptr;
}

CFavoriteData *CFavoriteData::At(int index) const
{
    return index >= 0 && index < Count() ? m_children[size_t(index)].get() : nullptr;
}

int CFavoriteData::IndexOf(const CFavoriteData *record) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_children[size_t(i)].get() == record)
            return i;
    }
    return -1;
}

CFavoriteData *CFavoriteData::Insert(int index, std::unique_ptr<CFavoriteData> record)
{
    if (!record)
        return nullptr;
    if (index < 0 || index > Count())
        index = Count();
    record->m_parent = this;
    // The vector may reallocate, but it stores pointers, so the addresses of the records
    // themselves do not change.
    return m_children.insert(m_children.begin() + index, std::move(record))->get();
}

std::unique_ptr<CFavoriteData> CFavoriteData::Take(int index)
{
    if (index < 0 || index >= Count())
        return nullptr;
    std::unique_ptr<CFavoriteData> record = std::move(m_children[size_t(index)]);
    // The move left an empty pointer in the slot, which has to go so that the list holds no null
    // children.
    m_children.erase(m_children.begin() + index);
    record->m_parent = nullptr;
    return record;
}

CFavoriteData *CFavoriteData::FindByName(const QString &name) const
{
    for (const std::unique_ptr<CFavoriteData> &child : m_children) {
        if (child->Name() == name)
            return child.get();
    }
    return nullptr;
}

CFavoriteManager *CFavoriteData::Manager() const
{
    const CFavoriteData *record = this;
    while (record->m_parent)
        record = record->m_parent;
    // A record removed with Take() is the root of its own tree, so the cast gives null until it is
    // inserted again.
    return dynamic_cast<CFavoriteManager *>(const_cast<CFavoriteData *>(record));
}
