/*
 * Keeps one process-wide table of 256 key names indexed by virtual-key code, and joins them into
 * strings such as "Shift+Ctrl+A". BuildNames fills the table on the first call to Names and
 * nothing writes to it afterwards, so instances share it through a plain pointer. A null string
 * marks a code without a name, which Lookup, and through it GetKeyString, passes over.
 */
#include "CKeyMap.h"

#include <array>

namespace {

constexpr quint32 VK_SHIFT = 0x10;
constexpr quint32 VK_CONTROL = 0x11;
constexpr quint32 VK_MENU = 0x12;

using NameTable = std::array<QString, 256>;

NameTable BuildNames()
{
    NameTable names;
    const struct
    {
        quint32 code;
        const char16_t *name;
    } fixed[] = {
        {0x03, u"Break"},
        {0x08, u"BackSpace"},
        {0x09, u"Tab"},
        {0x0C, u"Clear"},
        {0x0D, u"Enter"},
        {0x10, u"Shift"},
        {0x11, u"Ctrl"},
        {0x12, u"Alt"},
        {0x13, u"Pause"},
        {0x14, u"Capital"},
        {0x15, u"Kana"},
        {0x19, u"Kanji"},
        {0x1B, u"Esc"},
        {0x20, u"Space"},
        {0x21, u"PgUp"},
        {0x22, u"PgDn"},
        {0x23, u"End"},
        {0x24, u"Home"},
        {0x25, u"←"},
        {0x26, u"↑"},
        {0x27, u"→"},
        {0x28, u"↓"},
        {0x2D, u"Insert"},
        {0x2E, u"Delete"},
        {0x5B, u"LWin"},
        {0x5C, u"RWin"},
        {0x5D, u"Apps"},
        {0x6A, u"*"},
        {0x6B, u"+"},
        {0x6C, u","},
        {0x6D, u"-"},
        {0x6E, u"."},
        {0x6F, u"/"},
    };
    for (const auto &entry : fixed)
        names[entry.code] = QString::fromUtf16(entry.name);
    // Codes 0x30 to 0x39 are the main digits, 0x60 to 0x69 the number pad's, whose "#" keeps the
    // two apart: 0x35 is "5", 0x65 is "#5".
    for (quint32 digit = 0; digit <= 9; ++digit) {
        names[0x30 + digit] = QString::number(digit);
        names[0x60 + digit] = QLatin1Char('#') + QString::number(digit);
    }
    for (quint32 letter = 0; letter < 26; ++letter)
        names[0x41 + letter] = QChar(char16_t(u'A' + letter));
    for (quint32 f = 0; f < 24; ++f)
        names[0x70 + f] = QLatin1Char('F') + QString::number(f + 1);
    return names;
}

const NameTable &Names()
{
    static const NameTable names = BuildNames();
    return names;
}

} // namespace

CKeyMap::CKeyMap() : m_names(Names().data())
{ }

bool CKeyMap::Lookup(quint32 virtualKey, QString &name) const
{
    // The range test must come first: a code of 256 or more would read past the table. On failure
    // name is left unchanged.
    if (virtualKey >= Names().size() || m_names[virtualKey].isNull())
        return false;
    name = m_names[virtualKey];
    return true;
}

int CKeyMap::GetCount() const
{
    int count = 0;
    for (const QString &name : Names())
        count += name.isNull() ? 0 : 1;
    return count;
}

QString CKeyMap::GetKeyString(quint32 virtualKey, bool shift, bool ctrl, bool alt) const
{
    QString text;
    QString name;
    if (shift && Lookup(VK_SHIFT, name))
        text += name + QLatin1Char('+');
    if (ctrl && Lookup(VK_CONTROL, name))
        text += name + QLatin1Char('+');
    if (alt && Lookup(VK_MENU, name))
        text += name + QLatin1Char('+');
    // A modifier pressed by itself would otherwise be named twice: 0x10 with shift set gives
    // "Shift+", not "Shift+Shift".
    if (virtualKey != VK_SHIFT && virtualKey != VK_CONTROL && virtualKey != VK_MENU
        && Lookup(virtualKey, name))
        text += name;
    return text;
}
