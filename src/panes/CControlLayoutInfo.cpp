/*
 * Keeps a control at fixed distances from the edges of its holder while the holder changes size.
 * The constructor measures how far each edge lies from its anchored side, and Apply turns these
 * distances back into a rectangle for the holder's present size. Distance and Position undo each
 * other for Near and Far, so applying before any resize leaves such edges where they were.
 */
#include "CControlLayoutInfo.h"

namespace {
// The distance of an edge at position p from the near (0) or far (size) edge.
int Distance(int anchor, int p, int size)
{
    switch (anchor) {
    case CControlLayoutInfo::Near:
        return p;
    case CControlLayoutInfo::Far:
        return size - p;
    default:
        return 0;
    }
}

// The inverse of Distance: a right edge at 180 in a holder 200 wide, anchored Far, is stored as 20
// and comes back as 280 once the holder is 300 wide.
int Position(int anchor, int distance, int size)
{
    switch (anchor) {
    case CControlLayoutInfo::Near:
        return distance;
    case CControlLayoutInfo::Far:
        return size - distance;
    default:
        return 0;
    }
}
} // namespace

CControlLayoutInfo::CControlLayoutInfo(
    QWidget *control, QWidget *holder, int left, int top, int right, int bottom)
    : m_control(control)
    , m_holder(holder)
    , m_topAnchor(top)
    , m_bottomAnchor(bottom)
    , m_leftAnchor(left)
    , m_rightAnchor(right)
{
    Measure();
}

CControlLayoutInfo::Edges CControlLayoutInfo::ControlEdges() const
{
    // Going through global coordinates lets the control sit at any depth inside the holder.
    const QPoint origin
        = m_control->mapToGlobal(QPoint(0, 0)) - m_holder->mapToGlobal(QPoint(0, 0));
    return {
        origin.x(), origin.y(), origin.x() + m_control->width(), origin.y() + m_control->height()};
}

void CControlLayoutInfo::Measure()
{
    // Either pointer turns null when its widget is deleted; the stored distances then stay as they
    // are.
    if (!m_control || !m_holder)
        return;
    const Edges e = ControlEdges();
    const int width = m_holder->width();
    const int height = m_holder->height();
    m_left = Distance(m_leftAnchor, e.left, width);
    m_right = Distance(m_rightAnchor, e.right, width);
    m_top = Distance(m_topAnchor, e.top, height);
    m_bottom = Distance(m_bottomAnchor, e.bottom, height);
}

void CControlLayoutInfo::Apply() const
{
    if (!m_control || !m_holder)
        return;
    const int width = m_holder->width();
    const int height = m_holder->height();
    const int left = Position(m_leftAnchor, m_left, width);
    const int right = Position(m_rightAnchor, m_right, width);
    const int top = Position(m_topAnchor, m_top, height);
    const int bottom = Position(m_bottomAnchor, m_bottom, height);
    // The control may sit inside another child of the holder.
    QPoint topLeft(left, top);
    if (QWidget *parent = m_control->parentWidget(); parent && parent != m_holder)
        topLeft = parent->mapFromGlobal(m_holder->mapToGlobal(topLeft));
    m_control->setGeometry(topLeft.x(), topLeft.y(), right - left, bottom - top);
    m_control->update();
}
