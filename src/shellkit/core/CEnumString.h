#pragma once

#include <QStringList>

// The suggestion list of an auto-complete control, handed out in the order
// the owner gave it, from a position that Next, Skip and Reset move.
class CEnumString
{
public:
    enum class Result { Ok, False };

    // The owner replaces the list; the position is kept.
    void SetStrings(const QStringList &strings) { m_strings = strings; }
    const QStringList &GetStrings() const { return m_strings; }
    int GetPosition() const { return m_position; }

    // Up to wanted strings from the position on, into strings. False only
    // when nothing is left; fewer than wanted is still Ok.
    Result Next(int wanted, QStringList *strings);
    // Ok only when the position stays inside the list: skipping exactly the
    // rest is False and leaves the position where it was.
    Result Skip(int count);
    Result Reset();
    // Same strings, same position.
    CEnumString Clone() const { return *this; }

private:
    QStringList m_strings;
    int m_position = 0;
};
