#pragma once

#include "commands/CKeyCommand.h"

#include <QString>
#include <memory>
#include <vector>

// All bindings of one key or gesture string, in the order they were loaded
// or added. Owns its bindings; an empty array counts as unbound.
class CKeyCommandArray
{
public:
    explicit CKeyCommandArray(const QString &key) : m_key(key) { }

    const QString &Key() const { return m_key; }
    int GetSize() const { return int(m_elements.size()); }
    bool IsEmpty() const { return m_elements.empty(); }
    CKeyCommand *GetAt(int index) const
    {
        return index >= 0 && index < GetSize() ? m_elements[size_t(index)].get() : nullptr;
    }
    CKeyCommand *Add(std::unique_ptr<CKeyCommand> command);
    // Destroys the binding; false when it is not in this array.
    bool Remove(const CKeyCommand *command);

private:
    QString m_key;
    std::vector<std::unique_ptr<CKeyCommand>> m_elements;
};
