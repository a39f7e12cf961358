#pragma once

#include "CItemIdList.h"

#include <QEvent>

// One change notification: the shell's event code and one or two items
// (two for renames: old, then new). Posted to the registration's owner.
class CShellChangeEvent : public QEvent
{
public:
    CShellChangeEvent(QEvent::Type type, quint32 code, CItemIdList item1, CItemIdList item2 = {},
        bool hasItem2 = false)
        : QEvent(type)
        , m_code(code)
        , m_item1(std::move(item1))
        , m_item2(std::move(item2))
        , m_hasItem2(hasItem2)
    { }

    quint32 Code() const { return m_code; }
    const CItemIdList &Item1() const { return m_item1; }
    const CItemIdList &Item2() const { return m_item2; }
    bool HasItem2() const { return m_hasItem2; }

private:
    quint32 m_code;
    CItemIdList m_item1;
    CItemIdList m_item2;
    bool m_hasItem2;
};
