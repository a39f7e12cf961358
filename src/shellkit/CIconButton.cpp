/*
 * Draws a stretched icon and follows the mouse for its hover look. Entering and moving both call
 * StartTracking, whose timer leads to OnHover; leaving clears both flags, and DrawItem inverts the
 * face while m_hover is set.
 */
#include "CIconButton.h"

#include <QPainter>
#include <QTimer>

namespace {

constexpr int kHoverTimeMs = 1;

} // namespace

CIconButton::CIconButton(QWidget *parent) : QAbstractButton(parent)
{
    // Without this, moves arrive only while a mouse button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void CIconButton::SetIcon(const QIcon &icon)
{
    m_icon = icon;
    update();
}

void CIconButton::SetBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void CIconButton::StartTracking()
{
    // One timer per visit: further moves find m_tracking set.
    if (m_tracking)
        return;
    m_tracking = true;
    QTimer::singleShot(kHoverTimeMs, this, &CIconButton::OnHover);
}

void CIconButton::OnHover()
{
    // A leave before the hover time ends the tracking without a hover.
    if (!m_tracking || m_hover)
        return;
    m_hover = true;
    update();
}

void CIconButton::enterEvent(QEnterEvent *event)
{
    StartTracking();
    QAbstractButton::enterEvent(event);
}

void CIconButton::mouseMoveEvent(QMouseEvent *event)
{
    StartTracking();
    QAbstractButton::mouseMoveEvent(event);
}

void CIconButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    m_tracking = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CIconButton::DrawItem(QPainter &painter)
{
    QRect rect = this->rect();
    if (m_backgroundColor.isValid())
        painter.fillRect(rect, m_backgroundColor);
    if (m_icon.isNull())
        return;
    const bool pressed = isDown();
    // Only the position changes, so the last row and column fall outside the widget.
    if (pressed)
        rect.moveTopLeft(QPoint(1, 1));
    // Stretched, not centred as QIcon::paint would.
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap = m_icon.pixmap(rect.size(), ratio);
    painter.drawPixmap(rect, pixmap);
    if (m_hover && !pressed) {
        painter.save();
        // This mode inverts what is already painted, background included, and ignores the fill
        // colour. The restore keeps it from affecting what a derived button draws afterwards.
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.fillRect(rect, Qt::black);
        painter.restore();
    }
}

void CIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DrawItem(painter);
}
