/*
 * Hands out a list of strings from one stored position, which Reset returns to the start.
 */
#include "CEnumString.h"

CEnumString::Result CEnumString::Next(int wanted, QStringList *strings)
{
    if (strings)
        strings->clear();
    if (m_strings.isEmpty() || m_position >= m_strings.size())
        return Result::False;
    while (wanted > 0 && m_position < m_strings.size()) {
        if (strings)
            strings->append(m_strings.at(m_position));
        ++m_position;
        --wanted;
    }
    return Result::Ok;
}

CEnumString::Result CEnumString::Skip(int count)
{
    // With five strings at position 2, skipping 2 lands on 4, but skipping 3 fails.
    if (m_strings.isEmpty() || count < 0 || qint64(m_position) + count >= m_strings.size())
        return Result::False;
    m_position += count;
    return Result::Ok;
}

CEnumString::Result CEnumString::Reset()
{
    m_position = 0;
    return Result::Ok;
}
