#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

// One control's anchors in a resizable dialog or page: each edge keeps its
// distance to the holder's near (left or top) or far (right or bottom)
// edge. Anything but Near or Far puts that edge at 0. Distances are measured
// once, when the record is made; there is no minimum size, so controls may
// overlap once the holder is smaller than it was.
class CControlLayoutInfo
{
public:
    enum Anchor : int { Near = 0, Far = 1 };

    CControlLayoutInfo(QWidget *control, QWidget *holder, int left, int top, int right, int bottom);

    // Measures the distances again from where the control is now.
    void Measure();
    // Moves the control to the rectangle its anchors give in the holder's
    // present client area.
    void Apply() const;

    QWidget *Control() const { return m_control; }

private:
    QPointer<QWidget> m_control;
    QPointer<QWidget> m_holder;
    int m_topAnchor, m_bottomAnchor, m_leftAnchor, m_rightAnchor;
    int m_top = 0, m_left = 0, m_bottom = 0, m_right = 0;

    // The control's rectangle in the holder's client coordinates, with
    // exclusive right and bottom edges (x + width, y + height).
    struct Edges
    {
        int left, top, right, bottom;
    };
    Edges ControlEdges() const;
};
