/*
 * Reads and writes the contents of the two bars in the one settings file, passing over a bar that
 * no longer exists. Saving starts from the file as it is on disk, so what others wrote there
 * stays.
 */
#include "CItemBarsStore.h"

#include "bars/CFavoriteBar.h"
#include "bars/CLauncherBar.h"
#include "platform/CIniFile.h"
#include "platform/CSettingsLocation.h"

namespace {

QString IniPath()
{
    return CSettingsLocation::SettingsPath(QStringLiteral("Kestrune.ini"));
}

} // namespace

CItemBarsStore::CItemBarsStore(CFavoriteBar *favorites, CLauncherBar *launcher)
    : m_favorites(favorites), m_launcher(launcher)
{ }

void CItemBarsStore::LoadSettings()
{
    const CIniFile ini(IniPath());
    for (CItemBar *bar :
        {static_cast<CItemBar *>(m_favorites.data()), static_cast<CItemBar *>(m_launcher.data())}) {
        if (bar)
            bar->Load(ini);
    }
}

bool CItemBarsStore::SaveSettings()
{
    CIniFile ini;
    if (!ini.Load(IniPath()))
        return false;
    bool ok = true;
    for (CItemBar *bar :
        {static_cast<CItemBar *>(m_favorites.data()), static_cast<CItemBar *>(m_launcher.data())}) {
        // Save stands before ok, so a refusal by one bar does not skip the next.
        if (bar)
            ok = bar->Save(ini) && ok;
    }
    return ok && (!ini.IsModified() || ini.Save());
}
