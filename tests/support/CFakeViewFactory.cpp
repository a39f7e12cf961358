/*
 * Makes fake views that write to one shared log, and answers the plug-in menu with a preset choice
 * while counting how often it was asked.
 */
#include "CFakeViewFactory.h"

CFakeViewFactory::CFakeViewFactory() : m_log(std::make_shared<CFakeViewLog>())
{ }

CPluginView *CFakeViewFactory::CreateView(QWidget *strip, CViewPlugin *plugin)
{
    if (m_failing)
        return nullptr;
    // The view's constructor raises the created count, so a failed call uses up no number.
    auto *view = new CFakeView(m_log, QStringLiteral("v%1").arg(m_log->created + 1));
    view->Create(strip);
    m_requested.append(plugin);
    return view;
}

CViewPlugin *CFakeViewFactory::ChoosePlugin(QWidget *)
{
    ++m_chooserShown;
    return m_chosen;
}
