#pragma once

#include "app/CSettingsStore.h"

#include <QPointer>

class CFavoriteBar;
class CLauncherBar;

// The contents of the frame's favourite and launcher bars in
// "Kestrune.ini": filled from the file at start-up, written with the
// frame's settings in one save.
class CItemBarsStore : public CSettingsStore
{
public:
    CItemBarsStore(CFavoriteBar *favorites, CLauncherBar *launcher);

    void LoadSettings() override;
    bool SaveSettings() override;

private:
    QPointer<CFavoriteBar> m_favorites;
    QPointer<CLauncherBar> m_launcher;
};
