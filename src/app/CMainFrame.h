#pragma once

#include "app/CFrameSettings.h"
#include "app/IShellBrowserImpl.h"
#include "pluginhost/CPluginList.h"
#include "tabs/CPluginViewFactory.h"

#include "shellkit/core/CItemIdList.h"

#include <QList>
#include <QLoggingCategory>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class CAddressDlgBar;
class CBarShortcuts;
class CCommandToolBar;
class CFavoriteBar;
class CFrameCommands;
class CFrameFavorites;
class CFrameGestures;
class CItemBarsStore;
class CLauncherBar;
class CToolCommandManager;
class CFramePreTranslate;
class CFrameTabs;
class CFolderTreeView;
class CLastRun;
class CMainMenu;
class CPropSheet;
class CMFCStatusBarEx;
class CSpecialFoldersBar;
class CSettingsStore;
class CSearchDlgBar;
class CSingleInstance;
class CViewPlugin;
class CViewFactory;
class QDockWidget;
class QLabel;
class QMenu;
class QToolBar;

Q_DECLARE_LOGGING_CATEGORY(lcOpenFolder)

class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    CMainFrame();
    // Views come from the given factory instead of the plug-ins (not owned;
    // it outlives the frame).
    explicit CMainFrame(CViewFactory *viewFactory);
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
    // The group tabs and the tab operations; the rows are the central widget.
    CFrameTabs *Tabs() const { return m_tabs; }

    // The loaded settings applied to bars and panes, after creation.
    void ApplySettings();

    // The single-instance objects of the process, released when the window
    // closes; the frame reads the handed-over folders through them.
    void SetSingleInstance(CSingleInstance *instance) { m_singleInstance = instance; }
    // The later start's announcement: comes forward, then opens the folders.
    void OnAddView();
    // Opens text paths with the start-up rule: the first one in a new,
    // active group tab, the rest beside it; a file opens its folder with the
    // file selected, text naming no item is skipped (an address of a server
    // not mounted yet is mounted first).
    void OpenFolderPaths(const QStringList &paths);

    // The open-folder operation of the group tabs: 1 when a tab was opened.
    // Every call is recorded (and logged under "kr.frame.openfolder").
    struct OpenFolderCall
    {
        CItemIdList item;
        QString tabName;
        bool activate = false;
        bool newGroup = false;
        CViewPlugin *plugin = nullptr;
    };
    int OpenFolder(const CItemIdList &item, const QString &tabName, bool activate, bool newGroup,
        CViewPlugin *plugin = nullptr);
    // Shift: a new group tab (background with Ctrl); Ctrl or force: a new
    // active tab in the active group tab; else nothing (0). Alt first asks
    // for the plug-in.
    int OpenFolderByModifierKeys(
        const QString &tabName, const CItemIdList &item, Qt::KeyboardModifiers keys, bool force);

    // "[ <full path> ] - Kestrune", or the name alone without an active folder.
    static QString ComposeTitle(const QString &folderPath);
    void UpdateTitle();
    // The active folder tab's folder; none while no folder tab is active.
    void SetActiveFolderSource(std::function<std::optional<CItemIdList>()> source)
    {
        m_activeFolder = std::move(source);
    }

    // Command dispatch, key bindings, the catalogue and the menu-id tables.
    CFrameCommands &Commands() const { return *m_commands; }
    CFrameGestures &Gestures() const { return *m_gestures; }
    int DispatchCommand(const QString &command);
    bool RunKeyString(const QString &key);
    bool RunCommandList(const QStringList &commands);
    // The frame's stage of the application event filter; true: consumed.
    bool PreTranslate(QObject *watched, QEvent *event);

    CMainMenu *MainMenu() const { return m_menu; }
    // The favourite store, where favourites open, the menu list and the pane.
    CFrameFavorites &Favorites() const { return *m_favorites; }
    // The bars and panes menu of the menu bar and the tool bars.
    QMenu *createPopupMenu() override;
    void OnCommand(int id);
    int ApplicationLook() const { return m_applicationLook; }
    void SetApplicationLook(int id);

    // Bars and panes by control id (59402 ... 59406, 230, 231, 220, 221, 224).
    QToolBar *ToolBar(int id) const;
    QDockWidget *Pane(int id) const;
    // The contents of bands 230 and 231, and their keys.
    CAddressDlgBar *AddressBar() const { return m_addressBar; }
    CSearchDlgBar *SearchBar() const { return m_searchBar; }
    CBarShortcuts *BarShortcuts() const { return m_barShortcuts.get(); }
    // The status bar's text panes 0 to 2, which the active view fills; null
    // for any other index.
    QLabel *StatusPane(int index) const;
    CMFCStatusBarEx *StatusBar() const { return m_statusBar; }
    // The settings sheet in the property pane; ShowSettingsSheet brings the
    // pane to the front.
    CPropSheet *SettingsSheet() const { return m_propSheet; }
    void ShowSettingsSheet();
    CSpecialFoldersBar *SpecialFoldersBar() const { return m_specialFoldersBar; }
    CFolderTreeView *FolderTree() const { return m_folderTree; }
    CCommandToolBar *CommandToolBar() const { return m_commandToolBar; }
    CFavoriteBar *FavoriteBar() const { return m_favoriteBar; }
    CLauncherBar *LauncherBar() const { return m_launcherBar; }

    // The tool commands of "ツール バー" (section "ToolBar").
    CToolCommandManager &ToolCommands() const { return *m_toolCommands; }
    // Rebuilds "ツール バー" from the tool commands.
    void FillCommandToolBar();

    // The shell-browser object handed to plug-ins.
    IShellBrowserImpl &ShellBrowser() { return m_shellBrowser; }

    // Closes as the user's close does, for a termination signal: nobody may
    // be there to answer, so a message box in the way is closed and a failed
    // save is reported on stderr instead of in a box.
    void CloseFromSignal();
    bool IsClosingFromSignal() const { return m_closingFromSignal; }

    // The restore file, the closed-tab history and the save-layout switch.
    CLastRun &LastRun() const { return *m_lastRun; }

Q_SIGNALS:
    // Every OpenFolder request, before the tabs act on it.
    void OpenFolderRequested(const CMainFrame::OpenFolderCall &call);

protected:
    bool event(QEvent *event) override;

    void closeEvent(QCloseEvent *event) override;

private:
    CFrameSettings m_frameSettings;
    Stores m_stores;
    CPluginList m_plugins;
    CPluginViewFactory m_viewFactory{m_plugins};
    CFrameTabs *m_tabs = nullptr;
    std::unique_ptr<CFrameCommands> m_commands;
    CFrameGestures *m_gestures = nullptr;
    std::unique_ptr<CFramePreTranslate> m_preTranslate;
    CFrameFavorites *m_favorites = nullptr;
    bool m_settingsSaved = false;
    bool m_closingFromSignal = false;

    void CreateBarsAndPanes();
    void ConnectMenuToTabs();
    void OpenNetworkDrive();
    void CloseNetworkDrive();
    void OpenWebPage();
    void SaveSettingsNow();

    CMainMenu *m_menu = nullptr;
    CSingleInstance *m_singleInstance = nullptr;
    int m_applicationLook = 0;
    std::function<std::optional<CItemIdList>()> m_activeFolder;
    CMFCStatusBarEx *m_statusBar = nullptr;
    CSpecialFoldersBar *m_specialFoldersBar = nullptr;
    CPropSheet *m_propSheet = nullptr;
    std::unique_ptr<CToolCommandManager> m_toolCommands;
    CCommandToolBar *m_commandToolBar = nullptr;
    CFavoriteBar *m_favoriteBar = nullptr;
    CLauncherBar *m_launcherBar = nullptr;
    std::unique_ptr<CItemBarsStore> m_itemBars;
    CAddressDlgBar *m_addressBar = nullptr;
    CSearchDlgBar *m_searchBar = nullptr;
    CFolderTreeView *m_folderTree = nullptr;
    std::unique_ptr<CBarShortcuts> m_barShortcuts;
    IShellBrowserImpl m_shellBrowser{this};
    CLastRun *m_lastRun = nullptr;
};
