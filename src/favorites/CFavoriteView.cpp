/*
 * Arranges the favourites tree and an optional launcher bar inside the pane's client area. The
 * setters for bar and position both end in LayoutClient, which asks the static Layout for two
 * rectangles and applies them. Layout touches no widget, so it can be called with plain sizes.
 */
#include "CFavoriteView.h"

#include "favorites/CFavoriteTreeCtrl.h"

#include <QToolBar>

CFavoriteView::CFavoriteView(QWidget *parent)
    : CZDockablePane(Id, QStringLiteral("お気に入り"), parent)
{
    m_tree = new CFavoriteTreeCtrl(Client());
    m_tree->setFrameShape(QFrame::NoFrame);
    Client()->setFocusProxy(m_tree);
    setFocusProxy(m_tree);
    LayoutClient();
}

void CFavoriteView::SetStore(CFavoriteManager *store)
{
    m_tree->SetStore(store);
}

void CFavoriteView::FillTree()
{
    m_tree->FillTree();
}

void CFavoriteView::SetLauncherBar(QWidget *bar)
{
    m_launcherBar = bar;
    // Qt hides a widget when its parent changes; the layout run at the end of SetLauncherPosition
    // shows the bar again.
    if (bar)
        bar->setParent(Client());
    SetLauncherPosition(m_launcherPosition);
}

void CFavoriteView::SetLauncherPosition(int position)
{
    m_launcherPosition = position;
    // Turned before the layout, because a tool bar's size hint depends on its orientation.
    if (auto *toolBar = qobject_cast<QToolBar *>(m_launcherBar.data()))
        toolBar->setOrientation(
            position == Left || position == Right ? Qt::Vertical : Qt::Horizontal);
    LayoutClient();
}

CFavoriteView::Geometry CFavoriteView::Layout(
    const QSize &client, int position, const QSize &barHint)
{
    const int w = client.width();
    const int h = client.height();
    Geometry g;
    // g.bar stays a default, empty rectangle here, which LayoutClient takes as the order to hide
    // the bar.
    if (!barHint.isValid() || position < Top || position > Right) {
        g.tree = QRect(1, 0, w - 2, h - 1);
        return g;
    }
    switch (position) {
    case Top:
        g.bar = QRect(0, 0, w, barHint.height());
        g.tree = QRect(1, g.bar.bottom() + 1, w - 2, h - barHint.height() - 1);
        break;
    case Bottom:
        g.bar = QRect(0, h - barHint.height(), w, barHint.height());
        // With a 200 by 300 client and a hint 30 high, the tree covers rows 1 to 269 and the bar
        // starts at 270.
        g.tree = QRect(1, 1, w - 2, h - barHint.height() - 1);
        break;
    case Left:
        g.bar = QRect(0, 0, barHint.width() + 2, h);
        g.tree = QRect(g.bar.right(), 0, w - g.bar.width(), h);
        break;
    default:
        g.bar = QRect(w - barHint.width() - 2, 0, barHint.width() + 2, h);
        g.tree = QRect(0, 0, w - g.bar.width(), h);
        break;
    }
    return g;
}

void CFavoriteView::LayoutClient()
{
    if (!m_tree)
        return;
    const QSize hint = m_launcherBar ? m_launcherBar->sizeHint() : QSize();
    const Geometry g = Layout(Client()->size(), m_launcherPosition, hint);
    m_tree->setGeometry(g.tree);
    if (m_launcherBar) {
        m_launcherBar->setVisible(!g.bar.isEmpty());
        if (!g.bar.isEmpty())
            m_launcherBar->setGeometry(g.bar);
    }
}
