/*
 * Turns frame menu ids and key strings into commands and sends them to the view or the tabs that
 * carry them out. Menu ids become names through kMenuNames and go straight to DispatchCommand,
 * while keys pass through m_keys, which is given this object as its dispatcher. The catalogue
 * stands apart: it gathers the bindable names and takes no part in dispatching.
 */
#include "CFrameCommands.h"

#include "platform/CKeyMap.h"
#include "platform/CSettingsLocation.h"
#include "pluginhost/CPluginList.h"
#include "pluginhost/CViewPlugin.h"
#include "shellkit/CPluginView.h"
#include "tabs/CFrameTabs.h"
#include "tabs/CTabCtrlEx.h"

#include <QSet>
#include <QWidget>

namespace {

struct MenuName
{
    int id;
    const char *command;
};

constexpr MenuName kMenuNames[] = {
    {40021, "View:Undo"},
    {40022, "View:Cut"},
    {40023, "View:Copy"},
    {40024, "View:Paste"},
    {40025, "View:SelectAll"},
    {40026, "View:InvertSelect"},
    {40027, "View:UnselectAll"},
    {40100, "FolderTab:Favorite"},
    {40101, "GroupTab:Favorite"},
    {40200, "GroupTab:Name"},
    {40201, "GroupTab:Close"},
    {40203, "GroupTab:CloseRight"},
    {40204, "GroupTab:CloseLeft"},
    {40205, "GroupTab:CloseOther"},
    {40206, "GroupTab:CloseAllTabs"},
    {40207, "GroupTab:RelocatePrevGroup"},
    {40208, "GroupTab:RelocateNextGroup"},
    {40300, "FolderTab:Close"},
    {40302, "FolderTab:CloseRight"},
    {40303, "FolderTab:CloseLeft"},
    {40304, "FolderTab:CloseOther"},
    {40305, "FolderTab:CloseAll"},
    {40306, "FolderTab:Name"},
};

// Shared by LoadSettings and SaveSettings, so both use the same file in the settings folder.
const QString kKeyFile = QStringLiteral("KR_KEY.ini");

} // namespace

CFrameCommands::CFrameCommands(CFrameTabs *tabs, QWidget *frame) : m_tabs(tabs)
{
    m_keys.SetDispatcher(this);
    m_keys.SetMenuOwner(frame);
}

int CFrameCommands::DispatchCommand(const QString &command)
{
    // The colon counts: "FolderTab:ViewSetting" does not contain "View:" and so reaches the
    // folder-tab test below. Testing for "View" alone would send it to the view.
    if (command.contains(u"View:")) {
        CPluginView *view = m_tabs->ActiveView();
        return view ? view->ExecuteCommand(command) : 0;
    }
    if (command.contains(u"GroupTab:"))
        return m_tabs->ExecuteGroupCommand(command);
    if (command.contains(u"FolderTab:"))
        return m_tabs->ExecuteFolderTabCommand(command);
    return 0;
}

int CFrameCommands::KeyCommandExecute(int virtualKey, bool shift, bool ctrl, bool alt)
{
    // Comes before the key lookup, so without an active view not even a group-tab binding runs
    // through this entry.
    if (!m_tabs->ActiveView())
        return 0;
    const QString key = CKeyMap().GetKeyString(quint32(virtualKey), shift, ctrl, alt);
    return m_keys.RunKeyString(key) ? 1 : 0;
}

QStringList CFrameCommands::Catalogue(const QList<QStringList> &pluginNames)
{
    QStringList all;
    for (const QStringList &names : pluginNames)
        all += names;
    all += CTabCtrlEx::CommandNames();
    all += QStringList{
        QStringLiteral("FolderTab:ViewSetting"), QStringLiteral("FolderTab:Favorite")};
    all += CFrameTabs::GroupCommandNames();
    // Exact comparison: names differing in case are two names.
    QStringList catalogue;
    QSet<QString> seen;
    for (const QString &name : all) {
        // The first occurrence sets the place: a, b, a, c gives a, b, c.
        if (!seen.contains(name)) {
            seen.insert(name);
            catalogue.append(name);
        }
    }
    return catalogue;
}

void CFrameCommands::BuildCatalogue(const CPluginList &plugins)
{
    QList<QStringList> names;
    for (int i = 0; i < plugins.Count(); ++i)
        names.append(plugins.At(i)->CommandNames());
    // Replaces the whole list, so a second call does not pile names up.
    m_catalogue = Catalogue(names);
}

QString CFrameCommands::CommandForMenuId(int id)
{
    for (const MenuName &entry : kMenuNames) {
        if (entry.id == id)
            return QString::fromLatin1(entry.command);
    }
    return QString();
}

bool CFrameCommands::OnMenuCommand(int id)
{
    // Ids in these two ranges are claimed even without a name: 40028 runs nothing and returns
    // true, while 40202 lies outside both, has no name and returns false.
    const bool edit = (id >= 40020 && id <= 40039) || (id >= 57632 && id <= 57644);
    const QString command = CommandForMenuId(id);
    if (edit) {
        if (!command.isEmpty())
            DispatchCommand(command);
        return true;
    }
    if (command.isEmpty())
        return false;
    DispatchCommand(command);
    return true;
}

void CFrameCommands::LoadSettings()
{
    m_keys.LoadKeyCommands(CSettingsLocation::SettingsPath(kKeyFile));
}

bool CFrameCommands::SaveSettings()
{
    return m_keys.SaveKeyCommands(CSettingsLocation::SettingsPath(kKeyFile));
}
