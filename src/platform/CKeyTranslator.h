#pragma once

#include <QtGlobal>

class QKeyEvent;

// Turns Qt key events into Windows virtual-key codes and the Shift, Ctrl and
// Alt flags, the form every key string, key binding and the plug-in
// interface use. Qt's key() follows the layout and Shift (Shift+1 is "!"),
// so digits and main-keyboard punctuation are taken from the key's position
// (the xkb key code, evdev code + 8, on X11 and Wayland) where one is known.
class CKeyTranslator
{
public:
    struct Key
    {
        quint32 virtualKey = 0; // 0: no code
        bool shift = false;
        bool ctrl = false;
        bool alt = false;
    };

    static Key Translate(const QKeyEvent *event);
    static quint32 VirtualKey(const QKeyEvent *event);
};
