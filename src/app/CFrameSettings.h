#pragma once

#include "tabs/CTabSettings.h"

class CIniFile;

// The frame-level keys of "Kestrune.ini". Member initialisers are the values
// in effect when a key is missing or empty.
class CFrameSettings : public CTabSettings
{
public:
    int m_singleton = 1;
    int m_autoNameChange = 1;
    int m_dockingWindowTop = 1;
    int m_folderDriveBar = 3;
    int m_favoriteLauncherBar = 0;
    int m_folderShowButton = 1;
    // The program's own shell settings; hidden files only count where the
    // desktop has no shared setting for them.
    int m_showAllObjects = 0;
    int m_showInfoTip = 1;

    // Reads the keys in table order; missing ones keep their current value.
    void Load(const CIniFile &ini);
    // Writes every key, every time. False when a value was refused.
    bool Save(CIniFile &ini) const;
};
