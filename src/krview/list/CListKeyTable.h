#pragma once

#include <QString>

class QKeyEvent;

// The file list's fixed keys: key strings (modifiers in the order Shift,
// Ctrl, Alt, then the key's name) and the command each one runs.
class CListKeyTable
{
public:
    // The command of a key string; empty when the list has none for it.
    // "Enter" gives "Enter", which the list turns into opening the selection.
    static QString CommandOf(const QString &keyString);
    // The key string of a key press, empty for a key without a name.
    static QString KeyString(const QKeyEvent *event);
    // Keys that go no further once their command ran.
    static bool Consumes(const QString &keyString);
    // Keys whose command the item view would repeat with its own handling
    // (activation, its editor, copying the cell text, selecting all).
    static bool ViewRepeats(const QString &keyString);
};
