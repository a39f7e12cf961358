#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class CIniFile;

// The value encodings shared by every settings store of both deliverables.
// Each operation comes in two forms: on a loaded document (for stores that
// read or write many keys and save once) and on a file path (one key, the
// file read and, for writes, saved at once).
class CProfile
{
public:
    // Codecs.
    static int ParseInt(const QString &text);
    static bool ParseColor(const QString &text, QColor &color);
    static QString FormatColor(const QColor &color);
    static QString JoinList(const QStringList &items);
    static QStringList SplitList(const QString &value);
    // A list entry for a path or URI: one holding "," or a line break is
    // written as its file URI (a URI as it is) with "," as %2C, since the
    // list splits at every ",". PathFromListEntry reads both forms back.
    static QString ListEntryForPath(const QString &path);
    static QString PathFromListEntry(const QString &entry);

    // On a document.
    static QString ReadString(const CIniFile &ini, const QString &section, const QString &key,
        const QString &defaultText);
    static bool ReadInt(const CIniFile &ini, const QString &section, const QString &key,
        const QString &defaultText, int &target);
    static bool ReadColor(const CIniFile &ini, const QString &section, const QString &key,
        const QString &defaultText, QColor &target);
    static bool ReadList(
        const CIniFile &ini, const QString &section, const QString &key, QStringList &list);
    static bool WriteInt(CIniFile &ini, const QString &section, const QString &key, int value);
    static bool WriteColor(
        CIniFile &ini, const QString &section, const QString &key, const QColor &value);
    static bool WriteList(
        CIniFile &ini, const QString &section, const QString &key, const QStringList &list);

    // On a file.
    static QString ReadString(const QString &section, const QString &key,
        const QString &defaultText, const QString &file);
    static bool ReadInt(const QString &section, const QString &key, const QString &defaultText,
        const QString &file, int &target);
    static bool ReadColor(const QString &section, const QString &key, const QString &defaultText,
        const QString &file, QColor &target);
    static bool ReadList(
        const QString &section, const QString &key, const QString &file, QStringList &list);
    static bool WriteString(
        const QString &section, const QString &key, const QString &value, const QString &file);
    static bool WriteInt(
        const QString &section, const QString &key, int value, const QString &file);
    static bool WriteColor(
        const QString &section, const QString &key, const QColor &value, const QString &file);
    static bool WriteList(
        const QString &section, const QString &key, const QStringList &list, const QString &file);
    static bool SectionNames(const QString &file, QStringList &list);
    static bool KeyNames(const QString &section, const QString &file, QStringList &list);
};
