/*
 * Adapts a plug-in list to the view factory interface; the list is held by reference and must
 * outlive the factory.
 */
#pragma once

#include "tabs/CViewFactory.h"

class CPluginList;

// Views from the frame's loaded plug-ins.
class CPluginViewFactory : public CViewFactory
{
public:
    explicit CPluginViewFactory(CPluginList &plugins) : m_plugins(plugins) { }
    CPluginView *CreateView(QWidget *strip, CViewPlugin *plugin) override;
    CViewPlugin *ChoosePlugin(QWidget *owner) override;

private:
    CPluginList &m_plugins;
};
