#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <vector>

// An INI document with the semantics of the Windows profile functions: the
// first matching section and key win, reads fall back to an ASCII
// case-insensitive match only when no exact one exists, writes match exactly
// (on Linux "JPG" and "jpg" are two keys). Lines the reader does not
// understand are kept in place, so a save changes only what was set.
//
// Only regular files are read and replaced: a link to a device, a FIFO or a
// folder in a settings file's place reads as missing and is never written.
// The document keeps the file's bytes once and a small record per line;
// sections (and the keys of large sections) are found through hash tables.
class CIniFile
{
public:
    enum class Encoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, Utf32Le, Utf32Be, Cp932 };

    CIniFile();
    explicit CIniFile(const QString &path);
    ~CIniFile();
    CIniFile(const CIniFile &) = delete;
    CIniFile &operator=(const CIniFile &) = delete;

    // A missing file, or one that is not a regular file, loads as empty and
    // counts as success; false when the file could not be read.
    bool Load(const QString &path);
    // False (and an empty document) for input beyond the document's limits:
    // 4 GiB in all, 256 MiB in one line.
    bool Parse(const QByteArray &bytes);
    QByteArray Serialize() const;
    // Writes a temporary file beside the target and renames it over; on
    // failure the old file is untouched and false is returned. A target that
    // exists and is not a regular file is refused.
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

    // Whether path, after following links, is something a settings file may
    // be read from and replaced: a regular file, or nothing at all.
    static bool IsUsablePath(const QString &path);

    // Test seam: called with the temporary file's path before it replaces the
    // target; returning false makes the save fail as a full disk would.
    using WriteHook = std::function<bool(const QString &target)>;
    static void SetWriteHook(WriteHook hook);

private:
    static constexpr quint32 kNone = 0xFFFFFFFFu;
    enum Kind : quint32 { Other = 0, Section = 1, Key = 2 };
    // 24 bytes a line. A line read from the file points into m_bytes; a line
    // set or added since points into m_pool (UTF-8). Lines form a chain in
    // file order; ids never change, so the tables stay valid.
    struct Line
    {
        quint32 offset = 0;
        quint32 length : 28 = 0;
        quint32 kind : 2 = Other;
        quint32 edited : 1 = 0;
        quint32 removed : 1 = 0;
        quint32 next = kNone;
        quint32 prev = kNone;
        quint32 hash = 0; // of the section or key name
        quint32 foldHash = 0; // of the name with ASCII letters folded
    };
    struct Parsed
    {
        Kind kind = Other;
        QStringView name;
        QStringView value;
    };
    // Open addressing over line ids; the hashes live in the lines.
    class IdTable
    {
    public:
        void Insert(const CIniFile &ini, quint32 id, bool folded);
        template<typename Match>
        quint32 FindFirst(const CIniFile &ini, quint32 hash, Match match) const;
        void Clear() { m_slots.clear(), m_used = 0; }

    private:
        struct Slot
        {
            quint32 hash;
            quint32 id;
        };
        std::vector<Slot> m_slots;
        size_t m_used = 0;
    };
    // Key tables of a section with many lines, made when first needed.
    struct SectionKeys
    {
        IdTable exact;
        IdTable folded;
        quint32 last = kNone; // last line of the section
    };

    // Lines live in chunks that never move: 64, 64, 128, ... up to 65,536
    // lines, then 65,536 each, so a small file costs little and a large
    // one is never copied while it grows.
    static size_t ChunkOf(quint32 id, size_t &index);
    static size_t ChunkSize(size_t chunk);
    Line &L(quint32 id)
    {
        size_t index;
        const size_t chunk = ChunkOf(id, index);
        return m_chunks[chunk][index];
    }
    const Line &L(quint32 id) const
    {
        size_t index;
        const size_t chunk = ChunkOf(id, index);
        return m_chunks[chunk][index];
    }
    // A line's text given in pieces, so that callers never join them.
    using Parts = std::initializer_list<QStringView>;
    void Clear();
    quint32 NewLine();
    quint32 AddEditedLine(Parts text, Kind kind, QStringView name, quint32 after);
    void SetLineText(quint32 id, Parts text);
    void Unlink(quint32 id);
    QString LineText(quint32 id) const;
    // The line's text without its line end, valid until the next call.
    QStringView LineView(quint32 id) const;
    bool IsBlank(quint32 id) const;
    bool IsTerminated(const Line &line) const;
    static Parsed ParseLine(QStringView text);
    static quint32 HashName(QStringView name, bool folded);
    static void HashNames(QStringView name, Line &line);

    quint32 FindSection(const QString &section, bool folded) const;
    quint32 FindKey(quint32 header, const QString &key, bool folded) const;
    quint32 LookupKey(const QString &section, const QString &key) const;
    SectionKeys *KeysOf(quint32 header) const;
    quint32 SectionLast(quint32 header) const;

    QString Decode(QByteArrayView bytes) const;
    bool WriteOut(
        Encoding encoding, bool keepRaw, const std::function<bool(const QByteArray &)> &sink) const;
    int Unit() const;

    QString m_path;
    QByteArray m_bytes;
    QByteArray m_pool;
    std::unordered_map<quint32, QString> m_odd; // set texts UTF-8 cannot hold
    std::vector<std::unique_ptr<Line[]>> m_chunks;
    quint32 m_count = 0;
    quint32 m_head = kNone;
    quint32 m_tail = kNone;
    IdTable m_sections;
    IdTable m_foldedSections;
    mutable std::unordered_map<quint32, SectionKeys> m_sectionKeys;
    // Callers read and write a section's keys one after another.
    mutable QString m_lastSectionName;
    mutable quint32 m_lastSection = kNone;
    // Lines are decoded here for comparing: most are ASCII and then need no
    // allocation.
    mutable QString m_scratch;
    Encoding m_encoding = Encoding::Utf8;
    bool m_crlf = false;
    bool m_finalNewline = true;
    bool m_modified = false;
    bool m_removed = false; // some line was ever removed
};
