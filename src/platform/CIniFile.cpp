/*
 * Reads, queries, edits and writes INI files while lines nobody changed keep their bytes. Parse
 * settles the encoding and builds a linked list of line records that point into the raw bytes;
 * changed and new lines point into a UTF-8 pool instead. Names are found by hash and confirmed by
 * parsing the line again, through tables for sections and, in long sections, for keys. Lookups
 * fill a shared scratch buffer and caches although they are const, so one object must not be used
 * by several threads at once. SaveAs writes the list to a temporary file and renames it over the
 * target.
 */
#include "CIniFile.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

CIniFile::WriteHook &writeHook()
{
    // Made on first use, so it can be set at any time during start-up; all CIniFile objects share
    // it.
    static CIniFile::WriteHook hook;
    return hook;
}

// Folds A to Z only. HashName and HashNames must fold exactly the same letters, or names equal
// here would land under different hashes and never be compared.
bool isAsciiCaseEqual(QStringView a, QStringView b)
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

// RFC 3629 on the bytes, without decoding a copy of a file that may be large.
bool isValidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const auto *end = p + bytes.size();
    while (p < end) {
        const uchar c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int n = 0;
        // These bounds apply to the second byte alone. After E0 and F0 the higher start shuts out
        // overlong forms, after ED the lower end shuts out surrogates, and after F4 it shuts out
        // codes past U+10FFFF. Thus E0 80 80 fails although both followers look like continuation
        // bytes.
        uchar lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        // The sequence is n + 1 bytes long: with n at 2 and only two bytes left, the last one is
        // missing. The check also keeps the reads below inside the array.
        if (end - p <= n)
            return false;
        if (p[1] < lo || p[1] > hi)
            return false;
        for (int i = 2; i <= n; ++i) {
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        }
        p += n + 1;
    }
    return true;
}

bool writeAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        // A write may take only part of the data; the pointer moves on by what was taken, and an
        // interrupted call is repeated from the same place.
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

QString cp932Decode(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    QStringDecoder decoder("CP932");
    // Decodes one code at a time, so a bad byte costs one replacement character and cannot swallow
    // the text after it.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes[i]);
        if (c < 0x80) {
            text += QChar(c);
            continue;
        }
        QByteArray code(1, char(c));
        // The second byte is consumed only if it can be one. 82 A0 becomes one character, while 82
        // 3D gives a replacement character and then a plain equals sign, so a damaged name does
        // not hide the separator.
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
        // An incomplete or bad code must not leave state behind that colours the next one.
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
        // The code has to decode to the same character. A converter may otherwise offer a mere
        // look-alike, and the text would change silently on the way through the file. A surrogate
        // pair fails here too, as its halves are tried singly.
        if (code.isEmpty() || encoder.hasError() || cp932Decode(code) != one) {
            ok = false;
            return {};
        }
        bytes += code;
        encoder.resetState();
    }
    return bytes;
}

// Qt's decoder turns code units past U+10FFFF into lone surrogates, which no
// encoder writes back; they read as the replacement character here.
QString utf32Decode(QByteArrayView bytes, bool bigEndian)
{
    QString text;
    text.reserve(bytes.size() / 4);
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    for (qsizetype i = 0; i + 4 <= bytes.size(); i += 4) {
        const char32_t c = bigEndian
            ? (char32_t(p[i]) << 24 | char32_t(p[i + 1]) << 16 | char32_t(p[i + 2]) << 8 | p[i + 3])
            : (char32_t(p[i + 3]) << 24 | char32_t(p[i + 2]) << 16 | char32_t(p[i + 1]) << 8
                | p[i]);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            text += QChar(QChar::ReplacementCharacter);
        else
            text += QStringView(QChar::fromUcs4(c));
    }
    // A part of a unit at the end is dropped, as the UTF-16 decoder drops an
    // odd byte: it is not kept when lines are added after it.
    return text;
}

// The tables choose a slot by the low bits of the hash, so the high bits are folded down into
// them.
quint32 mixHash(quint32 h)
{
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

// The reused buffer is not kept at the size of a huge line.
void releaseLarge(QString &scratch)
{
    if (scratch.capacity() > 65536)
        scratch = QString();
}

// One pass over a name or value: no line break and none of the extra
// characters.
bool hasNone(QStringView s, char16_t extra1 = u'\n', char16_t extra2 = u'\n')
{
    // The default extras repeat the line feed, which is forbidden anyway, so leaving them out adds
    // no rule.
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == extra1 || u == extra2)
            return false;
    }
    return true;
}

// What trimmed() would leave unchanged.
bool isTrimmed(QStringView s)
{
    return s.isEmpty() || (!s.front().isSpace() && !s.back().isSpace());
}

// The file's byte order mark is taken off before lines are split; a U+FEFF
// at the start of a line is text (the decoders would drop it).
constexpr QStringDecoder::Flags kLineFlags = QStringDecoder::Flag::ConvertInitialBom;
QString utf8Decode(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QStringDecoder(QStringDecoder::Utf8, kLineFlags).decode(bytes);
    return QString::fromUtf8(bytes);
}

// The longest line a record takes, 268435455 bytes. Parse refuses a file with a longer one, line
// end included, and SetLineText keeps a longer text outside the pool.
constexpr qsizetype kMaxLine = (qsizetype(1) << 28) - 1;
constexpr qsizetype kFlushSize = qsizetype(1) << 20;
// Sections with more lines than this get key tables of their own.
constexpr int kIndexedSection = 48;

// Said once per file and process: a link to the null device is a deliberate
// choice, not something to repeat at every read.
void warnNotRegular(const QString &path)
{
    static std::mutex mutex;
    static QSet<QString> warned;
    {
        // The lock covers the set alone and is gone before the message is written, so logging
        // never runs under it.
        const std::lock_guard<std::mutex> lock(mutex);
        if (warned.contains(path))
            return;
        warned.insert(path);
    }
    qWarning().noquote() << QStringLiteral(
        "Kestrune: %1 is not a regular file; it is read as missing and never written")
                                .arg(path);
}

// Lines are mostly ASCII: those widen into a reused buffer.
bool widenAscii(QByteArrayView bytes, QString &into)
{
    // The buffer is resized and partly filled even when a byte outside ASCII ends the attempt, so
    // after false its content must be replaced and not read.
    into.resize(bytes.size());
    char16_t *out = reinterpret_cast<char16_t *>(into.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes[i]);
        if (c >= 0x80)
            return false;
        out[i] = c;
    }
    return true;
}

// Null for a lone surrogate, which UTF-8 cannot hold; out has room for three
// bytes a code unit.
char *appendUtf8(char *out, QStringView text)
{
    // Three bytes a unit are enough: units below U+0800 need one or two, the others three, and a
    // surrogate pair needs four for its two units. U+3042 becomes E3 81 82.
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p < end) {
        char32_t c = *p++;
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            // Only a high half followed directly by a low half passes; the pair is then taken as
            // one character.
            if (!QChar::isHighSurrogate(c) || p == end || !QChar::isLowSurrogate(*p))
                return nullptr;
            c = QChar::surrogateToUcs4(char16_t(c), *p++);
            *out++ = char(0xF0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3F));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        } else {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

QByteArray encodeAs(CIniFile::Encoding encoding, QStringView text)
{
    switch (encoding) {
    case CIniFile::Encoding::Utf16Le:
        return QStringEncoder(QStringEncoder::Utf16LE).encode(text);
    case CIniFile::Encoding::Utf16Be:
        return QStringEncoder(QStringEncoder::Utf16BE).encode(text);
    case CIniFile::Encoding::Utf32Le:
        return QStringEncoder(QStringEncoder::Utf32LE).encode(text);
    case CIniFile::Encoding::Utf32Be:
        return QStringEncoder(QStringEncoder::Utf32BE).encode(text);
    case CIniFile::Encoding::Cp932: {
        // The flag is not looked at here, because Serialize has tried every edited line before it
        // writes in this code page, and a line end always fits.
        bool ok = true;
        return cp932Encode(text.toString(), ok);
    }
    case CIniFile::Encoding::Utf8:
    case CIniFile::Encoding::Utf8Bom:
        break;
    }
    return text.toUtf8();
}

} // namespace

// The hook holds for the whole process. SaveAs calls it with the target's path when the new
// content is complete but not yet in place, and a false result gives up the save.
void CIniFile::SetWriteHook(WriteHook hook)
{
    writeHook() = std::move(hook);
}

CIniFile::CIniFile() = default;

CIniFile::CIniFile(const QString &path)
{
    Load(path);
}

CIniFile::~CIniFile() = default;

void CIniFile::Clear()
{
    // m_path is left out on purpose of this list: Load sets it and then calls Parse, which clears
    // again, and Save needs it afterwards.
    m_bytes.clear();
    m_pool.clear();
    m_odd.clear();
    m_chunks.clear();
    m_count = 0;
    m_head = m_tail = kNone;
    m_sections.Clear();
    m_foldedSections.Clear();
    m_sectionKeys.clear();
    // Ids start at 0 again after this, so a remembered section would point at some unrelated line.
    m_lastSection = kNone;
    m_removed = false;
    m_encoding = Encoding::Utf8;
    m_crlf = false;
    m_finalNewline = true;
    m_modified = false;
}

// A path that cannot be examined counts as usable, since a new file may be made there. Links are
// followed, so one to a device is turned down.
bool CIniFile::IsUsablePath(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return true;
    return S_ISREG(st.st_mode);
}

bool CIniFile::Load(const QString &path)
{
    Clear();
    m_path = path;
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    // A missing file loads as an empty one and counts as success; other errors, such as a folder
    // that may not be searched, are failures.
    if (::stat(name.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    // Opening a FIFO would wait for a writer, a device would read for ever.
    if (!S_ISREG(st.st_mode)) {
        warnNotRegular(path);
        return true;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    // Asked again on the descriptor, because the path may lead to something else since the first
    // look. Opening with O_NONBLOCK keeps a FIFO that took the place from holding up the call.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        warnNotRegular(path);
        return true;
    }
    // Offsets are kept in 32 bits with kNone as the mark for no place, so each position in the
    // file must stay below it.
    if (quint64(st.st_size) >= kNone) {
        ::close(fd);
        return false;
    }
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype total = 0;
    for (;;) {
        // A file that grows while it is read (or reports no size) is read on.
        if (total == bytes.size())
            bytes.resize(total + 65536);
        // The buffer always has room when this is called, so 0 can only mean the end. A file of
        // 100 bytes is read in one go, the buffer grows to 65636, and the next call returns 0; the
        // surplus is cut off after the loop.
        const ssize_t n = ::read(fd, bytes.data() + total, size_t(bytes.size() - total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        total += n;
        if (quint64(total) >= kNone) {
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    bytes.truncate(total);
    bytes.squeeze();
    return Parse(bytes);
}

int CIniFile::Unit() const
{
    switch (m_encoding) {
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        return 2;
    case Encoding::Utf32Le:
    case Encoding::Utf32Be:
        return 4;
    default:
        return 1;
    }
}

bool CIniFile::Parse(const QByteArray &bytes)
{
    Clear();
    if (quint64(bytes.size()) >= kNone)
        return false;
    qsizetype bom = 0;
    // The four-byte marks come first, because FF FE 00 00 also begins with the UTF-16 mark FF FE.
    // The lengths are given since a zero byte would end the literal.
    if (bytes.startsWith(QByteArray("\xFF\xFE\0\0", 4))) {
        m_encoding = Encoding::Utf32Le;
        bom = 4;
    } else if (bytes.startsWith(QByteArray("\0\0\xFE\xFF", 4))) {
        m_encoding = Encoding::Utf32Be;
        bom = 4;
    } else if (bytes.startsWith("\xFF\xFE")) {
        m_encoding = Encoding::Utf16Le;
        bom = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        m_encoding = Encoding::Utf16Be;
        bom = 2;
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        m_encoding = Encoding::Utf8Bom;
        bom = 3;
    } else {
        // Without a mark, valid UTF-8 wins, which includes plain ASCII and an empty file;
        // everything else is read in the code page.
        m_encoding = isValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Cp932;
    }
    m_bytes = bytes;

    // Lines are split on the bytes and each keeps the bytes it was read
    // from: a line nobody changed is written back exactly, even where the
    // text had bytes that do not decode.
    const int unit = Unit();
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    // Looks at whole code units. In UTF-16 little-endian the character U+010A is stored as 0A 01,
    // so a lone 0A byte proves nothing.
    auto isNewline = [&](qsizetype i) {
        if (i + unit > size)
            return false;
        switch (m_encoding) {
        case Encoding::Utf16Le:
            return data[i] == '\n' && data[i + 1] == 0;
        case Encoding::Utf16Be:
            return data[i] == 0 && data[i + 1] == '\n';
        case Encoding::Utf32Le:
            return data[i] == '\n' && data[i + 1] == 0 && data[i + 2] == 0 && data[i + 3] == 0;
        case Encoding::Utf32Be:
            return data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 0 && data[i + 3] == '\n';
        default:
            return data[i] == '\n';
        }
    };
    auto findEnd = [&](qsizetype start) {
        // With one-byte units a plain search will do: neither UTF-8 nor the code page uses 0A as a
        // later byte of a longer code.
        if (unit == 1) {
            const void *hit = std::memchr(data + start, '\n', size_t(size - start));
            return hit ? static_cast<const char *>(hit) - data : size;
        }
        qsizetype end = start;
        while (end < size && !isNewline(end))
            end += unit;
        // A file may end in part of a unit, and the steps then pass its end: from 2 in 7 bytes
        // they go 4, 6, 8, which is cut back to 7.
        return qMin(end, size);
    };
    bool first = true;
    qsizetype start = bom;
    while (start < size) {
        const qsizetype end = findEnd(start);
        const bool terminated = end < size;
        const qsizetype next = terminated ? end + unit : size;
        if (next - start > kMaxLine) {
            Clear();
            return false;
        }
        const quint32 id = NewLine();
        Line &line = L(id);
        line.offset = quint32(start);
        // The length covers the line end too, so writing a line back is one plain copy; whoever
        // wants the text takes the end off first.
        line.length = quint32(next - start);
        if (m_tail != kNone)
            L(m_tail).next = id;
        else
            m_head = id;
        line.prev = m_tail;
        m_tail = id;
        const QByteArrayView raw(data + start, end - start);
        if (unit != 1 || !widenAscii(raw, m_scratch))
            m_scratch = Decode(raw);
        QStringView text = m_scratch;
        const bool cr = text.endsWith(u'\r');
        if (cr)
            text.chop(1);
        // The first line decides which line end new lines get. In a mixed file the other lines
        // still keep their own, as they are copied raw.
        if (first && terminated)
            m_crlf = cr;
        first = false;
        const Parsed parsed = ParseLine(text);
        line.kind = parsed.kind;
        if (parsed.kind != Other)
            HashNames(parsed.name, line);
        if (parsed.kind == Section) {
            // The tables take the hashes from the record, so HashNames has to come first. Sections
            // of the same name are all entered, and FindFirst settles on the earliest.
            m_sections.Insert(*this, id, false);
            m_foldedSections.Insert(*this, id, true);
        }
        // Overwritten for each line, so the last one counts; an empty file keeps the true that
        // Clear set.
        m_finalNewline = terminated;
        start = next;
    }
    releaseLarge(m_scratch);
    return true;
}

// Small files need little memory and large ones few chunks: chunk 0 holds ids 0 to 63, chunk 1 has
// 64 to 127, chunk 2 has 128 to 255, doubling up to id 131071, and from there each chunk holds
// 65536. Id 200 lies in chunk 2 at 72; id 200000 lies in chunk 13 at 3392.
size_t CIniFile::ChunkOf(quint32 id, size_t &index)
{
    constexpr quint32 kGeometric = 1u << 17;
    if (id < 64) {
        index = id;
        return 0;
    }
    if (id < kGeometric) {
        const size_t chunk = size_t(std::bit_width(id >> 6));
        index = id - (64u << (chunk - 1));
        return chunk;
    }
    index = (id - kGeometric) & 0xFFFF;
    return 12 + ((id - kGeometric) >> 16);
}

// Has to agree with ChunkOf: chunk 2 gives 64 << 1, or 128 lines, and chunk 11 gives 65536, as do
// all after it.
size_t CIniFile::ChunkSize(size_t chunk)
{
    if (chunk == 0)
        return 64;
    return chunk <= 11 ? size_t(64) << (chunk - 1) : 65536;
}

// Ids are handed out in sequence and not reused before Clear, so at most the next chunk is
// missing. Chunks never move once made, which is why a Line reference stays good while more lines
// are added.
quint32 CIniFile::NewLine()
{
    const quint32 id = m_count++;
    size_t index;
    const size_t chunk = ChunkOf(id, index);
    if (chunk >= m_chunks.size())
        m_chunks.push_back(std::make_unique<Line[]>(ChunkSize(chunk)));
    return id;
}

QString CIniFile::LineText(quint32 id) const
{
    const Line &line = L(id);
    if (line.edited) {
        // An edited line at kNone has its text in m_odd, since the pool could not hold it.
        if (line.offset == kNone)
            return m_odd.at(id);
        return utf8Decode(QByteArrayView(m_pool.constData() + line.offset, line.length));
    }
    qsizetype length = line.length;
    if (IsTerminated(line))
        length -= Unit();
    QString text = Decode(QByteArrayView(m_bytes.constData() + line.offset, length));
    if (text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

// The view usually lies in m_scratch and is good only until the next call, including calls made
// through IsBlank, FindSection or FindKey. Copy the text if it has to last longer.
QStringView CIniFile::LineView(quint32 id) const
{
    const Line &line = L(id);
    if (line.edited) {
        if (line.offset == kNone)
            return m_odd.at(id);
        const QByteArrayView bytes(m_pool.constData() + line.offset, line.length);
        if (!widenAscii(bytes, m_scratch))
            m_scratch = utf8Decode(bytes);
        return m_scratch;
    }
    if (Unit() == 1) {
        QByteArrayView bytes(
            m_bytes.constData() + line.offset, line.length - (IsTerminated(line) ? 1 : 0));
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        // Most lines end here without a converter; the rest take the slower way through LineText,
        // which makes a string of its own.
        if (widenAscii(bytes, m_scratch))
            return m_scratch;
    }
    m_scratch = LineText(id);
    return m_scratch;
}

// Appends the text to the pool and points the record at it. What the record pointed at before
// stays in the pool or the raw bytes, unused. Hashes and kind are not touched, so the caller has
// to set them if the name changes.
void CIniFile::SetLineText(quint32 id, Parts text)
{
    Line &line = L(id);
    line.edited = 1;
    // UTF-8 holds a line at half the size; a text with a lone surrogate would
    // not come back from it and is kept as it is.
    qsizetype units = 0;
    for (const QStringView part : text)
        units += part.size();
    const qsizetype start = m_pool.size();
    // Checked with the worst case of three bytes a unit, so that the offset and the end of the
    // text stay below kNone.
    if (quint64(start) + 3 * quint64(units) < kNone) {
        const qsizetype room = start + 3 * units;
        // At least doubling the capacity keeps the total copying linear when thousands of lines
        // are set one by one; reserving just the room needed would copy the pool each time.
        if (room > m_pool.capacity())
            m_pool.reserve(std::max(room, 2 * m_pool.capacity()));
        m_pool.resize(room);
        char *const begin = m_pool.data() + start;
        char *out = begin;
        for (const QStringView part : text) {
            if (out)
                out = appendUtf8(out, part);
        }
        // A failed conversion is given a length over the limit, so one test below sends both the
        // lone surrogate and the overlong line to m_odd.
        const qsizetype length = out ? out - begin : kMaxLine + 1;
        m_pool.truncate(out ? start + length : start);
        if (length <= kMaxLine) {
            line.offset = quint32(start);
            line.length = quint32(length);
            // The line may have been an odd one before; its old text there would only take up
            // memory.
            if (!m_odd.empty())
                m_odd.erase(id);
            return;
        }
        m_pool.truncate(start);
    }
    QString joined;
    for (const QStringView part : text)
        joined += part;
    // This pair of values is what LineText, LineView and WriteOut recognise an odd line by.
    line.offset = kNone;
    line.length = 0;
    m_odd[id] = joined;
}

// Links a new line in behind the given one, or at the very front for kNone, which in an empty file
// makes it both head and tail. The name serves only for the hashes. Entering the line into the
// section or key tables is left to the caller.
quint32 CIniFile::AddEditedLine(Parts text, Kind kind, QStringView name, quint32 after)
{
    const quint32 id = NewLine();
    SetLineText(id, text);
    Line &line = L(id);
    line.kind = kind;
    if (kind != Other)
        HashNames(name, line);
    line.prev = after;
    line.next = after == kNone ? m_head : L(after).next;
    if (line.next != kNone)
        L(line.next).prev = id;
    else
        m_tail = id;
    if (after != kNone)
        L(after).next = id;
    else
        m_head = id;
    return id;
}

// Takes the line out of the list but leaves its record and its table entries. FindFirst passes
// over them by the removed flag, and m_removed tells the tables to drop them when they next grow.
void CIniFile::Unlink(quint32 id)
{
    Line &line = L(id);
    if (line.prev != kNone)
        L(line.prev).next = line.next;
    else
        m_head = line.next;
    if (line.next != kNone)
        L(line.next).prev = line.prev;
    else
        m_tail = line.prev;
    line.removed = 1;
    m_removed = true;
    m_odd.erase(id);
}

// Meant for lines still in their raw bytes. It goes by the line's place in those bytes and not in
// the list, so the answer stays right when lines have been added behind it or the old last line
// was removed.
bool CIniFile::IsTerminated(const Line &line) const
{
    // Only the file's last line can lack its line end.
    return m_finalNewline || qsizetype(line.offset) + line.length != m_bytes.size();
}

bool CIniFile::IsBlank(quint32 id) const
{
    return LineView(id).trimmed().isEmpty();
}

QString CIniFile::Decode(QByteArrayView bytes) const
{
    switch (m_encoding) {
    case Encoding::Utf16Le:
        return QStringDecoder(QStringDecoder::Utf16LE, kLineFlags).decode(bytes);
    case Encoding::Utf16Be:
        return QStringDecoder(QStringDecoder::Utf16BE, kLineFlags).decode(bytes);
    case Encoding::Utf32Le:
    case Encoding::Utf32Be:
        return utf32Decode(bytes, m_encoding == Encoding::Utf32Be);
    case Encoding::Cp932:
        return cp932Decode(bytes);
    case Encoding::Utf8:
    case Encoding::Utf8Bom:
        break;
    }
    return utf8Decode(bytes);
}

// Name and value are views into the given text and live no longer than it does. Lines that are
// neither header nor key come back as Other, with both empty.
CIniFile::Parsed CIniFile::ParseLine(QStringView text)
{
    Parsed line;
    const QStringView trimmed = text.trimmed();
    if (trimmed.startsWith(u'[')) {
        line.kind = Section;
        // Text after the bracket is ignored, and a missing bracket is forgiven: "[ Main ] x" and
        // "[Main" both give Main.
        qsizetype close = trimmed.indexOf(u']');
        if (close < 0)
            close = trimmed.size();
        line.name = trimmed.mid(1, close - 1).trimmed();
        return line;
    }
    // A semicolon makes a comment only at the start of the line; further on it belongs to the name
    // or value.
    if (trimmed.startsWith(u';'))
        return line;
    // The first equals sign separates, so a value may contain more of them; a line that begins
    // with one has no name and is no key.
    const qsizetype eq = trimmed.indexOf(u'=');
    if (eq <= 0)
        return line;
    line.name = trimmed.left(eq).trimmed();
    if (line.name.isEmpty())
        return line;
    line.kind = Key;
    QStringView value = trimmed.mid(eq + 1).trimmed();
    // One outer pair of equal quotes is taken off, and spaces inside it survive. A value that is a
    // single quote mark is too short to be a pair and stays.
    if (value.size() >= 2) {
        const QChar q = value.front();
        if ((q == u'"' || q == u'\'') && value.back() == q)
            value = value.mid(1, value.size() - 2);
    }
    line.value = value;
    return line;
}

// Hashes the name that is searched for. The steps must stay the same as in HashNames, which hashes
// the names in the file, or nothing would be found any more.
quint32 CIniFile::HashName(QStringView name, bool folded)
{
    quint32 h = 2166136261u;
    for (const QChar c : name) {
        char16_t u = c.unicode();
        if (folded && u >= 'A' && u <= 'Z')
            u += 'a' - 'A';
        h = (h ^ u) * 16777619u;
    }
    return mixHash(h);
}

// Works out both hashes in one pass, as each header and key line needs the exact and the folded
// one.
void CIniFile::HashNames(QStringView name, Line &line)
{
    quint32 exact = 2166136261u;
    quint32 folded = exact;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        exact = (exact ^ u) * 16777619u;
        folded = (folded ^ (u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u)) * 16777619u;
    }
    line.hash = mixHash(exact);
    line.foldHash = mixHash(folded);
}

void CIniFile::IdTable::Insert(const CIniFile &ini, quint32 id, bool folded)
{
    // The table is at most half full, so a probe always reaches an empty slot and ends. Sizes are
    // powers of two, as the mask requires: 16 slots take 8 entries, and the ninth makes it 32.
    if ((m_used + 1) * 2 > m_slots.size()) {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(std::max<size_t>(16, old.size() * 2), Slot{0, kNone});
        m_used = 0;
        const size_t mask = m_slots.size() - 1;
        for (const Slot &entry : old) {
            // Looking at the line costs a cache miss: only after removals.
            if (entry.id == kNone || (ini.m_removed && ini.L(entry.id).removed))
                continue;
            // The stored hash is enough to place an entry anew, without reading its line.
            size_t slot = entry.hash & mask;
            while (m_slots[slot].id != kNone)
                slot = (slot + 1) & mask;
            m_slots[slot] = entry;
            ++m_used;
        }
    }
    const size_t mask = m_slots.size() - 1;
    const Line &line = ini.L(id);
    const quint32 hash = folded ? line.foldHash : line.hash;
    size_t slot = hash & mask;
    while (m_slots[slot].id != kNone)
        slot = (slot + 1) & mask;
    m_slots[slot] = Slot{hash, id};
    ++m_used;
}

// The smallest id among the live matches: ids of section headers, and of the
// keys of one section, grow in file order, as new ones only ever go after
// the old ones.
template<typename Match>
quint32 CIniFile::IdTable::FindFirst(const CIniFile &ini, quint32 hash, Match match) const
{
    quint32 best = kNone;
    if (m_slots.empty())
        return best;
    const size_t mask = m_slots.size() - 1;
    // The whole run up to an empty slot has to be seen, because after a growth the entries need
    // not stand in order of id.
    for (size_t slot = hash & mask; m_slots[slot].id != kNone; slot = (slot + 1) & mask) {
        const Slot &entry = m_slots[slot];
        // The cheap tests come first: match parses the line, and an id above the best so far could
        // not win anyway.
        if (entry.hash == hash && entry.id < best && !ini.L(entry.id).removed && match(entry.id))
            best = entry.id;
    }
    return best;
}

QByteArray CIniFile::Serialize() const
{
    QByteArray all;
    const auto collect = [&all](const QByteArray &chunk) {
        all += chunk;
        return true;
    };
    if (m_encoding != Encoding::Cp932) {
        WriteOut(m_encoding, true, collect);
        return all;
    }
    // New text the legacy code page cannot hold goes to UTF-8 rather than to
    // question marks, and so does a file that after a change would read as
    // UTF-8 (the code page has no mark of its own to tell it apart).
    bool encodable = true;
    // Lines that were not edited are copied raw and need no test.
    for (quint32 id = m_head; id != kNone && encodable; id = L(id).next) {
        if (L(id).edited)
            cp932Encode(LineText(id), encodable);
    }
    if (encodable) {
        WriteOut(Encoding::Cp932, true, collect);
        // Pure ASCII reads the same in both encodings, so it may stay without a mark even though
        // it is valid UTF-8.
        const bool ascii
            = std::all_of(all.cbegin(), all.cend(), [](char c) { return uchar(c) < 0x80; });
        if (ascii || !isValidUtf8(all))
            return all;
        all.clear();
    }
    // Here the untouched lines are converted too, as one file cannot mix encodings. Bytes that did
    // not decode therefore come out as replacement characters. The mark makes the next Parse
    // choose UTF-8.
    WriteOut(Encoding::Utf8Bom, false, collect);
    return all;
}

// Hands the file to the sink in pieces of about a mebibyte, so a large one is not built twice in
// memory. With keepRaw the encoding must be the one the file was read in, since raw bytes are
// passed through unconverted. A false from the sink stops the work.
bool CIniFile::WriteOut(
    Encoding encoding, bool keepRaw, const std::function<bool(const QByteArray &)> &sink) const
{
    QByteArray out;
    switch (encoding) {
    case Encoding::Utf16Le:
        out = QByteArray("\xFF\xFE", 2);
        break;
    case Encoding::Utf16Be:
        out = QByteArray("\xFE\xFF", 2);
        break;
    case Encoding::Utf32Le:
        out = QByteArray("\xFF\xFE\0\0", 4);
        break;
    case Encoding::Utf32Be:
        out = QByteArray("\0\0\xFE\xFF", 4);
        break;
    case Encoding::Utf8Bom:
        out = QByteArray("\xEF\xBB\xBF");
        break;
    case Encoding::Utf8:
    case Encoding::Cp932:
        break;
    }
    out.reserve(kFlushSize + 65536);
    // The unit of the encoding read, which is the one the raw lines are in, whatever is being
    // written.
    const int unit = Unit();
    const QByteArray eol
        = encodeAs(encoding, m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    for (quint32 id = m_head; id != kNone; id = L(id).next) {
        const Line &line = L(id);
        const bool last = line.next == kNone;
        if (keepRaw && !line.edited) {
            // A part of a code unit at the end of the file would shift every
            // line added after it.
            qsizetype length = line.length;
            // In UTF-16 a last line of 7 bytes is cut to 6 once another line follows; while it
            // stays last, it is kept whole.
            if (!last)
                length -= length % unit;
            out.append(m_bytes.constData() + line.offset, length);
            // The file had no line end after this line, and now something follows, so it gets one.
            if (!last && !IsTerminated(line))
                out += eol;
        } else if (line.edited && line.offset != kNone
            && (encoding == Encoding::Utf8 || encoding == Encoding::Utf8Bom)) {
            // Set lines are kept as UTF-8 already.
            out.append(m_pool.constData() + line.offset, line.length);
            // The last line gets a line end only if the file had one there, so the file keeps its
            // habit after an edit.
            if (!last || m_finalNewline)
                out += eol;
        } else {
            out += encodeAs(encoding, LineView(id));
            if (!last || m_finalNewline)
                out += eol;
        }
        if (out.size() >= kFlushSize) {
            if (!sink(out))
                return false;
            // Empties the buffer but keeps its memory for the next piece, which clear() would not.
            out.resize(0);
        }
    }
    return sink(out);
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
    // A link that leads nowhere offers no file to replace, so the rename then puts the new file in
    // the link's own place.
    if (info.isSymLink() && info.exists())
        target = info.canonicalFilePath();

    const QByteArray targetName = QFile::encodeName(target);
    struct stat old;
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        warnNotRegular(path);
        return false;
    }
    // Placed beside the target, because rename replaces a file in one step only within the same
    // file system.
    QByteArray tempName = targetName + ".XXXXXX";
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0)
        return false;
    const mode_t mode = exists ? (old.st_mode & 07777) : 0644;
    const auto write = [fd](const QByteArray &chunk) { return writeAll(fd, chunk); };
    // mkstemp makes the file readable by its owner alone, so the old file's mode is carried over,
    // or 0644 for a new one; the umask has no say in fchmod.
    bool ok = ::fchmod(fd, mode) == 0;
    // For the code page the choice of encoding is known only after the whole text has been tried,
    // so it is built in memory first; other encodings go straight to the file.
    if (ok && m_encoding == Encoding::Cp932)
        ok = writeAll(fd, Serialize());
    else if (ok)
        ok = WriteOut(m_encoding, true, write);
    // The data must be on disk before the rename, or a crash could leave the name on an empty or
    // partial file.
    ok = ok && ::fsync(fd) == 0;
    // The call stands first in the condition so that the descriptor is closed even after an
    // earlier failure.
    ok = (::close(fd) == 0) && ok;
    if (ok && writeHook())
        ok = writeHook()(target);
    if (ok)
        ok = ::rename(tempName.constData(), targetName.constData()) == 0;
    // Whatever went wrong, the old file is still in place and only the temporary one has to go.
    if (!ok)
        ::unlink(tempName.constData());
    return ok;
}

// Finds the earliest live header of that name, or kNone. A hash match is only a candidate: the
// name is parsed from the line and compared.
quint32 CIniFile::FindSection(const QString &section, bool folded) const
{
    // Filling a section asks for the same name over and over. Only exact hits are remembered, so a
    // section that was missing is found as soon as it is added.
    if (!folded && m_lastSection != kNone && m_lastSectionName == section)
        return m_lastSection;
    const IdTable &table = folded ? m_foldedSections : m_sections;
    const quint32 found = table.FindFirst(*this, HashName(section, folded), [&](quint32 id) {
        const Line &line = L(id);
        if (line.kind != Section)
            return false;
        const QStringView name = ParseLine(LineView(id)).name;
        return folded ? isAsciiCaseEqual(name, section) : name == section;
    });
    if (!folded && found != kNone) {
        m_lastSectionName = section;
        m_lastSection = found;
    }
    return found;
}

CIniFile::SectionKeys *CIniFile::KeysOf(quint32 header) const
{
    const auto found = m_sectionKeys.find(header);
    return found == m_sectionKeys.end() ? nullptr : &found->second;
}

// The last line of the section, blank and comment lines included, or the header itself when
// nothing follows it.
quint32 CIniFile::SectionLast(quint32 header) const
{
    if (const SectionKeys *keys = KeysOf(header))
        return keys->last;
    quint32 last = header;
    for (quint32 id = L(header).next; id != kNone && L(id).kind != Section; id = L(id).next)
        last = id;
    return last;
}

quint32 CIniFile::FindKey(quint32 header, const QString &key, bool folded) const
{
    const quint32 hash = HashName(key, folded);
    const auto matches = [&](quint32 id) {
        const QStringView name = ParseLine(LineView(id)).name;
        return folded ? isAsciiCaseEqual(name, key) : name == key;
    };
    SectionKeys *keys = KeysOf(header);
    if (!keys) {
        int seen = 0;
        quint32 id = L(header).next;
        // Short sections are simply walked, up to 49 lines of any kind. If the next header or the
        // end of the file comes by then, the key is missing and no tables are made; a fiftieth
        // line leads on to them.
        for (; id != kNone && L(id).kind != Section && seen <= kIndexedSection;
             id = L(id).next, ++seen) {
            const Line &line = L(id);
            // The stored hash spares parsing nearly every line that does not match. Among equal
            // keys the first in the file wins, as it does in the tables.
            if (line.kind == Key && (folded ? line.foldHash : line.hash) == hash && matches(id))
                return id;
        }
        if (id == kNone || L(id).kind == Section)
            return kNone;
        // A long section: its keys get tables, so that filling it stays
        // linear.
        keys = &m_sectionKeys[header];
        keys->last = header;
        // Runs once per section. From then on SetValue and RemoveKey have to keep the tables and
        // the last line up to date.
        for (id = L(header).next; id != kNone && L(id).kind != Section; id = L(id).next) {
            if (L(id).kind == Key) {
                keys->exact.Insert(*this, id, false);
                keys->folded.Insert(*this, id, true);
            }
            keys->last = id;
        }
    }
    return (folded ? keys->folded : keys->exact).FindFirst(*this, hash, [&](quint32 id) {
        return L(id).kind == Key && matches(id);
    });
}

quint32 CIniFile::LookupKey(const QString &section, const QString &key) const
{
    // An exact section wins; only when it has no such key do we look at a
    // section that differs in case, as a file edited on Windows may have.
    const quint32 exactSection = FindSection(section, false);
    if (exactSection != kNone) {
        const quint32 line = FindKey(exactSection, key, false);
        // With an exact section present the answer comes from it alone: first the key as spelled,
        // then one that differs only in case.
        return line != kNone ? line : FindKey(exactSection, key, true);
    }
    const quint32 looseSection = FindSection(section, true);
    if (looseSection == kNone)
        return kNone;
    const quint32 line = FindKey(looseSection, key, false);
    return line != kNone ? line : FindKey(looseSection, key, true);
}

bool CIniFile::HasKey(const QString &section, const QString &key) const
{
    return LookupKey(section, key) != kNone;
}

QString CIniFile::Value(
    const QString &section, const QString &key, const QString &defaultValue, bool *found) const
{
    const quint32 line = LookupKey(section, key);
    if (found)
        *found = line != kNone;
    // The default stands in only for a missing key. A line such as "key=" is found and gives an
    // empty string.
    if (line == kNone)
        return defaultValue;
    // Copied out before the scratch buffer may be released, as the view points into it.
    QString value = ParseLine(LineView(line)).value.toString();
    releaseLarge(m_scratch);
    return value;
}

bool CIniFile::IsValidSectionName(const QString &section)
{
    // A name passes only if ParseLine would read it back unchanged. The empty name does, as "[]".
    return hasNone(section, u']') && isTrimmed(section);
}

bool CIniFile::IsValidKeyName(const QString &key)
{
    // A semicolon or bracket in front would turn the line into a comment or header, and an equals
    // sign would end the name early.
    return !key.isEmpty() && key.front() != u';' && key.front() != u'[' && hasNone(key, u'=')
        && isTrimmed(key);
}

bool CIniFile::IsValidValue(const QString &value)
{
    // Only line breaks are ruled out, since SetValue protects outer spaces and quotes by quoting.
    return hasNone(value);
}

bool CIniFile::SetValue(const QString &section, const QString &key, const QString &value)
{
    if (!IsValidSectionName(section) || !IsValidKeyName(key) || !IsValidValue(value))
        return false;
    // A value that would lose its quotes or spaces on reading is quoted.
    const bool quoted = !isTrimmed(value)
        || (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
            && value.back() == value.front());
    // ParseLine takes off just one pair, so a value that already has quotes gets a second pair
    // around it: "a" is stored as ""a"" and comes back as "a".
    const QStringView open = quoted ? QStringView(u"=\"") : QStringView(u"=");
    const QStringView close = quoted ? QStringView(u"\"") : QStringView();
    const Parts text = {key, open, value, close};

    // Writing goes by exact spelling, for sections and keys alike. Setting Main in a file that has
    // only MAIN adds a new section, which LookupKey then prefers.
    const quint32 header = FindSection(section, false);
    if (header == kNone) {
        // Sets the new section off by a blank line, unless the file is empty or ends in one
        // already.
        if (m_tail != kNone && (L(m_tail).kind != Other || !IsBlank(m_tail)))
            AddEditedLine({}, Other, {}, m_tail);
        const quint32 id = AddEditedLine({u"[", section, u"]"}, Section, section, m_tail);
        // AddEditedLine does not enter the header, and without this the next SetValue would not
        // find the section and would add it a second time.
        m_sections.Insert(*this, id, false);
        m_foldedSections.Insert(*this, id, true);
        m_lastSectionName = section;
        m_lastSection = id;
        AddEditedLine(text, Key, key, id);
        m_modified = true;
        return true;
    }
    const quint32 keyLine = FindKey(header, key, false);
    if (keyLine != kNone) {
        const QStringView old = LineView(keyLine);
        qsizetype at = 0;
        bool same = true;
        // Compares piece by piece without joining. If the line already reads exactly so, it keeps
        // its raw bytes and the file does not count as changed; "a = 1" differs from "a=1" and is
        // rewritten.
        for (const QStringView part : text) {
            same = same && old.mid(at, part.size()) == part;
            at += part.size();
        }
        if (!same || at != old.size()) {
            // The key is spelled as before, so the hashes and table entries still hold.
            SetLineText(keyLine, text);
            m_modified = true;
        }
        return true;
    }
    // New keys go after the section's last non-blank line, so the blank line
    // that separates it from the next section stays where it was.
    const quint32 last = SectionLast(header);
    quint32 after = last;
    // Going back stops at the header, so in a section of blank lines only the key lands right
    // below it.
    while (after != header && L(after).kind == Other && IsBlank(after))
        after = L(after).prev;
    const quint32 id = AddEditedLine(text, Key, key, after);
    if (SectionKeys *keys = KeysOf(header)) {
        keys->exact.Insert(*this, id, false);
        keys->folded.Insert(*this, id, true);
        // If blank lines follow the new key, the last of them is still the section's last line.
        if (keys->last == after)
            keys->last = id;
    }
    m_modified = true;
    return true;
}

// Removes the first key of exactly this spelling; a second one further down then becomes the one
// that is found.
bool CIniFile::RemoveKey(const QString &section, const QString &key)
{
    const quint32 header = FindSection(section, false);
    if (header == kNone)
        return false;
    const quint32 keyLine = FindKey(header, key, false);
    if (keyLine == kNone)
        return false;
    // The remembered last line must not be a removed one, or the next new key would be linked
    // behind a line that is no longer in the list.
    if (SectionKeys *keys = KeysOf(header); keys && keys->last == keyLine)
        keys->last = L(keyLine).prev;
    Unlink(keyLine);
    m_modified = true;
    return true;
}

// Removes the header and everything up to the next one, comments and blank lines included. Of
// several sections with the same name only the first goes.
bool CIniFile::RemoveSection(const QString &section)
{
    const quint32 header = FindSection(section, false);
    if (header == kNone)
        return false;
    quint32 id = header;
    // The test comes after the step because the header is itself a Section line and would end the
    // loop at once.
    do {
        const quint32 next = L(id).next;
        Unlink(id);
        id = next;
    } while (id != kNone && L(id).kind != Section);
    // Both the key tables and the remembered section refer to the header just removed.
    m_sectionKeys.erase(header);
    m_lastSection = kNone;
    m_modified = true;
    return true;
}

// Names come in file order and as spelled there; a section that occurs twice is listed twice.
QStringList CIniFile::SectionNames() const
{
    QStringList names;
    for (quint32 id = m_head; id != kNone; id = L(id).next) {
        if (L(id).kind == Section) {
            names.append(ParseLine(LineView(id)).name.toString());
        }
    }
    return names;
}

QStringList CIniFile::KeyNames(const QString &section) const
{
    QStringList names;
    quint32 header = FindSection(section, false);
    // As in LookupKey, a section that differs in case serves only when there is no exact one.
    if (header == kNone)
        header = FindSection(section, true);
    if (header == kNone)
        return names;
    for (quint32 id = L(header).next; id != kNone && L(id).kind != Section; id = L(id).next) {
        if (L(id).kind == Key) {
            // Copied into a string, since the next LineView overwrites the buffer the name lies
            // in.
            names.append(ParseLine(LineView(id)).name.toString());
        }
    }
    return names;
}
