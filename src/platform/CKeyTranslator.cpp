/*
 * Works out the Windows virtual-key code of a Qt key event from key(), the modifiers and, where
 * the platform supplies it, the physical position. Translate settles the Shift, Ctrl and Alt flags
 * first and hands Ctrl to VirtualKeyOf, which tries the From functions in a fixed order and takes
 * the first usable code. They return 0 for a key they do not know, so 0 means "try the next"
 * inside and "no code" to the caller. The order matters because one key() value can stand for
 * different keys: "*" is 0x6A on the number pad but '8' on the main keyboard.
 */
#include "CKeyTranslator.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <linux/input-event-codes.h>

namespace {

constexpr quint32 kXkbOffset = 8; // xkb key code = evdev code + 8

bool ScanCodesArePositions()
{
    // Platforms whose native scan codes are xkb key codes. Synthetic events
    // on the others carry no position, and key() is all there is.
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))
        || platform == QLatin1String("offscreen");
}

int EvdevCode(const QKeyEvent *event)
{
    const quint32 scan = event->nativeScanCode();
    // The lower bound keeps the unsigned subtraction from wrapping, and a scan code of 0 ends here
    // too. The result -1 equals no KEY_ constant, so switches on it fall to their default. X11 key
    // code 10 gives 2, which is KEY_1.
    if (scan < kXkbOffset || !ScanCodesArePositions())
        return -1;
    return int(scan - kXkbOffset);
}

// The main keyboard by position: digits, letters and the punctuation keys,
// with the codes Windows gives the US (and, for its extra keys, the
// Japanese) layout.
quint32 FromPosition(int code)
{
    // Letters need a case each because evdev numbers them along the keyboard rows, not by
    // alphabet. Their results are the capital's character code, which is also the Windows code.
    switch (code) {
    case KEY_1:
    case KEY_2:
    case KEY_3:
    case KEY_4:
    case KEY_5:
    case KEY_6:
    case KEY_7:
    case KEY_8:
    case KEY_9:
        // KEY_1 to KEY_9 are consecutive, 2 to 10, so KEY_3 (4) gives 0x31 + 2 = 0x33. KEY_0 is
        // 11, after KEY_9, and would come out as 0x3A here, hence its own case.
        return 0x31 + quint32(code - KEY_1);
    case KEY_0:
        return 0x30;
    case KEY_MINUS:
        return 0xBD;
    case KEY_EQUAL:
        return 0xBB;
    case KEY_LEFTBRACE:
        return 0xDB;
    case KEY_RIGHTBRACE:
        return 0xDD;
    case KEY_SEMICOLON:
        return 0xBA;
    case KEY_APOSTROPHE:
        return 0xDE;
    case KEY_GRAVE:
        return 0xC0;
    case KEY_BACKSLASH:
        return 0xDC;
    case KEY_COMMA:
        return 0xBC;
    case KEY_DOT:
        return 0xBE;
    case KEY_SLASH:
        return 0xBF;
    case KEY_102ND:
        return 0xE2;
    case KEY_RO:
        return 0xE2;
    // The yen key shares 0xDC with the backslash key, as KEY_RO shares 0xE2 with KEY_102ND, so the
    // code alone cannot tell them apart.
    case KEY_YEN:
        return 0xDC;
    case KEY_Q:
        return 'Q';
    case KEY_W:
        return 'W';
    case KEY_E:
        return 'E';
    case KEY_R:
        return 'R';
    case KEY_T:
        return 'T';
    case KEY_Y:
        return 'Y';
    case KEY_U:
        return 'U';
    case KEY_I:
        return 'I';
    case KEY_O:
        return 'O';
    case KEY_P:
        return 'P';
    case KEY_A:
        return 'A';
    case KEY_S:
        return 'S';
    case KEY_D:
        return 'D';
    case KEY_F:
        return 'F';
    case KEY_G:
        return 'G';
    case KEY_H:
        return 'H';
    case KEY_J:
        return 'J';
    case KEY_K:
        return 'K';
    case KEY_L:
        return 'L';
    case KEY_Z:
        return 'Z';
    case KEY_X:
        return 'X';
    case KEY_C:
        return 'C';
    case KEY_V:
        return 'V';
    case KEY_B:
        return 'B';
    case KEY_N:
        return 'N';
    case KEY_M:
        return 'M';
    default:
        return 0;
    }
}

bool IsLetter(quint32 vk)
{
    return vk >= 'A' && vk <= 'Z';
}

bool IsDigitOrPunctuation(quint32 vk)
{
    // 0xBA and 0xE2 are the lowest and highest punctuation codes FromPosition returns. Its letters
    // (0x41 to 0x5A) and its 0 for an unknown position fall outside both ranges.
    return (vk >= '0' && vk <= '9') || (vk >= 0xBA && vk <= 0xE2);
}

// Digits and punctuation by the character, for events without a position
// (a US layout is assumed for the shifted digits).
quint32 FromCharacterKey(int key)
{
    // The shifted and unshifted characters of a punctuation key share a result, so ":" and ";"
    // both give 0xBA.
    switch (key) {
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    case Qt::Key_Asterisk:
        return '8';
    case Qt::Key_ParenLeft:
        return '9';
    case Qt::Key_ParenRight:
        return '0';
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 0xBA;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 0xBC;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 0xBD;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 0xBE;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 0xBF;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 0xC0;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 0xDB;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
    case Qt::Key_yen:
        return 0xDC;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 0xDD;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 0xDE;
    default:
        break;
    }
    // Qt's digit keys have the values 0x30 to 0x39, the same as the Windows codes, so no
    // conversion is needed.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return quint32(key);
    return 0;
}

// The number pad while Num Lock gives digits and operators; with Num Lock
// off its keys arrive as navigation keys and go through FromNamedKey.
quint32 FromKeypad(const QKeyEvent *event)
{
    const int key = event->key();
    // Number pad 5 gives 0x60 + 5 = 0x65, where the main 5 is 0x35.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 0x60 + quint32(key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk:
        return 0x6A;
    case Qt::Key_Plus:
        return 0x6B;
    case Qt::Key_Minus:
        return 0x6D;
    case Qt::Key_Slash:
        return 0x6F;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        // The decimal key gives "," in some locales; its position decides.
        switch (EvdevCode(event)) {
        case KEY_KPDOT:
            return 0x6E;
        case KEY_KPCOMMA:
        case KEY_KPJPCOMMA:
            return 0x6C;
        default:
            return key == Qt::Key_Period ? 0x6E : 0x6C;
        }
    default:
        // Enter and the navigation keys end here, and VirtualKeyOf then asks FromNamedKey.
        return 0;
    }
}

quint32 FromNamedKey(const QKeyEvent *event, bool ctrl)
{
    const int key = event->key();
    // F1 to F24 are consecutive in both numberings: F5 gives 0x70 + 4 = 0x74.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + quint32(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Cancel:
        return 0x03;
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0x09;
    case Qt::Key_Clear:
        return 0x0C;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    case Qt::Key_Pause:
        return ctrl ? 0x03 : 0x13; // Ctrl+Pause is Break
    case Qt::Key_CapsLock:
    case Qt::Key_Eisu_toggle:
    case Qt::Key_Eisu_Shift:
        return 0x14;
    case Qt::Key_Hiragana_Katakana:
    case Qt::Key_Kana_Lock:
    case Qt::Key_Kana_Shift:
    case Qt::Key_Hiragana:
    case Qt::Key_Katakana:
    case Qt::Key_Hangul:
        return 0x15;
    case Qt::Key_Kanji:
    case Qt::Key_Zenkaku_Hankaku:
    case Qt::Key_Zenkaku:
    case Qt::Key_Hankaku:
    case Qt::Key_Hangul_Hanja:
        return 0x19;
    case Qt::Key_Henkan:
        return 0x1C;
    case Qt::Key_Muhenkan:
        return 0x1D;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Select:
        return 0x29;
    case Qt::Key_Printer:
        return 0x2A;
    case Qt::Key_Execute:
        return 0x2B;
    case Qt::Key_Print:
    case Qt::Key_SysReq:
        return 0x2C;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    case Qt::Key_Help:
        return 0x2F;
    case Qt::Key_Super_L:
        return 0x5B;
    case Qt::Key_Super_R:
        return 0x5C;
    case Qt::Key_Meta:
        // Key_Meta does not say which side was pressed. The position does; when it is unknown
        // (-1), the left key's 0x5B is the answer.
        return EvdevCode(event) == KEY_RIGHTMETA ? 0x5C : 0x5B;
    case Qt::Key_Menu:
        return 0x5D;
    case Qt::Key_Sleep:
        return 0x5F;
    case Qt::Key_NumLock:
        return 0x90;
    case Qt::Key_ScrollLock:
        return 0x91;
    case Qt::Key_Back:
        return 0xA6;
    case Qt::Key_Forward:
        return 0xA7;
    case Qt::Key_Refresh:
        return 0xA8;
    case Qt::Key_Stop:
        return 0xA9;
    case Qt::Key_Search:
        return 0xAA;
    case Qt::Key_Favorites:
        return 0xAB;
    case Qt::Key_HomePage:
        return 0xAC;
    case Qt::Key_VolumeMute:
        return 0xAD;
    case Qt::Key_VolumeDown:
        return 0xAE;
    case Qt::Key_VolumeUp:
        return 0xAF;
    case Qt::Key_MediaNext:
        return 0xB0;
    case Qt::Key_MediaPrevious:
        return 0xB1;
    case Qt::Key_MediaStop:
        return 0xB2;
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaTogglePlayPause:
        return 0xB3;
    case Qt::Key_LaunchMail:
        return 0xB4;
    case Qt::Key_LaunchMedia:
        return 0xB5;
    case Qt::Key_Launch0:
        return 0xB6;
    case Qt::Key_Launch1:
        return 0xB7;
    case Qt::Key_Play:
        return 0xFA;
    case Qt::Key_Zoom:
        return 0xFB;
    default:
        return 0; // AltGr and everything Windows has no code for
    }
}

quint32 VirtualKeyOf(const QKeyEvent *event, bool ctrl)
{
    const int key = event->key();
    // This branch returns in every case, so a number pad key never reaches the main-keyboard
    // rules, which would turn its 5 into 0x35 and its "*" into '8'.
    if (event->modifiers() & Qt::KeypadModifier) {
        if (const quint32 vk = FromKeypad(event))
            return vk;
        return FromNamedKey(event, ctrl);
    }
    // A Latin letter goes by the layout: on Dvorak the US semicolon position types S and must give
    // 'S', so this has to come before the punctuation-by-position test, which would give 0xBA.
    // Key_A to Key_Z equal 'A' to 'Z' with or without Shift.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return quint32(key);
    // On a French layout the 1 key types "&"; its position gives '1', while FromCharacterKey would
    // give '7'.
    const quint32 positional = FromPosition(EvdevCode(event));
    // Digits and punctuation by position; letters by position only when the
    // layout gives no Latin letter (Cyrillic, kana input), so that Ctrl+C
    // still works there.
    if (IsDigitOrPunctuation(positional))
        return positional;
    // Named keys come before positional letters, so a letter key that the layout remaps to, say,
    // Escape keeps its new meaning.
    if (const quint32 vk = FromNamedKey(event, ctrl))
        return vk;
    if (IsLetter(positional))
        return positional;
    // Keys Qt has no code for: Ctrl+Pause arrives as the Break symbol.
    switch (EvdevCode(event)) {
    case KEY_PAUSE:
        return ctrl ? 0x03 : 0x13;
    case KEY_SYSRQ:
        return 0x2C;
    default:
        break;
    }
    // Last resort, for events without a usable position: Shift+1 sent as "!" gives '1'.
    return FromCharacterKey(key);
}

} // namespace

CKeyTranslator::Key CKeyTranslator::Translate(const QKeyEvent *event)
{
    Key result;
    // A null event gives code 0 with all flags false, so VirtualKey returns 0 for it.
    if (!event)
        return result;
    // AltGr is a layout shift, not Ctrl+Alt, and Meta is no modifier of a
    // key string.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    result.shift = modifiers & Qt::ShiftModifier;
    result.ctrl = modifiers & Qt::ControlModifier;
    result.alt = modifiers & Qt::AltModifier;
    switch (event->key()) {
    // The modifier key itself counts as held when pressed; X11 reports the
    // state before the press.
    case Qt::Key_Shift:
        // On release the event's own modifiers stand, as for other keys. The same holds for Ctrl
        // and Alt below.
        result.shift = event->type() == QEvent::KeyPress || result.shift;
        break;
    case Qt::Key_Control:
        result.ctrl = event->type() == QEvent::KeyPress || result.ctrl;
        break;
    case Qt::Key_Alt:
        result.alt = event->type() == QEvent::KeyPress || result.alt;
        break;
    case Qt::Key_Backtab:
        // Set outright, so that 0x09 is read as Shift+Tab even when the event's modifiers lack
        // Shift.
        result.shift = true;
        break; // Qt's name for Shift+Tab
    default:
        break;
    }
    // Runs after the switch because it needs the final Ctrl flag: Pause is 0x13 alone and 0x03
    // with Ctrl.
    result.virtualKey = VirtualKeyOf(event, result.ctrl);
    return result;
}

quint32 CKeyTranslator::VirtualKey(const QKeyEvent *event)
{
    return Translate(event).virtualKey;
}
