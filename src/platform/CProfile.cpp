/*
 * Converts settings between typed values and the text kept in an INI file: integers, colours,
 * comma-separated lists and paths inside such lists. The readers and writers come in two forms.
 * One works on a CIniFile the caller holds and leaves saving to the caller; the other takes a file
 * name, builds a CIniFile for each call and, when writing, loads, changes and saves in one go.
 */
#include "CProfile.h"

#include "CIniFile.h"

#include <QUrl>

#include <climits>

// Never fails: text without leading digits, such as "" or "abc", gives 0, and "12px" gives 12.
int CProfile::ParseInt(const QString &text)
{
    // The C library's decimal conversion: white space, a sign, the digits that
    // follow; anything else ends the number. Out of range clamps to int.
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isSpace = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
    };
    while (i < n && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        // Once value has passed INT_MAX + 1 further digits are skipped, so long input can't
        // overflow. "99999999999" stops growing at 9999999999 and is clamped below. The + 1 leaves
        // room for 2147483648, which negated is exactly INT_MIN.
        if (value <= (long long)INT_MAX + 1)
            value = value * 10 + (text[i].unicode() - u'0');
        ++i;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return int(value);
}

bool CProfile::ParseColor(const QString &text, QColor &color)
{
    // The format has fixed columns, "255,128,000": three digits each at 0, 4 and 8. Any other
    // length is refused and color stays as it was. Numbers above 255 wrap through the mask, so 300
    // becomes 44.
    if (text.size() != 11)
        return false;
    const int red = ParseInt(text.mid(0, 3)) & 0xFF;
    const int green = ParseInt(text.mid(4, 3)) & 0xFF;
    const int blue = ParseInt(text.mid(8, 3)) & 0xFF;
    color = QColor(red, green, blue);
    return true;
}

QString CProfile::FormatColor(const QColor &color)
{
    // Zero padding gives the 11 characters ParseColor insists on. Alpha is not stored.
    return QString::asprintf("%03d,%03d,%03d", color.red(), color.green(), color.blue());
}

QString CProfile::JoinList(const QStringList &items)
{
    QString value;
    for (const QString &item : items) {
        // The comma depends on the text so far, not on the position, so empty items at the front
        // vanish: "", "a" gives "a". Items are not escaped; a path that may hold a comma has to go
        // through ListEntryForPath first.
        if (!value.isEmpty())
            value += u',';
        value += item;
    }
    return value;
}

QStringList CProfile::SplitList(const QString &value)
{
    if (value.isEmpty())
        return {};
    QStringList items = value.split(u',');
    // Drops a single empty item at the end, so "a,b," gives a and b. Empty items elsewhere are
    // kept.
    if (items.back().isEmpty())
        items.removeLast();
    return items;
}

QString CProfile::ListEntryForPath(const QString &path)
{
    if (!path.contains(u',') && !path.contains(u'\n') && !path.contains(u'\r'))
        return path;
    const QString uri = path.startsWith(u'/')
        ? QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)
        : QString(path).replace(u'\n', QStringLiteral("%0A")).replace(u'\r', QStringLiteral("%0D"));
    return QString(uri).replace(u',', QStringLiteral("%2C"));
}

QString CProfile::PathFromListEntry(const QString &entry)
{
    if (!entry.startsWith(QStringLiteral("file:")))
        return entry;
    const QUrl url(entry, QUrl::StrictMode);
    // An entry that can't be read as a local file URL is returned unchanged.
    return url.isValid() && url.isLocalFile() ? url.toLocalFile() : entry;
}

QString CProfile::ReadString(
    const CIniFile &ini, const QString &section, const QString &key, const QString &defaultText)
{
    return ini.Value(section, key, defaultText);
}

bool CProfile::ReadInt(const CIniFile &ini, const QString &section, const QString &key,
    const QString &defaultText, int &target)
{
    const QString text = ini.Value(section, key, defaultText);
    // An empty value leaves target alone, so the caller's preset survives. Text that is no number
    // still counts as a value and stores 0.
    if (text.isEmpty())
        return false;
    target = ParseInt(text);
    return true;
}

bool CProfile::ReadColor(const CIniFile &ini, const QString &section, const QString &key,
    const QString &defaultText, QColor &target)
{
    const QString text = ini.Value(section, key, defaultText);
    return !text.isEmpty() && ParseColor(text, target);
}

bool CProfile::ReadList(
    const CIniFile &ini, const QString &section, const QString &key, QStringList &list)
{
    // Appends to what the caller passed in. The result tells whether the list holds anything now,
    // so it reflects this key alone only if the list came in empty.
    list.append(SplitList(ini.Value(section, key)));
    return !list.isEmpty();
}

bool CProfile::WriteInt(CIniFile &ini, const QString &section, const QString &key, int value)
{
    return ini.SetValue(section, key, QString::number(value));
}

bool CProfile::WriteColor(
    CIniFile &ini, const QString &section, const QString &key, const QColor &value)
{
    return ini.SetValue(section, key, FormatColor(value));
}

bool CProfile::WriteList(
    CIniFile &ini, const QString &section, const QString &key, const QStringList &list)
{
    return ini.SetValue(section, key, JoinList(list));
}

QString CProfile::ReadString(
    const QString &section, const QString &key, const QString &defaultText, const QString &file)
{
    return CIniFile(file).Value(section, key, defaultText);
}

bool CProfile::ReadInt(const QString &section, const QString &key, const QString &defaultText,
    const QString &file, int &target)
{
    return ReadInt(CIniFile(file), section, key, defaultText, target);
}

bool CProfile::ReadColor(const QString &section, const QString &key, const QString &defaultText,
    const QString &file, QColor &target)
{
    return ReadColor(CIniFile(file), section, key, defaultText, target);
}

bool CProfile::ReadList(
    const QString &section, const QString &key, const QString &file, QStringList &list)
{
    return ReadList(CIniFile(file), section, key, list);
}

bool CProfile::WriteString(
    const QString &section, const QString &key, const QString &value, const QString &file)
{
    CIniFile ini;
    // The order matters: when loading fails, nothing is saved over the file.
    return ini.Load(file) && ini.SetValue(section, key, value) && ini.Save();
}

bool CProfile::WriteInt(const QString &section, const QString &key, int value, const QString &file)
{
    return WriteString(section, key, QString::number(value), file);
}

bool CProfile::WriteColor(
    const QString &section, const QString &key, const QColor &value, const QString &file)
{
    return WriteString(section, key, FormatColor(value), file);
}

bool CProfile::WriteList(
    const QString &section, const QString &key, const QStringList &list, const QString &file)
{
    return WriteString(section, key, JoinList(list), file);
}

bool CProfile::SectionNames(const QString &file, QStringList &list)
{
    list.append(CIniFile(file).SectionNames());
    // Like ReadList, this judges the whole list, including items it held before the call.
    return !list.isEmpty();
}

bool CProfile::KeyNames(const QString &section, const QString &file, QStringList &list)
{
    list.append(CIniFile(file).KeyNames(section));
    return !list.isEmpty();
}
