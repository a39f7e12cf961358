#pragma once

#include "CFakeView.h"
#include "tabs/CViewFactory.h"

#include <QList>

// Makes fake views named v1, v2, ... and answers the plug-in menu from a
// script.
class CFakeViewFactory : public CViewFactory
{
public:
    CFakeViewFactory();

    CPluginView *CreateView(QWidget *strip, CViewPlugin *plugin) override;
    CViewPlugin *ChoosePlugin(QWidget *owner) override;

    CFakeViewLog &Log() { return *m_log; }
    // Later views fail to be made while set.
    void SetFailing(bool failing) { m_failing = failing; }
    // What the plug-in menu answers (null: dismissed).
    void SetChosenPlugin(CViewPlugin *plugin) { m_chosen = plugin; }
    int ChooserShown() const { return m_chooserShown; }
    // The plug-in asked for by each view made, in order.
    const QList<CViewPlugin *> &RequestedPlugins() const { return m_requested; }

private:
    std::shared_ptr<CFakeViewLog> m_log;
    bool m_failing = false;
    CViewPlugin *m_chosen = nullptr;
    int m_chooserShown = 0;
    QList<CViewPlugin *> m_requested;
};
