#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QStringList>

// An absolute item of the namespace: the chain of segments from the root
// (the virtual desktop, which has none). Immutable and cheap to copy; equality
// and parenthood compare segments exactly.
class CItemIdList
{
public:
    CItemIdList() = default;
    explicit CItemIdList(QStringList segments) : m_segments(std::move(segments)) { }

    bool IsRoot() const { return m_segments.isEmpty(); }
    qsizetype Count() const { return m_segments.size(); }
    const QStringList &Segments() const { return m_segments; }
    QString Last() const { return m_segments.isEmpty() ? QString() : m_segments.back(); }

    CItemIdList Parent() const;
    CItemIdList Child(const QString &segment) const;
    // True when this item is a proper ancestor of other.
    bool IsParentOf(const CItemIdList &other) const;

    friend bool operator==(const CItemIdList &a, const CItemIdList &b)
    {
        return a.m_segments == b.m_segments;
    }
    friend bool operator!=(const CItemIdList &a, const CItemIdList &b) { return !(a == b); }
    // Exact, like equality: two chains with one parsing name stay two keys.
    friend size_t qHash(const CItemIdList &id, size_t seed = 0)
    {
        return qHashRange(id.m_segments.begin(), id.m_segments.end(), seed);
    }
    // The chain below ancestor (empty when ancestor is not a parent of this).
    QStringList RelativeTo(const CItemIdList &ancestor) const
    {
        return ancestor.IsParentOf(*this) ? m_segments.mid(ancestor.m_segments.size())
                                          : QStringList();
    }

private:
    QStringList m_segments;
};

Q_DECLARE_METATYPE(CItemIdList)
