#pragma once

// Desktop settings the shell's users read. "Show hidden files" is the file
// chooser's "show-hidden" key where that schema is installed; false on a
// desktop without it.
class CShellSettings
{
public:
    static bool ShowAllObjects();
    // Info tips on hovering items. No desktop setting exists for them, so
    // they are on unless switched off here.
    static bool ShowInfoTip();
    static void SetShowInfoTip(bool on);
};
