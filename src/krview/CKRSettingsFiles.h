#pragma once

#include <QString>

class CKRColorSettings;
class CViewSettingManager;

// Loads the plug-in's two settings files. One that cannot be read is named
// in a message and its settings start from the defaults; the plug-in itself
// loads all the same.
class CKRSettingsFiles
{
public:
    static void Load(CViewSettingManager &views, const QString &viewPath, CKRColorSettings &colors,
        const QString &colorPath);
};
