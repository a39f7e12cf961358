#pragma once

#include <QString>

// The one wildcard matcher: "*" and "?", case-insensitive, nothing else special.
class CWildcard
{
public:
    static bool Match(const QString &pattern, const QString &text);
};
