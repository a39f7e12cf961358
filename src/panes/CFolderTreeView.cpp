/*
 * Divides the pane's client area between the shell tree, which exists from construction, and a
 * drive bar that CreateDriveBar adds later. A new bar, a new position and a resize of the client
 * all lead to LayoutClient, which works out both geometries afresh from the client rectangle and
 * m_driveBarPosition. Its layout therefore has to hold with and without a bar.
 */
#include "CFolderTreeView.h"

#include "bars/CDriveBar.h"
#include "panes/CFolderTreeCtrl.h"
#include "shellkit/core/CShellNamespace.h"

CFolderTreeView::CFolderTreeView(CFrameTabs *tabs, QWidget *parent)
    : CZDockablePane(Id, QStringLiteral("フォルダー"), parent)
    , m_tabs(tabs)
    , m_tree(new CFolderTreeCtrl(tabs, Client()))
{
    // The pane hears the tree's selections and does nothing with them:
    // selecting a folder opens nothing.
    m_tree->SetNotifyWindow(this);
    m_tree->InitializeTree(CShellNamespace::Root());
    setFocusProxy(m_tree);
    Client()->setFocusProxy(m_tree);
    LayoutClient();
}

void CFolderTreeView::CreateDriveBar()
{
    // A repeated call keeps the bar that is already there.
    if (m_driveBar)
        return;
    m_driveBar = new CDriveBar(m_tabs, Client());
    m_driveBar->setObjectName(QStringLiteral("FolderWindowDriveBar"));
    m_driveBar->setWindowTitle(QStringLiteral("ドライブ バー"));
    m_driveBar->setMovable(false);
    LayoutClient();
}

void CFolderTreeView::SetDriveBarPosition(int position)
{
    // Kept even while there is no bar yet; CreateDriveBar's own layout call then applies it.
    m_driveBarPosition = position;
    LayoutClient();
}

bool CFolderTreeView::event(QEvent *event)
{
    if (event->type() == CShellTreeCtrl::ChangeNotifyMessage())
        return true;
    return CZDockablePane::event(event);
}

void CFolderTreeView::LayoutClient()
{
    const QRect client = Client()->rect();
    // Without a bar the position counts as Hidden, which keeps the cases below from touching a
    // null m_driveBar.
    const int position = m_driveBar ? m_driveBarPosition : Hidden;
    if (m_driveBar) {
        m_driveBar->setVisible(position >= Top && position <= Right);
        const bool vertical = position == Left || position == Right;
        m_driveBar->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
        // Standing at a side, the names would take the tree's width: icons
        // alone, the names in their tips.
        m_driveBar->setToolButtonStyle(
            vertical ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    }
    // Asked for after orientation and button style are set, because the size hint depends on both.
    const QSize natural = m_driveBar ? m_driveBar->sizeHint() : QSize();
    const int w = client.width();
    const int h = client.height();
    switch (position) {
    case Top:
        m_driveBar->setGeometry(0, 0, w, natural.height());
        // Leaves the frame's left, right and bottom pixels free: in a client of 200 by 300 with a
        // bar 30 high, the tree covers x 1 to 198 and y 30 to 298.
        m_tree->setGeometry(1, natural.height(), w - 2, h - natural.height() - 1);
        break;
    case Bottom:
        m_driveBar->setGeometry(0, h - natural.height(), w, natural.height());
        m_tree->setGeometry(1, 1, w - 2, h - natural.height() - 1);
        break;
    case Left: {
        // With a natural width of 30 in a client 200 wide, the bar gets 32 and the tree runs from
        // x 31 to 198.
        const int bar = natural.width() + 2;
        m_driveBar->setGeometry(0, 0, bar, h);
        // From one pixel left of the bar's right edge to one short of the pane's.
        m_tree->setGeometry(bar - 1, 0, w - bar, h);
        break;
    }
    case Right: {
        const int bar = natural.width() + 2;
        m_driveBar->setGeometry(w - bar, 0, bar, h);
        m_tree->setGeometry(0, 0, w - bar, h);
        break;
    }
    default:
        // Reached for Hidden and for a position outside the enum, for which the bar was hidden
        // above.
        m_tree->setGeometry(1, 0, w - 2, h - 1);
        break;
    }
}
