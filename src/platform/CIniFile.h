#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// An INI document with the semantics of the Windows profile functions: the
// first matching section and key win, reads fall back to an ASCII
// case-insensitive match only when no exact one exists, writes match exactly
// (on Linux "JPG" and "jpg" are two keys). Lines the reader does not
// understand are kept in place, so a save changes only what was set.
class CIniFile
{
public:
    enum class Encoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, Cp932 };

    CIniFile() = default;
    explicit CIniFile(const QString &path) { Load(path); }

    // A missing file loads as empty and counts as success.
    bool Load(const QString &path);
    void Parse(const QByteArray &bytes);
    QByteArray Serialize() const;
    // Writes a temporary file beside the target and renames it over; on
    // failure the old file is untouched and false is returned.
    bool Save() const;
    bool SaveAs(const QString &path) const;

    QString Path() const { return m_path; }
    Encoding FileEncoding() const { return m_encoding; }
    bool IsModified() const { return m_modified; }

    bool HasKey(const QString &section, const QString &key) const;
    QString Value(const QString &section, const QString &key,
        const QString &defaultValue = QString(), bool *found = nullptr) const;
    // Refuses line breaks in names and values, "]" in section names and "="
    // in key names: any of them would change what the file says on reading.
    bool SetValue(const QString &section, const QString &key, const QString &value);
    bool RemoveKey(const QString &section, const QString &key);
    bool RemoveSection(const QString &section);
    QStringList SectionNames() const;
    QStringList KeyNames(const QString &section) const;

    static bool IsValidSectionName(const QString &section);
    static bool IsValidKeyName(const QString &key);
    static bool IsValidValue(const QString &value);

    // Test seam: called with the temporary file's path before it replaces the
    // target; returning false makes the save fail as a full disk would.
    using WriteHook = std::function<bool(const QString &target)>;
    static void SetWriteHook(WriteHook hook);

private:
    enum class Kind { Other, Section, Key };
    struct Line
    {
        Kind kind = Kind::Other;
        QString text; // the line as read, or as rewritten by SetValue
        QString name; // section or key name, trimmed
        QString value; // key value, trimmed and unquoted
        QByteArray raw; // the bytes read, line end included; empty once changed
        bool terminated = true;
    };

    int FindSection(const QString &section, bool exactOnly) const;
    int FindKey(int sectionLine, const QString &key, bool exactOnly) const;
    int SectionEnd(int sectionLine) const;
    int LookupKey(const QString &section, const QString &key) const;
    static Line ParseLine(const QString &text);
    QString Decode(const QByteArray &bytes) const;
    QByteArray SerializeAs(Encoding encoding, bool keepRaw) const;

    QString m_path;
    std::vector<Line> m_lines;
    Encoding m_encoding = Encoding::Utf8;
    bool m_crlf = false;
    bool m_finalNewline = true;
    bool m_modified = false;
};
