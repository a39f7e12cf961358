#pragma once

#include <QMetaType>
#include <QStringList>

// An absolute item of the namespace: the chain of segments from the root
// (the virtual desktop, which has none). Immutable and cheap to copy; equality
// and parenthood compare segments exactly.
class CItemIdList
{
public:
    CItemIdList() = default;
    explicit CItemIdList(QStringList segments)
        : m_segments(std::move(segments))
    {
    }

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

private:
    QStringList m_segments;
};

Q_DECLARE_METATYPE(CItemIdList)
