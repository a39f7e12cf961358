/*
 * Both calls forward straight to the plug-in list; the factory keeps no record of the views.
 */
#include "CPluginViewFactory.h"

#include "pluginhost/CPluginList.h"

CPluginView *CPluginViewFactory::CreateView(QWidget *strip, CViewPlugin *plugin)
{
    return m_plugins.CreateView(strip, plugin);
}

CViewPlugin *CPluginViewFactory::ChoosePlugin(QWidget *owner)
{
    return m_plugins.ChoosePluginInteractively(owner);
}
