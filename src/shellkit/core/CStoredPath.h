#pragma once

#include <QString>

// Parsing names as the settings files hold them. A value is one line that
// loses nothing on reading, so a local path that holds "," (lists split
// there), a line break or bytes that are not UTF-8 is written as its file
// URI, every such character percent-encoded ("," as %2C). Reading takes those
// URIs back, and expands a leading "~", "$HOME" ("${HOME}", "%HOME%") and
// "$XDG_<NAME>_DIR" (the user folders of user-dirs.dirs) with our own code,
// never a shell, so shipped defaults can name the user's folders.
class CStoredPath
{
public:
    static QString ToStored(const QString &parsingName);
    // The parsing name; empty when a variable names no folder.
    static QString FromStored(const QString &text);
    // Whether the text starts with a variable FromStored expands.
    static bool HasVariable(const QString &text);
};
