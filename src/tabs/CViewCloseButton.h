#pragma once

#include "shellkit/CIconButton.h"

#include <QPointer>

class CTabCtrlEx;

// The close button shown over the hovered folder tab. A tap closes that
// tab; a flick of more than 20 pixels closes all (up), the others (down),
// those left (left) or those right (right) of it.
class CViewCloseButton : public CIconButton
{
    Q_OBJECT
public:
    enum Direction { None = -1, Up = 0, Down = 1, Left = 2, Right = 3 };

    // A child of the owner's tab bar: the pointer moving onto the button
    // stays inside the bar, so leaving the bar always means leaving both.
    explicit CViewCloseButton(CTabCtrlEx *owner);

    void SetTab(int index) { m_tab = index; }
    int Tab() const { return m_tab; }
    Direction PendingDirection() const { return m_direction; }
    // Between a left press and its release.
    bool IsPressed() const { return m_pressed; }

    // The flick from one point to another; None within 20 pixels.
    static Direction FlickDirection(const QPoint &from, const QPoint &to);
    static QString CommandFor(Direction direction);

protected:
    void DrawItem(QPainter &painter) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<CTabCtrlEx> m_owner;
    int m_tab = -1;
    QPoint m_pressPoint;
    bool m_pressed = false;
    Direction m_direction = None;
};
