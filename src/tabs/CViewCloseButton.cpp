/*
 * Turns a left press and release on the hover button into a close command for one tab. The press
 * stores a start point, moves while pressed recompute the flick direction from it for the arrow
 * overlay, and the release picks the command that the owning strip executes. The tab index comes
 * from outside through SetTab and is dropped once a release has been carried through.
 */
#include "CViewCloseButton.h"

#include "platform/CColorTabBar.h"
#include "shellkit/CIconResources.h"
#include "tabs/CTabCtrlEx.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

CViewCloseButton::CViewCloseButton(CTabCtrlEx *owner) : CIconButton(owner->TabBar()), m_owner(owner)
{
    CIconResources::Initialize();
    setWindowTitle(QStringLiteral("Close Button"));
    setObjectName(QStringLiteral("Close Button"));
    SetIcon(CIconResources::Icon(CIconResources::Close));
    setFixedSize(16, 16);
    hide();
}

CViewCloseButton::Direction CViewCloseButton::FlickDirection(const QPoint &from, const QPoint &to)
{
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    // Exactly 20 still counts as a tap: a move of (12, 16) has length 20 and gives None, while
    // (12, 17) is about 20.8 and is a flick.
    if (std::hypot(dx, dy) <= 20.0)
        return None;
    // Degrees from +x towards +y (screen y grows downwards), in [0, 360).
    double angle = std::atan2(dy, dx) * 180.0 / M_PI;
    // atan2 yields negative angles for upward moves: (0, -30) gives -90, which becomes 270 and
    // falls in the Up range.
    if (angle < 0)
        angle += 360.0;
    if (angle > 45.0 && angle <= 135.0)
        return Down;
    if (angle > 135.0 && angle <= 225.0)
        return Left;
    if (angle > 225.0 && angle <= 315.0)
        return Up;
    // Right is the remainder because its range wraps through zero: above 315, or up to and
    // including 45.
    return Right;
}

QString CViewCloseButton::CommandFor(Direction direction)
{
    switch (direction) {
    case Up:
        return QStringLiteral("FolderTab:CloseAll");
    case Down:
        return QStringLiteral("FolderTab:CloseOther");
    case Left:
        return QStringLiteral("FolderTab:CloseLeft");
    case Right:
        return QStringLiteral("FolderTab:CloseRight");
    case None:
        break;
    }
    return QStringLiteral("FolderTab:Close");
}

void CViewCloseButton::DrawItem(QPainter &painter)
{
    CIconButton::DrawItem(painter);
    // Indexed by Direction, so the order must follow the enum's numbers. None is -1 and has to be
    // kept away from this lookup.
    static const CIconResources::IconId arrows[] = {CIconResources::ArrowUp,
        CIconResources::ArrowDown, CIconResources::ArrowLeft, CIconResources::ArrowRight};
    if (m_direction != None) {
        const QIcon arrow = CIconResources::Icon(arrows[m_direction]);
        painter.drawPixmap(rect(), arrow.pixmap(size(), devicePixelRatioF()));
    }
}

void CViewCloseButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Qt holds the pointer for us from the press to the release.
        m_pressed = true;
        m_pressPoint = event->position().toPoint();
        setDown(true);
    } else if (event->button() == Qt::RightButton) {
        // A right press cancels the gesture: with m_pressed cleared, the left release that follows
        // returns early and runs no command.
        m_pressed = false;
        m_direction = None;
        setDown(false);
        update();
    }
    event->accept();
}

void CViewCloseButton::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed) {
        const Direction direction = FlickDirection(m_pressPoint, event->position().toPoint());
        if (direction != m_direction) {
            m_direction = direction;
            update();
        }
    }
    CIconButton::mouseMoveEvent(event);
    // Never on to the tab bar below: it would move the button to another tab.
    event->accept();
}

void CViewCloseButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    setDown(false);
    const QPoint at = event->position().toPoint();
    const Direction direction = FlickDirection(m_pressPoint, at);
    // Copied before anything else runs, since hiding the button or executing the command may lead
    // to SetTab(-1). The command may even destroy this button, which is why the last write goes
    // through the guarded pointer.
    const int tab = m_tab;
    QPointer<CViewCloseButton> self(this);
    hide();
    m_direction = None;
    // A tap that slides off the button closes nothing: pressed at (14, 8) and released at (20, 8),
    // it moved 6 pixels but ended outside the 16-pixel square. A flick may end anywhere.
    if (direction == None && !rect().contains(at))
        return;
    if (m_owner && tab >= 0)
        m_owner->ExecuteCommand(tab, CommandFor(direction));
    if (self)
        self->m_tab = -1;
}
