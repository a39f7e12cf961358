/*
 * Checks the table that gives virtual key codes their display names, and the function that puts
 * modifier prefixes in front of those names. Lookup is tested code by code, GetCount guards the
 * size of the table, and GetKeyString is tested with the modifier flags passed in separately from
 * the key code.
 */
#include "platform/CKeyMap.h"

#include <QtTest>

class TestKeyMap : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void names_data();
    void names();
    void count();
    void keyString_data();
    void keyString();
};

void TestKeyMap::names_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("name"); // null: no name

    // The rows sit at the edges of each range: 0x30 and 0x39 are named while 0x2F and 0x3A are
    // not, and 0x87 is F24 while 0x88 has no name. 0x143 has the low byte 0x43, the code of C, so
    // a lookup that cut the code to one byte would wrongly find a name.
    const struct
    {
        uint code;
        const char16_t *name;
    } rows[] = {
        {0x03, u"Break"}, {0x08, u"BackSpace"}, {0x0C, u"Clear"}, {0x14, u"Capital"},
        {0x15, u"Kana"}, {0x19, u"Kanji"}, {0x21, u"PgUp"}, {0x22, u"PgDn"}, {0x25, u"←"},
        {0x26, u"↑"}, {0x27, u"→"}, {0x28, u"↓"}, {0x30, u"0"}, {0x39, u"9"}, {0x41, u"A"},
        {0x5A, u"Z"}, {0x5B, u"LWin"}, {0x5C, u"RWin"}, {0x5D, u"Apps"}, {0x60, u"#0"},
        {0x69, u"#9"}, {0x6A, u"*"}, {0x6C, u","}, {0x6F, u"/"}, {0x70, u"F1"}, {0x87, u"F24"},
        {0x00, nullptr}, {0x2F, nullptr}, // Help
        {0x3A, nullptr}, {0x40, nullptr}, {0x5E, nullptr}, {0x88, nullptr},
        {0x90, nullptr}, // Num Lock
        {0xA0, nullptr}, // left Shift
        {0xBA, nullptr}, // main-keyboard punctuation
        {0xBB, nullptr}, {0x143, nullptr}, // a code beyond the byte range
    };
    for (const auto &row : rows) {
        QTest::addRow("0x%02X", row.code)
            << row.code << (row.name ? QString::fromUtf16(row.name) : QString());
    }
}

// The text is compared only where a name is expected. What Lookup leaves in it after a failure is
// not laid down here.
void TestKeyMap::names()
{
    QFETCH(uint, code);
    QFETCH(QString, name);
    const CKeyMap map;
    QString found;
    QCOMPARE(map.Lookup(code, found), !name.isNull());
    if (!name.isNull())
        QCOMPARE(found, name);
}

// names_data samples the table, so an entry added or lost elsewhere would show up only in this
// total.
void TestKeyMap::count()
{
    QCOMPARE(CKeyMap().GetCount(), 103);
}

// Prefixes come in the fixed order Shift, Ctrl, Alt, whatever was pressed first, and the key name
// follows.
void TestKeyMap::keyString_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<QString>("keyString");

    QTest::newRow("Shift+Ctrl+C") << 0x43u << true << true << false << "Shift+Ctrl+C";
    QTest::newRow("all three") << 0x43u << true << true << true << "Shift+Ctrl+Alt+C";
    QTest::newRow("Ctrl+Alt order") << 0x44u << false << true << true << "Ctrl+Alt+D";
    QTest::newRow("Shift+Alt order") << 0x73u << true << false << true << "Shift+Alt+F4";
    // The first plus belongs to the prefix and the second is the name of the key.
    QTest::newRow("pad plus with Ctrl") << 0x6Bu << false << true << false << "Ctrl++";
    QTest::newRow("pad plus alone") << 0x6Bu << false << false << false << "+";
    QTest::newRow("Shift alone") << 0x10u << true << false << false << "Shift+";
    QTest::newRow("Ctrl alone") << 0x11u << false << true << false << "Ctrl+";
    QTest::newRow("Alt alone") << 0x12u << false << false << true << "Alt+";
    // The prefix comes from the flag and not from the code: 0x11 without its flag gives an empty
    // text, and with it "Ctrl+".
    QTest::newRow("Ctrl code, no flags") << 0x11u << false << false << false << "";
    QTest::newRow("unnamed alone") << 0xBAu << false << false << false << "";
    // A key without a name still shows its modifiers, so the text ends in a plus sign.
    QTest::newRow("unnamed with Ctrl") << 0xBAu << false << true << false << "Ctrl+";
    QTest::newRow("unnamed with Alt") << 0x88u << false << false << true << "Alt+";
    QTest::newRow("left arrow") << 0x25u << false << false << false << "←";
    QTest::newRow("Shift+down") << 0x28u << true << false << false << "Shift+↓";
    QTest::newRow("pad 0") << 0x60u << false << false << false << "#0";
    QTest::newRow("F24") << 0x87u << false << false << false << "F24";
    QTest::newRow("F25 unnamed") << 0x88u << false << false << false << "";
    QTest::newRow("Shift+Tab") << 0x09u << true << false << false << "Shift+Tab";
}

void TestKeyMap::keyString()
{
    QFETCH(uint, code);
    QFETCH(bool, shift);
    QFETCH(bool, ctrl);
    QFETCH(bool, alt);
    QFETCH(QString, keyString);
    QCOMPARE(CKeyMap().GetKeyString(code, shift, ctrl, alt), keyString);
}

QTEST_GUILESS_MAIN(TestKeyMap)
#include "tst_keymap.moc"
