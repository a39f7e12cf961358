/*
 * Appends and destroys the owned bindings of one key string; the raw pointer from Add stays valid
 * as the vector grows, until its binding is removed.
 */
#include "CKeyCommandArray.h"

#include <algorithm>

CKeyCommand *CKeyCommandArray::Add(std::unique_ptr<CKeyCommand> command)
{
    m_elements.push_back(std::move(command));
    return m_elements.back().get();
}

bool CKeyCommandArray::Remove(const CKeyCommand *command)
{
    const auto it = std::find_if(m_elements.begin(), m_elements.end(),
        [command](
            const std::unique_ptr<CKeyCommand> &element) { return element.get() == command; });
    if (it == m_elements.end())
        return false;
    m_elements.erase(it);
    return true;
}
