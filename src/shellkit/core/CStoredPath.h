#pragma once

#include <QString>

// Parsing names as the settings files hold them: the list entries' form
// (CProfile::ListEntryForPath: a path holding "," or a line break as its
// file URI, "," as %2C), and a local path with bytes that are not UTF-8 as
// a file URI of those bytes. Reading takes both back byte for byte.
class CStoredPath
{
public:
    static QString ToStored(const QString &parsingName);
    static QString FromStored(const QString &text);
};
