#pragma once

// Desktop settings the shell's users read. "Show hidden files" is the file
// chooser's "show-hidden" key where that schema is installed; false on a
// desktop without it.
class CShellSettings
{
public:
    static bool ShowAllObjects();
};
