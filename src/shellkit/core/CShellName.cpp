/*
 * Converts file names between raw bytes and QString so that decoding and encoding again gives the
 * same bytes. FromBytes turns each byte it cannot decode into an escape, and ToBytes turns escapes
 * back into bytes and encodes the rest as UTF-8. ForDisplay works one way only: its result must
 * not be used to reach a file.
 */
#include "CShellName.h"

namespace {
bool IsEscape(char16_t c)
{
    // A byte below 0x80 is valid on its own and is not escaped, so the range starts at 0xDC00 +
    // 0x80.
    return c >= 0xDC80 && c <= 0xDCFF;
}
} // namespace

QString CShellName::FromBytes(const char *data, qsizetype size)
{
    const auto *s = reinterpret_cast<const unsigned char *>(data);
    qsizetype i = 0;
    while (i < size && s[i] < 0x80)
        ++i;
    // Pure ASCII reads the same in Latin-1 and UTF-8, so no decoding is needed.
    if (i == size)
        return QString::fromLatin1(data, size);

    QString out;
    out.reserve(size);
    out.append(QLatin1StringView(data, i));
    while (i < size) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out.append(QChar(c));
            ++i;
            continue;
        }
        int need = 0;
        char32_t cp = 0;
        char32_t min = 0;
        // 0xC0 and 0xC1 could only begin overlong forms, and bytes above 0xF4 would pass U+10FFFF;
        // they match no branch, keep need at 0 and are escaped.
        if (c >= 0xC2 && c <= 0xDF) {
            need = 1;
            cp = c & 0x1F;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            need = 2;
            cp = c & 0x0F;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            need = 3;
            cp = c & 0x07;
            min = 0x10000;
        }
        bool ok = need > 0;
        for (int k = 1; ok && k <= need; ++k) {
            if (i + k >= size || (s[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Refuses overlong forms (E0 80 AF gives 0x2F, below 0x800) and encoded surrogates, which
        // could otherwise be mistaken for escapes.
        if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            // Only the lead byte is escaped, and decoding resumes at the next one: C3 28 gives
            // U+DCC3 and then "(".
            out.append(QChar(char16_t(0xDC00 + c)));
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            out.append(QChar(QChar::highSurrogate(cp)));
            out.append(QChar(QChar::lowSurrogate(cp)));
        } else {
            out.append(QChar(char16_t(cp)));
        }
        i += need + 1;
    }
    return out;
}

QByteArray CShellName::ToBytes(const QString &name)
{
    if (!HasEscapes(name))
        return name.toUtf8();
    QByteArray out;
    // One UTF-16 unit needs at most three bytes in UTF-8.
    out.reserve(name.size() * 3);
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = name.at(i).unicode();
        if (IsEscape(c)) {
            out.append(char(c - 0xDC00));
            continue;
        }
        // The low half of a valid pair can lie in the escape range. Taking both halves together
        // keeps it from being turned into a single byte.
        if (QChar::isHighSurrogate(c) && i + 1 < n
            && QChar::isLowSurrogate(name.at(i + 1).unicode())) {
            out.append(QString(name.constData() + i, 2).toUtf8());
            ++i;
            continue;
        }
        out.append(QString(QChar(c)).toUtf8());
    }
    return out;
}

bool CShellName::HasEscapes(const QString &name)
{
    for (QChar c : name) {
        if (IsEscape(c.unicode()))
            return true;
    }
    return false;
}

QString CShellName::ForDisplay(const QString &name)
{
    QString out = name;
    for (QChar &c : out) {
        if (IsEscape(c.unicode()) || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QChar(QChar::ReplacementCharacter);
    }
    return out;
}
