/*
 * Sends hand-made Qt key events through CKeyTranslator and checks the virtual key code that comes
 * out. The translated code and flags then go on to CKeyMap, so each press row also checks the text
 * shown for it. Many rows share a Qt key or a key position and differ in the other, which shows
 * which of the two has to decide. Releases need other handling of the modifier state and have a
 * test of their own.
 */
#include "platform/CKeyMap.h"
#include "platform/CKeyTranslator.h"

#include <QKeyEvent>
#include <QtTest>

#include <linux/input-event-codes.h>

// Events as the X11 and Wayland back ends deliver them: the native scan code
// is the xkb key code (evdev code + 8), modifiers as Qt reports them.
class TestKeyTranslator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void translate_data();
    void translate();
    void releaseOfModifier();
};

namespace {

// Marks a row without a key position; translate turns it into scan code 0.
constexpr int kNoPosition = -1;

} // namespace

void TestKeyTranslator::translate_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("evdev");
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("virtualKey");
    QTest::addColumn<QString>("keyString");

    // Plain int copies fit the int column even when combined with |, which on the Qt values
    // themselves would give a flags type.
    const int shift = Qt::ShiftModifier;
    const int ctrl = Qt::ControlModifier;
    const int alt = Qt::AltModifier;
    const int pad = Qt::KeypadModifier;
    const int altGr = Qt::GroupSwitchModifier;

    QTest::newRow("Backtab") << int(Qt::Key_Backtab) << shift << KEY_TAB << "" << 0x09u
                             << "Shift+Tab";
    // Backtab already implies Shift, so the translator has to add the flag even when the event
    // lacks it.
    QTest::newRow("Backtab, Shift not reported")
        << int(Qt::Key_Backtab) << 0 << KEY_TAB << "" << 0x09u << "Shift+Tab";
    QTest::newRow("Ctrl+pad plus")
        << int(Qt::Key_Plus) << (ctrl | pad) << KEY_KPPLUS << "+" << 0x6Bu << "Ctrl++";
    QTest::newRow("pad plus") << int(Qt::Key_Plus) << pad << KEY_KPPLUS << "+" << 0x6Bu << "+";
    // Qt reports Key_Plus for the pad and the main keyboard alike, so the position has to decide:
    // 0x6B on the pad, 0xBB here and 0xBA on the Japanese semicolon key. The last two have no
    // name, which leaves the bare prefix.
    QTest::newRow("main plus (US Shift+=)")
        << int(Qt::Key_Plus) << shift << KEY_EQUAL << "+" << 0xBBu << "Shift+";
    QTest::newRow("Ctrl+main plus")
        << int(Qt::Key_Plus) << (ctrl | shift) << KEY_EQUAL << "" << 0xBBu << "Shift+Ctrl+";
    QTest::newRow("main plus (JP Shift+;)")
        << int(Qt::Key_Plus) << shift << KEY_SEMICOLON << "+" << 0xBAu << "Shift+";
    QTest::newRow("Shift+1") << int(Qt::Key_Exclam) << shift << KEY_1 << "!" << 0x31u << "Shift+1";
    // With no position to go by, the character itself must lead back to the digit key: ! gives
    // 0x31.
    QTest::newRow("Shift+1 without position")
        << int(Qt::Key_Exclam) << shift << kNoPosition << "!" << 0x31u << "Shift+1";
    // The opposite case: Qt names no key, and the position alone gives 0x30.
    QTest::newRow("Shift+0 (JP gives nothing)")
        << int(Qt::Key_unknown) << shift << KEY_0 << "" << 0x30u << "Shift+0";
    QTest::newRow("AZERTY 1") << int(Qt::Key_Ampersand) << 0 << KEY_1 << "&" << 0x31u << "1";
    QTest::newRow("Left") << int(Qt::Key_Left) << 0 << KEY_LEFT << "" << 0x25u << "←";
    QTest::newRow("F13") << int(Qt::Key_F13) << 0 << KEY_F13 << "" << 0x7Cu << "F13";
    QTest::newRow("Alt+F24") << int(Qt::Key_F24) << alt << KEY_F24 << "" << 0x87u << "Alt+F24";
    // X11 reports the state before the press; Qt then adds the key's own bit.
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << 0 << KEY_LEFTSHIFT << "" << 0x10u
                                 << "Shift+";
    // The flag is already set before the key adds its own, and Shift must still appear just once.
    QTest::newRow("Shift alone, state after")
        << int(Qt::Key_Shift) << shift << KEY_RIGHTSHIFT << "" << 0x10u << "Shift+";
    QTest::newRow("Ctrl alone") << int(Qt::Key_Control) << 0 << KEY_LEFTCTRL << "" << 0x11u
                                << "Ctrl+";
    // Shift comes from the event's modifiers and Alt from the key being pressed.
    QTest::newRow("Shift then Alt")
        << int(Qt::Key_Alt) << shift << KEY_LEFTALT << "" << 0x12u << "Shift+Alt+";
    QTest::newRow("letter") << int(Qt::Key_C) << (shift | ctrl) << KEY_C << "C" << 0x43u
                            << "Shift+Ctrl+C";
    // A Latin letter follows the layout: J typed at the position of C gives 0x4A, not 0x43.
    QTest::newRow("letter by key, not position (Dvorak)")
        << int(Qt::Key_J) << ctrl << KEY_C << "" << 0x4Au << "Ctrl+J";
    // This letter looks like a C but is U+0421, outside the Latin letters, so the position
    // supplies 0x43.
    QTest::newRow("Cyrillic letter by position")
        << 0x0421 /* С */ << ctrl << KEY_C << "" << 0x43u << "Ctrl+C";
    QTest::newRow("punctuation") << int(Qt::Key_Semicolon) << 0 << KEY_SEMICOLON << ";" << 0xBAu
                                 << "";
    QTest::newRow("pad 0") << int(Qt::Key_0) << pad << KEY_KP0 << "0" << 0x60u << "#0";
    QTest::newRow("Ctrl+pad 9") << int(Qt::Key_9) << (ctrl | pad) << KEY_KP9 << "" << 0x69u
                                << "Ctrl+#9";
    QTest::newRow("pad *") << int(Qt::Key_Asterisk) << pad << KEY_KPASTERISK << "*" << 0x6Au << "*";
    QTest::newRow("pad -") << int(Qt::Key_Minus) << pad << KEY_KPMINUS << "-" << 0x6Du << "-";
    QTest::newRow("pad /") << int(Qt::Key_Slash) << pad << KEY_KPSLASH << "/" << 0x6Fu << "/";
    QTest::newRow("pad decimal") << int(Qt::Key_Period) << pad << KEY_KPDOT << "." << 0x6Eu << ".";
    // The layout types a comma, yet the position keeps code 0x6E and its name ".". The separate
    // pad comma key below gives 0x6C.
    QTest::newRow("pad decimal as comma (de)")
        << int(Qt::Key_Comma) << pad << KEY_KPDOT << "," << 0x6Eu << ".";
    QTest::newRow("pad JP comma") << int(Qt::Key_Comma) << pad << KEY_KPJPCOMMA << "," << 0x6Cu
                                  << ",";
    // Here the Qt key has to win over the position, which is that of pad 7 whether Num Lock is on
    // or off. By position alone the result would be 0x67, shown as #7.
    QTest::newRow("pad 7, Num Lock off")
        << int(Qt::Key_Home) << pad << KEY_KP7 << "" << 0x24u << "Home";
    QTest::newRow("pad 5, Num Lock off")
        << int(Qt::Key_Clear) << pad << KEY_KP5 << "" << 0x0Cu << "Clear";
    QTest::newRow("pad Enter") << int(Qt::Key_Enter) << pad << KEY_KPENTER << "" << 0x0Du
                               << "Enter";
    QTest::newRow("main - is unnamed")
        << int(Qt::Key_Minus) << ctrl << KEY_MINUS << "" << 0xBDu << "Ctrl+";
    QTest::newRow("Hiragana/Katakana")
        << int(Qt::Key_Hiragana_Katakana) << 0 << KEY_KATAKANAHIRAGANA << "" << 0x15u << "Kana";
    QTest::newRow("Zenkaku/Hankaku")
        << int(Qt::Key_Zenkaku_Hankaku) << 0 << KEY_ZENKAKUHANKAKU << "" << 0x19u << "Kanji";
    QTest::newRow("Henkan") << int(Qt::Key_Henkan) << 0 << KEY_HENKAN << "" << 0x1Cu << "";
    QTest::newRow("Muhenkan with Alt")
        << int(Qt::Key_Muhenkan) << alt << KEY_MUHENKAN << "" << 0x1Du << "Alt+";
    QTest::newRow("yen key") << int(Qt::Key_yen) << 0 << KEY_YEN << "¥" << 0xDCu << "";
    QTest::newRow("ro key") << int(Qt::Key_Backslash) << 0 << KEY_RO << "\\" << 0xE2u << "";
    // AltGr does not count as Alt: it gives code 0 and no prefix when alone, and the next row
    // shows no "Alt+" with E either.
    QTest::newRow("AltGr alone") << int(Qt::Key_AltGr) << 0 << KEY_RIGHTALT << "" << 0x00u << "";
    QTest::newRow("AltGr+E gives €") << 0x20AC /* € */ << altGr << KEY_E << "€" << 0x45u << "E";
    // Ctrl turns the Pause key from 0x13 into 0x03. The next row has Qt key 0, so there the
    // position must be enough.
    QTest::newRow("Ctrl+Pause is Break")
        << int(Qt::Key_Pause) << ctrl << KEY_PAUSE << "" << 0x03u << "Ctrl+Break";
    QTest::newRow("Ctrl+Pause as X11 gives it")
        << 0 << ctrl << KEY_PAUSE << "" << 0x03u << "Ctrl+Break";
    QTest::newRow("Pause") << int(Qt::Key_Pause) << 0 << KEY_PAUSE << "" << 0x13u << "Pause";
    QTest::newRow("Menu") << int(Qt::Key_Menu) << 0 << KEY_COMPOSE << "" << 0x5Du << "Apps";
    QTest::newRow("right Super") << int(Qt::Key_Meta) << 0 << KEY_RIGHTMETA << "" << 0x5Cu
                                 << "RWin";
    // Meta has no prefix of its own, so the state adds nothing to the name.
    QTest::newRow("Super with Meta state")
        << int(Qt::Key_Super_L) << int(Qt::MetaModifier) << KEY_LEFTMETA << "" << 0x5Bu << "LWin";
    QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << KEY_ESC << "" << 0x1Bu << "Esc";
    QTest::newRow("Alt+Enter") << int(Qt::Key_Return) << alt << KEY_ENTER << "" << 0x0Du
                               << "Alt+Enter";
    QTest::newRow("Shift+Space") << int(Qt::Key_Space) << shift << KEY_SPACE << " " << 0x20u
                                 << "Shift+Space";
    QTest::newRow("Num Lock") << int(Qt::Key_NumLock) << 0 << KEY_NUMLOCK << "" << 0x90u << "";
    QTest::newRow("volume key") << int(Qt::Key_VolumeUp) << 0 << KEY_VOLUMEUP << "" << 0xAFu << "";
    // Even with code 0 the Ctrl flag must be passed on, which gives "Ctrl+".
    QTest::newRow("unknown key") << int(Qt::Key_unknown) << ctrl << kNoPosition << "" << 0x00u
                                 << "Ctrl+";
}

void TestKeyTranslator::translate()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, evdev);
    QFETCH(QString, text);
    QFETCH(uint, virtualKey);
    QFETCH(QString, keyString);

    // The offset gives the xkb code: KEY_C is 46, so the event carries 54.
    const quint32 scanCode = evdev == kNoPosition ? 0 : quint32(evdev + 8);
    const QKeyEvent event(
        QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), scanCode, 0, 0, text);
    const CKeyTranslator::Key translated = CKeyTranslator::Translate(&event);
    QCOMPARE(translated.virtualKey, virtualKey);
    // The flags are not compared one by one. A wrong one shows up as a missing or extra prefix in
    // the text.
    QCOMPARE(CKeyMap().GetKeyString(
                 translated.virtualKey, translated.shift, translated.ctrl, translated.alt),
        keyString);
}

// The event still carries ShiftModifier, as it would while the key was down. The translator must
// clear the flag on release, where a press would set it, and still report code 0x10.
void TestKeyTranslator::releaseOfModifier()
{
    // Releasing Shift leaves no Shift held (the state after the release).
    const QKeyEvent event(
        QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, KEY_LEFTSHIFT + 8, 0, 0);
    const CKeyTranslator::Key translated = CKeyTranslator::Translate(&event);
    QCOMPARE(translated.virtualKey, 0x10u);
    QVERIFY(!translated.shift);
}

// Unlike the guiless main, this one creates a GUI application, so a Qt platform plugin must be
// able to start.
QTEST_MAIN(TestKeyTranslator)
#include "tst_keytranslator.moc"
