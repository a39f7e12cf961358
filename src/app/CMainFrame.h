#pragma once

#include "app/CFrameSettings.h"
#include "pluginhost/CPluginList.h"

#include <QMainWindow>

class CSettingsStore;

class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // The frame's creation; false ends the program (the reason was shown).
    bool Create();

    // The application's main window, from creation until the window is gone.
    static CMainFrame *Instance();

    CFrameSettings &FrameSettings() { return m_frameSettings; }

    void LoadFrameSettings();
    // Saves every store and the frame keys; false when any file failed.
    bool SaveFrameSettings();

    // Stores of later subsystems, loaded and saved in the frame's order.
    struct Stores
    {
        CSettingsStore *gestures = nullptr;
        CSettingsStore *favorites = nullptr;
        CSettingsStore *keyBindings = nullptr;
        CSettingsStore *toolCommands = nullptr;
        CSettingsStore *bars = nullptr;
    };
    Stores &SettingsStores() { return m_stores; }

    // The view plug-ins, loaded during creation, unloaded with the frame.
    CPluginList &Plugins() { return m_plugins; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    CFrameSettings m_frameSettings;
    Stores m_stores;
    CPluginList m_plugins;
    bool m_settingsSaved = false;
};
