/*
 * Derives parent and child chains as new lists, leaving the original untouched.
 */
#include "CItemIdList.h"

CItemIdList CItemIdList::Parent() const
{
    // The root is its own parent, so a loop climbing upwards must stop on IsRoot.
    if (m_segments.isEmpty())
        return *this;
    return CItemIdList(m_segments.mid(0, m_segments.size() - 1));
}

CItemIdList CItemIdList::Child(const QString &segment) const
{
    QStringList segments = m_segments;
    segments.append(segment);
    return CItemIdList(std::move(segments));
}

bool CItemIdList::IsParentOf(const CItemIdList &other) const
{
    if (other.m_segments.size() <= m_segments.size())
        return false;
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        if (m_segments[i] != other.m_segments[i])
            return false;
    }
    return true;
}
