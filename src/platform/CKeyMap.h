#pragma once

#include <QString>
#include <QtGlobal>

// Names of Windows virtual-key codes, the key codes of every key binding.
// Every instance holds the same fixed table; construction is cheap, so
// callers may make one per key press.
class CKeyMap
{
public:
    CKeyMap();

    // The name of a code; false for a code without one.
    bool Lookup(quint32 virtualKey, QString &name) const;
    // Number of named codes.
    int GetCount() const;

    // Held modifiers in the order Shift, Ctrl, Alt, each followed by "+",
    // then the key's name unless the key is a modifier itself or unnamed.
    QString GetKeyString(quint32 virtualKey, bool shift, bool ctrl, bool alt) const;

private:
    const QString *m_names; // 256 entries, null strings for unnamed codes
};
