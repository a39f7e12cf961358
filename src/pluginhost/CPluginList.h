#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class CPluginView;
class CViewPlugin;
class QWidget;

// The main frame's plug-ins in load order, the default plug-in and the views
// made through them. Everything here runs on the UI thread.
class CPluginList
{
public:
    static constexpr unsigned kFirstCommandId = 32800;
    // The frame routes 32800 to 32899; plug-ins beyond that get no id.
    static constexpr int kMaxPlugins = 100;

    CPluginList();
    ~CPluginList();
    CPluginList(const CPluginList &) = delete;
    CPluginList &operator=(const CPluginList &) = delete;

    // Loads every "*.krpi" of the program folder in name order and chooses
    // the default from "DefaultPlugin"; true when one or more loaded.
    bool ScanPlugins();
    bool ScanPlugins(const QString &folder, const QString &settingsFile);

    // The last plug-in in load order whose name matches, ignoring case.
    void ChooseDefaultPlugin(const QString &name);
    CViewPlugin *DefaultPlugin() const { return m_default; }

    void PluginNames(QStringList &list) const;
    int Count() const { return int(m_plugins.size()); }
    CViewPlugin *At(int index) const;
    CViewPlugin *FindByCommandId(unsigned id) const;
    // Every plug-in's command names, in load order.
    QStringList AllCommandNames() const;

    // The requested plug-in, else the default, else the first; null if none.
    CViewPlugin *SelectPlugin(CViewPlugin *requested) const;
    // A new view with its window made as a child of strip, or null.
    CPluginView *CreateView(QWidget *strip, CViewPlugin *requested = nullptr);
    // The plug-in menu at the mouse cursor; null when it was dismissed.
    CViewPlugin *ChoosePluginInteractively(QWidget *owner);

    // Destroys views still alive and runs pending deferred deletions, so no
    // plug-in object remains once it returns.
    void DestroyViews();
    // DestroyViews, then unloads every plug-in in load order.
    void UnloadAll();

private:
    std::vector<std::unique_ptr<CViewPlugin>> m_plugins;
    CViewPlugin *m_default = nullptr;
    QList<QPointer<QWidget>> m_views;
};
