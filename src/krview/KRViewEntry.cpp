// The plug-in's four exported entry points.
#include "krview/CKRColorSettings.h"
#include "krview/CKRCommandNames.h"
#include "krview/CKRSettingsFiles.h"
#include "krview/CKRShellView.h"
#include "krview/CViewSettingManager.h"
#include "krview/list/CListUndo.h"
#include "platform/CSettingsLocation.h"
#include "shellkit/CIconResources.h"
#include "shellkit/CPluginView.h"

#include <QDebug>
#include <new>

#define KR_EXPORT extern "C" __attribute__((visibility("default")))

// The stores are made here and freed in TerminationDLL, not kept as statics:
// the library stays mapped after unloading, and static destructors would run
// only after the application object is gone.
KR_EXPORT int InitializeDLL()
{
    CIconResources::Initialize();
    if (CViewSettingManager::Instance())
        return 1;
    try {
        auto *manager = new CViewSettingManager;
        auto *colors = new CKRColorSettings;
        CKRSettingsFiles::Load(*manager,
            CSettingsLocation::SettingsPath(CViewSettingManager::FileName()), *colors,
            CSettingsLocation::SettingsPath(CKRColorSettings::FileName()));
        CViewSettingManager::SetInstance(manager);
        CKRColorSettings::SetInstance(colors);
    } catch (...) {
        return 0;
    }
    return 1;
}

KR_EXPORT int TerminationDLL()
{
    // The views are gone, but an undo they started may still be moving items
    // back: cut off, it would leave them half restored.
    try {
        CListUndo::WaitForAll();
    } catch (...) { }
    CViewSettingManager *manager = CViewSettingManager::Instance();
    CKRColorSettings *colors = CKRColorSettings::Instance();
    CViewSettingManager::SetInstance(nullptr);
    CKRColorSettings::SetInstance(nullptr);
    try {
        if (manager
            && !manager->SaveFile(CSettingsLocation::SettingsPath(CViewSettingManager::FileName())))
            qWarning("KRView: view settings could not be saved");
        if (colors
            && !colors->SaveFile(CSettingsLocation::SettingsPath(CKRColorSettings::FileName())))
            qWarning("KRView: colours could not be saved");
    } catch (...) { }
    delete manager;
    delete colors;
    return 1;
}

KR_EXPORT CPluginView *CreateView()
{
    return new (std::nothrow) CKRShellView;
}

KR_EXPORT int GetCommandStrings(QStringList *names)
{
    if (!names)
        return 1;
    try {
        *names = CKRCommandNames::All();
    } catch (...) { }
    return 1;
}
