#include "CIniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

CIniFile::WriteHook &writeHook()
{
    static CIniFile::WriteHook hook;
    return hook;
}

bool isAsciiCaseEqual(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= 'A' && x <= 'Z')
            x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z')
            y += 'a' - 'A';
        if (x != y)
            return false;
    }
    return true;
}

bool isValidUtf8(const QByteArray &bytes)
{
    // Stateless, so a sequence cut off at the end counts as an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes); // decoding is lazy until converted
    return !decoder.hasError();
}

bool writeAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// The code page as Windows has it. Qt's converter is close but rotates
// 0x1A, 0x1C and 0x7F and folds bad bytes into 0x1A, so the ASCII range is
// done here and only real double-byte and katakana codes go to the converter.
bool isCp932Lead(uchar c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

QString cp932Decode(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    QStringDecoder decoder("CP932");
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes[i]);
        if (c < 0x80) {
            text += QChar(c);
            continue;
        }
        QByteArray code(1, char(c));
        if (isCp932Lead(c) && i + 1 < bytes.size()) {
            const uchar t = uchar(bytes[i + 1]);
            if (t >= 0x40 && t <= 0xFC && t != 0x7F) {
                code += char(t);
                ++i;
            }
        }
        const QString decoded = decoder.isValid() ? QString(decoder.decode(code)) : QString();
        if (decoded.isEmpty() || decoded == QStringLiteral("\x1A") || decoder.hasError())
            text += QChar(QChar::ReplacementCharacter);
        else
            text += decoded;
        decoder.resetState();
    }
    return text;
}

// Empty and ok=false when some character has no code in the code page.
QByteArray cp932Encode(const QString &text, bool &ok)
{
    ok = true;
    QByteArray bytes;
    QStringEncoder encoder("CP932");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            bytes += char(c);
            continue;
        }
        const QString one(text[i]);
        const QByteArray code = encoder.isValid() ? QByteArray(encoder.encode(one)) : QByteArray();
        if (code.isEmpty() || encoder.hasError() || cp932Decode(code) != one) {
            ok = false;
            return {};
        }
        bytes += code;
        encoder.resetState();
    }
    return bytes;
}

bool hasLineBreak(const QString &s)
{
    return s.contains(u'\n') || s.contains(u'\r');
}

} // namespace

void CIniFile::SetWriteHook(WriteHook hook)
{
    writeHook() = std::move(hook);
}

bool CIniFile::Load(const QString &path)
{
    m_path = path;
    m_lines.clear();
    m_encoding = Encoding::Utf8;
    m_crlf = false;
    m_finalNewline = true;
    m_modified = false;
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    Parse(file.readAll());
    return true;
}

void CIniFile::Parse(const QByteArray &bytes)
{
    m_lines.clear();
    m_modified = false;
    qsizetype bom = 0;
    if (bytes.startsWith("\xFF\xFE")) {
        m_encoding = Encoding::Utf16Le;
        bom = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        m_encoding = Encoding::Utf16Be;
        bom = 2;
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        m_encoding = Encoding::Utf8Bom;
        bom = 3;
    } else {
        m_encoding = isValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Cp932;
    }

    // Lines are split on the bytes and each keeps the bytes it was read
    // from: a line nobody changed is written back exactly, even where the
    // text had bytes that do not decode.
    const bool wide = m_encoding == Encoding::Utf16Le || m_encoding == Encoding::Utf16Be;
    const int unit = wide ? 2 : 1;
    auto isNewline = [&](qsizetype i) {
        if (!wide)
            return bytes[i] == '\n';
        if (i + 1 >= bytes.size())
            return false;
        return m_encoding == Encoding::Utf16Le ? bytes[i] == '\n' && bytes[i + 1] == 0
                                               : bytes[i] == 0 && bytes[i + 1] == '\n';
    };
    m_crlf = false;
    m_finalNewline = true;
    bool first = true;
    qsizetype start = bom;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && !isNewline(end))
            end += unit;
        const bool terminated = end < bytes.size();
        const qsizetype next = terminated ? end + unit : bytes.size();
        QString text = Decode(bytes.mid(start, qMin(end, bytes.size()) - start));
        const bool cr = text.endsWith(u'\r');
        if (cr)
            text.chop(1);
        if (first && terminated)
            m_crlf = cr;
        first = false;
        Line line = ParseLine(text);
        line.raw = bytes.mid(start, next - start);
        line.terminated = terminated;
        m_lines.push_back(std::move(line));
        m_finalNewline = terminated;
        start = next;
    }
}

QString CIniFile::Decode(const QByteArray &bytes) const
{
    switch (m_encoding) {
    case Encoding::Utf16Le:
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes);
    case Encoding::Utf16Be:
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes);
    case Encoding::Cp932:
        return cp932Decode(bytes);
    case Encoding::Utf8:
    case Encoding::Utf8Bom:
        break;
    }
    return QString::fromUtf8(bytes);
}

CIniFile::Line CIniFile::ParseLine(const QString &text)
{
    Line line;
    line.text = text;
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(u'[')) {
        line.kind = Kind::Section;
        qsizetype close = trimmed.indexOf(u']');
        if (close < 0)
            close = trimmed.size();
        line.name = trimmed.mid(1, close - 1).trimmed();
        return line;
    }
    if (trimmed.startsWith(u';'))
        return line;
    const qsizetype eq = trimmed.indexOf(u'=');
    if (eq <= 0)
        return line;
    line.name = trimmed.left(eq).trimmed();
    if (line.name.isEmpty())
        return line;
    line.kind = Kind::Key;
    QString value = trimmed.mid(eq + 1).trimmed();
    if (value.size() >= 2) {
        const QChar q = value.front();
        if ((q == u'"' || q == u'\'') && value.back() == q)
            value = value.mid(1, value.size() - 2);
    }
    line.value = value;
    return line;
}

QByteArray CIniFile::Serialize() const
{
    if (m_encoding != Encoding::Cp932)
        return SerializeAs(m_encoding, true);
    // New text the legacy code page cannot hold goes to UTF-8 rather than to
    // question marks, and so does a file that after a change would read as
    // UTF-8 (the code page has no mark of its own to tell it apart).
    bool encodable = true;
    for (const Line &line : m_lines) {
        if (line.raw.isEmpty())
            cp932Encode(line.text, encodable);
        if (!encodable)
            break;
    }
    if (encodable) {
        QByteArray out = SerializeAs(Encoding::Cp932, true);
        const bool ascii
            = std::all_of(out.cbegin(), out.cend(), [](char c) { return uchar(c) < 0x80; });
        if (ascii || !isValidUtf8(out))
            return out;
    }
    return SerializeAs(Encoding::Utf8Bom, false);
}

QByteArray CIniFile::SerializeAs(Encoding encoding, bool keepRaw) const
{
    auto encode = [encoding](const QString &text) -> QByteArray {
        switch (encoding) {
        case Encoding::Utf16Le:
            return QStringEncoder(QStringEncoder::Utf16LE).encode(text);
        case Encoding::Utf16Be:
            return QStringEncoder(QStringEncoder::Utf16BE).encode(text);
        case Encoding::Cp932: {
            bool ok = true;
            return cp932Encode(text, ok);
        }
        case Encoding::Utf8:
        case Encoding::Utf8Bom:
            break;
        }
        return text.toUtf8();
    };

    QByteArray out;
    switch (encoding) {
    case Encoding::Utf16Le:
        out = QByteArray("\xFF\xFE", 2);
        break;
    case Encoding::Utf16Be:
        out = QByteArray("\xFE\xFF", 2);
        break;
    case Encoding::Utf8Bom:
        out = QByteArray("\xEF\xBB\xBF");
        break;
    case Encoding::Utf8:
    case Encoding::Cp932:
        break;
    }
    const QByteArray eol = encode(m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        const bool last = i + 1 == m_lines.size();
        if (keepRaw && !line.raw.isEmpty()) {
            // A stray odd byte at the end of a UTF-16 file would shift
            // every line after it.
            const bool stray = !last && (line.raw.size() & 1)
                && (encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be);
            out += stray ? line.raw.chopped(1) : line.raw;
            if (!line.terminated && !last)
                out += eol;
            continue;
        }
        out += encode(line.text);
        if (!last || m_finalNewline)
            out += eol;
    }
    return out;
}

bool CIniFile::Save() const
{
    return SaveAs(m_path);
}

bool CIniFile::SaveAs(const QString &path) const
{
    if (path.isEmpty())
        return false;
    QString target = path;
    // Replace what a link points at, not the link.
    const QFileInfo info(path);
    if (info.isSymLink() && info.exists())
        target = info.canonicalFilePath();

    const QByteArray targetName = QFile::encodeName(target);
    QByteArray tempName = targetName + ".XXXXXX";
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0)
        return false;
    struct stat old;
    const mode_t mode = ::stat(targetName.constData(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, Serialize());
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && writeHook())
        ok = writeHook()(target);
    if (ok)
        ok = ::rename(tempName.constData(), targetName.constData()) == 0;
    if (!ok)
        ::unlink(tempName.constData());
    return ok;
}

int CIniFile::FindSection(const QString &section, bool exactOnly) const
{
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Kind::Section && m_lines[i].name == section)
            return int(i);
    }
    if (exactOnly)
        return -1;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Kind::Section && isAsciiCaseEqual(m_lines[i].name, section))
            return int(i);
    }
    return -1;
}

int CIniFile::SectionEnd(int sectionLine) const
{
    size_t i = size_t(sectionLine) + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Section)
        ++i;
    return int(i);
}

int CIniFile::FindKey(int sectionLine, const QString &key, bool exactOnly) const
{
    const int end = SectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i) {
        if (m_lines[size_t(i)].kind == Kind::Key && m_lines[size_t(i)].name == key)
            return i;
    }
    if (exactOnly)
        return -1;
    for (int i = sectionLine + 1; i < end; ++i) {
        if (m_lines[size_t(i)].kind == Kind::Key && isAsciiCaseEqual(m_lines[size_t(i)].name, key))
            return i;
    }
    return -1;
}

int CIniFile::LookupKey(const QString &section, const QString &key) const
{
    // An exact section wins; only when it has no such key do we look at a
    // section that differs in case, as a file edited on Windows may have.
    const int exactSection = FindSection(section, true);
    if (exactSection >= 0) {
        const int line = FindKey(exactSection, key, false);
        if (line >= 0)
            return line;
        return -1;
    }
    const int looseSection = FindSection(section, false);
    return looseSection >= 0 ? FindKey(looseSection, key, false) : -1;
}

bool CIniFile::HasKey(const QString &section, const QString &key) const
{
    return LookupKey(section, key) >= 0;
}

QString CIniFile::Value(
    const QString &section, const QString &key, const QString &defaultValue, bool *found) const
{
    const int line = LookupKey(section, key);
    if (found)
        *found = line >= 0;
    return line >= 0 ? m_lines[size_t(line)].value : defaultValue;
}

bool CIniFile::IsValidSectionName(const QString &section)
{
    return !hasLineBreak(section) && !section.contains(u']') && section.trimmed() == section;
}

bool CIniFile::IsValidKeyName(const QString &key)
{
    return !key.isEmpty() && !hasLineBreak(key) && !key.contains(u'=') && !key.startsWith(u';')
        && !key.startsWith(u'[') && key.trimmed() == key;
}

bool CIniFile::IsValidValue(const QString &value)
{
    return !hasLineBreak(value);
}

bool CIniFile::SetValue(const QString &section, const QString &key, const QString &value)
{
    if (!IsValidSectionName(section) || !IsValidKeyName(key) || !IsValidValue(value))
        return false;
    Line line;
    line.kind = Kind::Key;
    line.name = key;
    line.value = value;
    line.text = key + u'=' + value;
    // A value that would lose its quotes or spaces on reading is quoted.
    if (value.trimmed() != value
        || (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
            && value.back() == value.front()))
        line.text = key + QStringLiteral("=\"") + value + u'"';

    int sectionLine = FindSection(section, true);
    if (sectionLine < 0) {
        if (!m_lines.empty() && !m_lines.back().text.trimmed().isEmpty())
            m_lines.push_back(Line());
        Line header;
        header.kind = Kind::Section;
        header.name = section;
        header.text = u'[' + section + u']';
        m_lines.push_back(header);
        m_lines.push_back(line);
        m_modified = true;
        return true;
    }
    const int keyLine = FindKey(sectionLine, key, true);
    if (keyLine >= 0) {
        if (m_lines[size_t(keyLine)].value != value || m_lines[size_t(keyLine)].text != line.text) {
            m_lines[size_t(keyLine)] = line;
            m_modified = true;
        }
        return true;
    }
    // New keys go after the section's last non-blank line, so the blank line
    // that separates it from the next section stays where it was.
    int insertAt = SectionEnd(sectionLine);
    while (insertAt - 1 > sectionLine && m_lines[size_t(insertAt - 1)].text.trimmed().isEmpty())
        --insertAt;
    m_lines.insert(m_lines.begin() + insertAt, line);
    m_modified = true;
    return true;
}

bool CIniFile::RemoveKey(const QString &section, const QString &key)
{
    const int sectionLine = FindSection(section, true);
    if (sectionLine < 0)
        return false;
    const int keyLine = FindKey(sectionLine, key, true);
    if (keyLine < 0)
        return false;
    m_lines.erase(m_lines.begin() + keyLine);
    m_modified = true;
    return true;
}

bool CIniFile::RemoveSection(const QString &section)
{
    const int sectionLine = FindSection(section, true);
    if (sectionLine < 0)
        return false;
    m_lines.erase(m_lines.begin() + sectionLine, m_lines.begin() + SectionEnd(sectionLine));
    m_modified = true;
    return true;
}

QStringList CIniFile::SectionNames() const
{
    QStringList names;
    for (const Line &line : m_lines) {
        if (line.kind == Kind::Section)
            names.append(line.name);
    }
    return names;
}

QStringList CIniFile::KeyNames(const QString &section) const
{
    QStringList names;
    int sectionLine = FindSection(section, true);
    if (sectionLine < 0)
        sectionLine = FindSection(section, false);
    if (sectionLine < 0)
        return names;
    const int end = SectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i) {
        if (m_lines[size_t(i)].kind == Kind::Key)
            names.append(m_lines[size_t(i)].name);
    }
    return names;
}
