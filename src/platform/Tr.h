#pragma once

#include <QString>

// The program's texts are Japanese, written in the sources as UTF-8.
inline QString Tr(const char *japanese)
{
    return QString::fromUtf8(japanese);
}
