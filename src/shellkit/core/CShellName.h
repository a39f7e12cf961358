#pragma once

#include <QByteArray>
#include <QString>

// File names are bytes on Linux. Segments and item names keep them in a
// QString without loss: valid UTF-8 decodes as usual, and every byte that is
// not part of a valid sequence becomes the lone surrogate U+DC00 + byte, which
// no valid UTF-8 text can produce. System calls always get ToBytes().
class CShellName
{
public:
    static QString FromBytes(const char *data, qsizetype size);
    static QString FromBytes(const QByteArray &bytes)
    {
        return FromBytes(bytes.constData(), bytes.size());
    }
    static QByteArray ToBytes(const QString &name);
    // The text a user sees: escaped bytes become U+FFFD, control characters
    // (a newline in a name) become visible as U+FFFD too.
    static QString ForDisplay(const QString &name);
    static bool HasEscapes(const QString &name);
};
