/*
 * Keeps the wanted pane sizes in its own arrays and passes them to QSplitter when the layout can
 * take them. SetPaneInfo stores sizes and ApplyPaneSizes hands them over; if the widget is not yet
 * visible or has no extent, a flag stays set and resizeEvent applies them again later.
 * ReadPaneSizes goes the other way, and ToggleFirstPane reads before hiding and applies after
 * showing.
 */
#include "CZSplitterWnd.h"

#include <QResizeEvent>

CZSplitterWnd::CZSplitterWnd(QWidget *parent, int orientation)
    : QSplitter(orientation == Stacked ? Qt::Vertical : Qt::Horizontal, parent)
    , m_orientation(orientation == Stacked ? Stacked : SideBySide)
{
    setChildrenCollapsible(false);
}

// Takes effect only at the next ApplyPaneSizes. An ideal below the minimum is raised to it: ideal
// 50 with minimum 80 stores 80.
void CZSplitterWnd::SetPaneInfo(int pane, int ideal, int minimum)
{
    if (pane < 0 || pane > 1)
        return;
    m_minimum[pane] = qMax(0, minimum);
    m_ideal[pane] = qMax(m_minimum[pane], ideal);
}

int CZSplitterWnd::IdealSize(int pane) const
{
    return pane == 0 || pane == 1 ? m_ideal[pane] : 0;
}

int CZSplitterWnd::MinimumSize(int pane) const
{
    return pane == 0 || pane == 1 ? m_minimum[pane] : 0;
}

int CZSplitterWnd::Extent() const
{
    return m_orientation == Stacked ? height() : width();
}

void CZSplitterWnd::ApplyPaneSizes()
{
    for (int pane = 0; pane < 2 && pane < count(); ++pane) {
        QWidget *w = widget(pane);
        if (m_orientation == Stacked)
            w->setMinimumHeight(m_minimum[pane]);
        else
            w->setMinimumWidth(m_minimum[pane]);
    }
    if (count() < 2)
        return;
    // The first pane keeps its width when the window grows.
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    const int extent = Extent();
    if (extent > 0 && isVisible()) {
        // The second pane gets what is left: extent 800, handle 5 and first pane 220 give 575. Its
        // own ideal size is not used here.
        const int second = qMax(m_minimum[1], extent - handleWidth() - m_ideal[0]);
        setSizes({m_ideal[0], second});
        m_applyOnResize = false;
    } else {
        // Sizes set before the first layout are rescaled: apply them then.
        setSizes({m_ideal[0], m_ideal[1]});
        m_applyOnResize = true;
    }
}

void CZSplitterWnd::ReadPaneSizes()
{
    if (m_hiddenPane >= 0 || count() < 2 || m_applyOnResize)
        return;
    const QList<int> current = sizes();
    if (current.size() < 2 || current[0] <= 0)
        return;
    m_ideal[0] = qMax(m_minimum[0], current[0]);
    m_ideal[1] = qMax(m_minimum[1], current[1]);
}

void CZSplitterWnd::ToggleFirstPane()
{
    if (count() < 2)
        return;
    QWidget *first = widget(0);
    if (m_hiddenPane < 0) {
        // Must come before m_hiddenPane is set, because ReadPaneSizes does nothing while a pane is
        // hidden and the current width would be lost.
        ReadPaneSizes();
        m_hiddenPane = 0;
        // The focus must not stay in a pane nobody sees.
        const bool hadFocus = first->isAncestorOf(focusWidget()) || first->hasFocus();
        first->hide();
        if (hadFocus)
            widget(1)->setFocus();
    } else if (m_hiddenPane == 0) {
        m_hiddenPane = -1;
        first->show();
        ApplyPaneSizes();
    }
}

void CZSplitterWnd::resizeEvent(QResizeEvent *event)
{
    QSplitter::resizeEvent(event);
    // With the first pane hidden the sizes stay pending until ToggleFirstPane shows it and applies
    // them.
    if (m_applyOnResize && Extent() > 0 && isVisible() && m_hiddenPane < 0)
        ApplyPaneSizes();
}
