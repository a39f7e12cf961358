#pragma once

#include "app/CSettingsStore.h"
#include "commands/CKeyCommandManager.h"
#include "commands/ICommandDispatcher.h"

#include <QStringList>

class CFrameTabs;
class CPluginList;
class QWidget;

// The frame's commands: the dispatcher that sends a command name to the
// owner of its context, the binding store (loaded from and saved to
// "KR_KEY.ini" in the settings folder), the command catalogue and the tables
// that turn the frame menus' ids into command names.
class CFrameCommands : public ICommandDispatcher, public CSettingsStore
{
public:
    // The tabs and the frame outlive this object; the frame is where the
    // choice menu of a key bound twice opens.
    CFrameCommands(CFrameTabs *tabs, QWidget *frame);

    // By the first of "View:", "GroupTab:", "FolderTab:" found anywhere in
    // the name: the active folder tab's view, the active group tab, the
    // active folder tab. 1 when handled; 0 for other names and whenever the
    // target is missing.
    int DispatchCommand(const QString &command) override;

    CKeyCommandManager &KeyCommands() { return m_keys; }
    bool RunKeyString(const QString &key) { return m_keys.RunKeyString(key); }
    bool RunCommandList(const QStringList &commands) { return m_keys.RunCommandList(commands); }
    // The host export's entry: 0 unless a folder tab with a view is active;
    // else the key string's binding runs (1 when a command handled it). A
    // command may close the caller's view: it is destroyed later.
    int KeyCommandExecute(int virtualKey, bool shift, bool ctrl, bool alt);

    // Every bindable name once: the plug-ins' names in load order, then the
    // folder-tab and group-tab commands. Built once, after the plug-ins load.
    void BuildCatalogue(const CPluginList &plugins);
    const QStringList &Catalogue() const { return m_catalogue; }
    static QStringList Catalogue(const QList<QStringList> &pluginNames);

    // The command name of a frame menu id ("" for ids without one).
    static QString CommandForMenuId(int id);
    // Ids of the ranges whose names this object runs (the Edit, favourite,
    // group-tab and folder-tab tables): true when the id was one of the
    // tables', handled or not.
    bool OnMenuCommand(int id);

    // The key file in the settings folder.
    void LoadSettings() override;
    bool SaveSettings() override;

private:
    CFrameTabs *m_tabs;
    CKeyCommandManager m_keys;
    QStringList m_catalogue;
};
