/*
 * Finds plug-in libraries in a folder, gives a command id to those that bind, and creates views
 * through them. A scan unloads the previous set, refills m_plugins in name order, then picks the
 * default from the settings file. The views run code from the plug-in libraries, so they have to
 * be gone before a library is closed; UnloadAll keeps that order. Plug-in pointers returned by the
 * lookups belong to the list and die at the next scan or unload.
 */
#include "CPluginList.h"

#include "CViewPlugin.h"
#include "platform/CPopupMenu.h"
#include "platform/CProfile.h"
#include "platform/CSettingsLocation.h"
#include "platform/CWildcard.h"
#include "shellkit/CPluginView.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <algorithm>
#include <utility>

CPluginList::CPluginList() = default;

CPluginList::~CPluginList()
{
    UnloadAll();
}

bool CPluginList::ScanPlugins()
{
    return ScanPlugins(CSettingsLocation::ProgramFolder(),
        CSettingsLocation::SettingsPath(QStringLiteral("Kestrune.ini")));
}

bool CPluginList::ScanPlugins(const QString &folder, const QString &settingsFile)
{
    UnloadAll();
    m_default = nullptr;
    // Checked after the unload, so an empty or relative folder also leaves the list empty.
    if (!folder.startsWith(u'/'))
        return false;

    // Name order, not the file system's, keeps ids and the default stable.
    QStringList names;
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        if (entry.isFile() && CWildcard::Match(QStringLiteral("*.krpi"), entry.fileName()))
            names.append(entry.fileName());
    }
    std::sort(names.begin(), names.end(),
        [](const QString &a, const QString &b) { return QString::compare(a, b) < 0; });

    unsigned id = kFirstCommandId;
    for (const QString &name : names) {
        // Only plug-ins that loaded count here, and the loop goes on so that each surplus file
        // gets its own warning.
        if (Count() == kMaxPlugins) {
            qWarning().noquote() << "plug-in not loaded, more than" << kMaxPlugins << ":" << name;
            continue;
        }
        auto plugin = std::make_unique<CViewPlugin>(name);
        if (!plugin->Bind(QDir(folder).absoluteFilePath(name)))
            continue; // the record's destruction releases what binding acquired
        // Only a successful bind uses up an id: if the second of three files fails, the first and
        // third get 32800 and 32801.
        plugin->SetCommandId(id++);
        m_plugins.push_back(std::move(plugin));
    }

    ChooseDefaultPlugin(CProfile::ReadString(
        QStringLiteral("Plugin"), QStringLiteral("DefaultPlugin"), QString(), settingsFile));
    return !m_plugins.empty();
}

void CPluginList::ChooseDefaultPlugin(const QString &name)
{
    m_default = nullptr;
    for (const auto &plugin : m_plugins) {
        // Name() is the file name with its extension, so the setting must include it. Without a
        // match the default stays null and SelectPlugin falls back to the first plug-in.
        if (plugin->Name().compare(name, Qt::CaseInsensitive) == 0)
            m_default = plugin.get();
    }
}

void CPluginList::PluginNames(QStringList &list) const
{
    for (const auto &plugin : m_plugins)
        list.append(plugin->Name());
}

CViewPlugin *CPluginList::At(int index) const
{
    return index >= 0 && index < Count() ? m_plugins[index].get() : nullptr;
}

CViewPlugin *CPluginList::FindByCommandId(unsigned id) const
{
    for (const auto &plugin : m_plugins) {
        if (plugin->CommandId() == id)
            return plugin.get();
    }
    return nullptr;
}

QStringList CPluginList::AllCommandNames() const
{
    QStringList names;
    for (const auto &plugin : m_plugins)
        names.append(plugin->CommandNames());
    return names;
}

CViewPlugin *CPluginList::SelectPlugin(CViewPlugin *requested) const
{
    if (requested)
        return requested;
    if (m_default)
        return m_default;
    return At(0);
}

CPluginView *CPluginList::CreateView(QWidget *strip, CViewPlugin *requested)
{
    CViewPlugin *plugin = SelectPlugin(requested);
    if (!plugin)
        return nullptr;
    CPluginView *view = plugin->NewView();
    if (!view)
        return nullptr;
    if (!view->Create(strip)) {
        // Without a window the view cannot delete itself.
        delete view;
        return nullptr;
    }
    // Drops the entries whose views have been destroyed since, so the list does not grow with each
    // tab opened.
    m_views.removeAll(QPointer<QWidget>());
    m_views.append(QPointer<QWidget>(view));
    return view;
}

CViewPlugin *CPluginList::ChoosePluginInteractively(QWidget *owner)
{
    QMenu menu(owner);
    for (const auto &plugin : m_plugins) {
        QString text = plugin->Name();
        // A single ampersand in menu text marks a shortcut letter; doubled, it is shown as itself.
        text.replace(u'&', QStringLiteral("&&"));
        menu.addAction(text)->setData(plugin->CommandId());
    }
    QAction *chosen = CPopupMenu::Exec(menu, QCursor::pos());
    return chosen ? FindByCommandId(chosen->data().toUInt()) : nullptr;
}

void CPluginList::DestroyViews()
{
    // The member is emptied before any destructor runs. A view that dies along with an earlier one
    // turns its pointer here null, and deleting null does nothing.
    const QList<QPointer<QWidget>> views = std::exchange(m_views, {});
    for (const QPointer<QWidget> &view : views)
        delete view.data();
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void CPluginList::UnloadAll()
{
    DestroyViews();
    // An explicit loop fixes the unload order, which clearing the vector would not promise.
    for (auto &plugin : m_plugins)
        plugin->Unload();
    m_plugins.clear();
    m_default = nullptr;
}
