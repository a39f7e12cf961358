/*
 * Ties one folder tab strip to the frame's tabs by turning the strip's signals into calls on the
 * frame or on the view concerned. A change of active tab starts and activates the new view,
 * deactivates the others and then informs the frame; losing the last tab asks the frame to close
 * the group. The frame is held by a guarded pointer that is tested before use.
 */
#include "CViewTabFrame.h"

#include "shellkit/CPluginView.h"
#include "tabs/CFrameTabs.h"
#include "tabs/CViewTabCtrl.h"

#include <QVBoxLayout>

CViewTabFrame::CViewTabFrame(CFrameTabs *tabs, QWidget *parent) : QWidget(parent), m_tabs(tabs)
{
    m_strip = new CViewTabCtrl(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_strip);
    setFocusProxy(m_strip);

    connect(m_strip, &CTabCtrlEx::ActiveTabChanged, this, &CViewTabFrame::OnTabActivate);
    connect(m_strip, &CTabCtrlEx::ActivateRequested, this, [this] {
        // Posted: the press is still being handled by the strip.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Tested when the posted call runs, since the frame's tabs may have gone in the
                // meantime. If this page goes first, Qt drops the call.
                if (m_tabs)
                    m_tabs->ActivateGroup(this);
            },
            Qt::QueuedConnection);
    });
    connect(m_strip, &CTabCtrlEx::TabMoving, this, [this](const QPoint &pos) {
        if (m_tabs)
            m_tabs->ShowDropFeedback(pos);
    });
    connect(m_strip, &CTabCtrlEx::TabMove, this, [this](const QPoint &pos) {
        if (m_tabs)
            m_tabs->DropFolderTab(m_strip, pos);
    });
    connect(m_strip, &CViewTabCtrl::TabSetting, this, [this](int index) {
        if (CPluginView *view = m_strip->GetView(index))
            view->ShowSettingMenu();
    });
    connect(m_strip, &CViewTabCtrl::FavoriteRequested, this, [this](int index) {
        if (m_tabs)
            m_tabs->AddFolderTabToFavorites(this, index);
    });
}

CViewTabFrame::~CViewTabFrame()
{
    // The views go with the strip after this; no switch may reach us then.
    m_strip->disconnect(this);
}

void CViewTabFrame::SetName(const QString &name)
{
    m_name = name;
    setWindowTitle(name);
}

void CViewTabFrame::OnTabActivate(int index)
{
    // Tab changes during shutdown must neither close the group again nor start a view.
    if (!m_tabs || m_tabs->IsShuttingDown())
        return;
    if (index < 0) {
        // A group tab goes with its last folder tab.
        m_tabs->CloseGroup(this);
        return;
    }
    CPluginView *view = m_strip->GetView(index);
    if (!view)
        return;
    // A non-zero result skips the activation alone: the other views are still deactivated and the
    // frame is still told.
    if (view->InitializeView() == 0)
        view->ActivateView();
    for (int i = 0; i < m_strip->GetTabsNum(); ++i) {
        CPluginView *other = m_strip->GetView(i);
        if (other && other != view)
            other->DeactivateView();
    }
    // Tested again because the calls into the views above run code that could have brought the
    // frame's tabs down.
    if (m_tabs)
        m_tabs->OnActiveViewChanged(this);
}

void CViewTabFrame::OnCommand(int id)
{
    if (id == 57602 && m_tabs)
        m_tabs->CloseGroup(this);
}
