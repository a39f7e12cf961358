#pragma once

class CPluginView;
class CViewPlugin;
class QWidget;

// Where the tabs get their views: the plug-in host in the program, a fake in
// tests.
class CViewFactory
{
public:
    virtual ~CViewFactory() = default;
    // A view whose window is a child of strip, or null. A null plug-in asks
    // for the default one.
    virtual CPluginView *CreateView(QWidget *strip, CViewPlugin *plugin) = 0;
    // The plug-in menu at the cursor; null when dismissed.
    virtual CViewPlugin *ChoosePlugin(QWidget *owner) = 0;
};
