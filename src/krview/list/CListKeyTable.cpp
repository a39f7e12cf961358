/*
 * Turns a key press into a key string, and that string into a command name by a linear search of
 * one constant table; no state is kept between calls.
 */
#include "CListKeyTable.h"

#include "platform/CKeyMap.h"
#include "platform/CKeyTranslator.h"

#include <QKeyEvent>
#include <utility>

namespace {

// The comparison is exact and case-sensitive, so each entry must be spelled as CKeyMap spells it:
// "Shift+Ctrl+N" is found, "Ctrl+Shift+N" is not.
const std::pair<const char16_t *, const char16_t *> kTable[] = {
    {u"Ctrl+C", u"Copy"},
    {u"Ctrl+X", u"Cut"},
    {u"Ctrl+V", u"Paste"},
    {u"Ctrl+Z", u"Undo"},
    {u"Ctrl+A", u"SelectAll"},
    {u"Delete", u"Delete"},
    {u"Shift+Delete", u"DeleteComplete"},
    {u"BackSpace", u"UpOneLevel"},
    {u"F2", u"Rename"},
    {u"F5", u"Refresh"},
    {u"Alt+Enter", u"Property"},
    {u"Enter", u"Enter"},
    {u"Apps", u"ContextMenu"},
    {u"Shift+F10", u"ContextMenu"},
    {u"Shift+Ctrl+N", u"NewFolder"},
};

} // namespace

QString CListKeyTable::CommandOf(const QString &keyString)
{
    for (const auto &[key, command] : kTable) {
        if (keyString == QStringView(key))
            return QString::fromUtf16(command);
    }
    return {};
}

QString CListKeyTable::KeyString(const QKeyEvent *event)
{
    const CKeyTranslator::Key key = CKeyTranslator::Translate(event);
    // Without a virtual key the result is empty, which matches no row, so CommandOf gives an empty
    // command as well.
    if (!key.virtualKey)
        return {};
    return CKeyMap().GetKeyString(key.virtualKey, key.shift, key.ctrl, key.alt);
}

bool CListKeyTable::Consumes(const QString &keyString)
{
    return keyString == QLatin1String("Alt+Enter");
}

bool CListKeyTable::ViewRepeats(const QString &keyString)
{
    return keyString == QLatin1String("Enter") || keyString == QLatin1String("F2")
        || keyString == QLatin1String("Ctrl+C") || keyString == QLatin1String("Ctrl+A");
}
