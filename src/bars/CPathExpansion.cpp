/*
 * Replaces variable references in a path in one pass from left to right. The overload for the
 * process environment only supplies a lookup function, and the other one does the scanning. At
 * each "%" or "$" the scanner measures a name, asks the lookup for its value and, if there is one,
 * jumps over the whole reference.
 */
#include "CPathExpansion.h"

#include "shellkit/core/CShellName.h"

#include <QDir>

namespace {

bool IsNameStart(QChar c)
{
    return c == u'_' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool IsNameChar(QChar c)
{
    return IsNameStart(c) || (c >= u'0' && c <= u'9');
}

// The length of the name starting at from (0: none).
qsizetype NameLength(const QString &text, qsizetype from)
{
    if (from >= text.size() || !IsNameStart(text.at(from)))
        return 0;
    qsizetype end = from + 1;
    while (end < text.size() && IsNameChar(text.at(end)))
        ++end;
    return end - from;
}

} // namespace

QString CPathExpansion::Expand(const QString &text)
{
    return Expand(text, [](const QString &name) -> std::optional<QString> {
        // Latin-1 loses nothing, as the scanner passes on ASCII names only. The test for being set
        // keeps an unset name, which stays as typed, apart from an empty value, which replaces the
        // reference with nothing.
        const QByteArray key = name.toLatin1();
        if (!qEnvironmentVariableIsSet(key.constData()))
            return std::nullopt;
        return CShellName::FromBytes(qgetenv(key.constData()));
    });
}

QString CPathExpansion::Expand(const QString &text, const Lookup &lookup)
{
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    if (text.startsWith(u'~') && (text.size() == 1 || text.at(1) == u'/')) {
        const std::optional<QString> home = lookup(QStringLiteral("HOME"));
        // An unset or empty HOME falls back to Qt's home folder. Only the "~" is consumed; the
        // loop copies the "/".
        result += home && !home->isEmpty() ? *home : QDir::homePath();
        i = 1;
    }
    while (i < text.size()) {
        const QChar c = text.at(i);
        qsizetype nameFrom = -1;
        qsizetype nameLength = 0;
        qsizetype referenceLength = 0;
        if (c == u'%') {
            nameLength = NameLength(text, i + 1);
            // The bounds test must precede the read of the closing sign: in "%AB" the name runs to
            // the end. "%AB%" gives a name of 2 and a reference of 4.
            if (nameLength && i + 1 + nameLength < text.size()
                && text.at(i + 1 + nameLength) == u'%') {
                nameFrom = i + 1;
                referenceLength = nameLength + 2;
            }
        } else if (c == u'$' && i + 1 < text.size() && text.at(i + 1) == u'{') {
            nameLength = NameLength(text, i + 2);
            if (nameLength && i + 2 + nameLength < text.size()
                && text.at(i + 2 + nameLength) == u'}') {
                nameFrom = i + 2;
                referenceLength = nameLength + 3;
            }
        } else if (c == u'$') {
            nameLength = NameLength(text, i + 1);
            if (nameLength) {
                nameFrom = i + 1;
                referenceLength = nameLength + 1;
            }
        }
        if (nameFrom >= 0) {
            if (const std::optional<QString> value = lookup(text.mid(nameFrom, nameLength))) {
                result += *value;
                i += referenceLength;
                continue;
            }
        }
        // Without a value only this one character is copied, so a later sign can still open a
        // reference: with A unset, "%A%B%" becomes "%A" and the value of B.
        result += c;
        ++i;
    }
    return result;
}
