/*
 * Turns pointer movement over a target widget into a string of arrows. Start puts this object on
 * the application as an event filter; eventFilter then passes moves to OnMove, which appends
 * arrows and announces the string, and calls End on a right release, a hide or a loss of
 * activation. End goes through Release, which drops the filter, the target and the overlay but
 * keeps m_gesture. A non-null m_target is what marks a gesture as running.
 */
#include "CMouseGesture.h"

#include "commands/CGestureBand.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

#include <cmath>

CMouseGesture &CMouseGesture::Instance()
{
    static CMouseGesture *engine = new CMouseGesture;
    return *engine;
}

std::optional<CMouseGesture::Direction> CMouseGesture::Recognise(int dx, int dy, int judgeDistance)
{
    // Compares squares, so no root is needed, and in 64 bits, since the squares could overflow an
    // int. With distance 5, a move of (3, 4) gives 25 <= 25 and so no direction.
    const qint64 squared = qint64(dx) * dx + qint64(dy) * dy;
    if (squared <= qint64(judgeDistance) * judgeDistance)
        return std::nullopt;
    // atan2 yields -180 to 180, with y downwards, so a move of (0, -10) gives -90, turned into 270
    // and read as Up. Each limit below belongs to the sector it closes.
    double angle = std::atan2(double(dy), double(dx)) * 180.0 / 3.141592653589793;
    if (angle < 0)
        angle += 360.0;
    if (angle <= 45.0)
        return Right;
    if (angle <= 135.0)
        return Down;
    if (angle <= 225.0)
        return Left;
    if (angle <= 315.0)
        return Up;
    return Right;
}

QChar CMouseGesture::Arrow(Direction direction)
{
    static const QChar arrows[4] = {QChar(0x2191), QChar(0x2193), QChar(0x2190), QChar(0x2192)};
    return arrows[direction];
}

QRect CMouseGesture::BandRect(const QRect &client, int bandPos)
{
    // Edges as in a rectangle whose right and bottom lie outside it.
    const int left = client.left();
    const int right = client.left() + client.width();
    const int top = client.top();
    const int bottom = client.top() + client.height();
    int bandTop = top;
    int bandBottom = bottom;
    switch (bandPos) {
    case CGestureSettings::BandTop:
        bandBottom = top + 94;
        break;
    case CGestureSettings::BandMiddle: {
        // For a client from 0 to 400 the middle is 200 and the band runs from 170 to 264, 94 high
        // like the other two.
        const int mid = (top + bottom) / 2;
        bandTop = mid - 30;
        bandBottom = mid + 64;
        break;
    }
    case CGestureSettings::BandBottom:
        bandTop = bottom - 94;
        break;
    default:
        break;
    }
    return QRect(left, bandTop, right - left, bandBottom - bandTop);
}

QPoint CMouseGesture::IconPosition(const QRect &band, int count, int index)
{
    const int cx = (band.left() + band.left() + band.width()) / 2;
    const int cy = (band.top() + band.top() + band.height()) / 2;
    // Icons are 64 apart and centred as a row: with cx 150 and count 3 they start at 54, 118 and
    // 182.
    return QPoint(cx - (count * 64) / 2 + index * 64, cy - 40);
}

int CMouseGesture::TextCentreY(const QRect &band)
{
    return (band.top() + band.top() + band.height()) / 2 + 29;
}

bool CMouseGesture::Start(
    QWidget *target, const CGestureSettings &settings, const QPoint &globalPos)
{
    if (!settings.m_useMouseGesture || !target)
        return false;
    m_settings = settings.Clamped();
    // A gesture still running ends without a word.
    m_gesture.clear();
    Release();
    // Focus moves before the filter goes in, so the focus events this causes cannot end the new
    // gesture.
    target->setFocus(Qt::MouseFocusReason);
    m_target = target;
    m_reference = globalPos;
    // Qt clears the QPointer before it emits destroyed, so this call is what takes the filter off
    // the application; nothing is announced.
    connect(target, &QObject::destroyed, this, [this] { End(false); });
    qApp->installEventFilter(this);
    return true;
}

void CMouseGesture::OnMove(const QPoint &globalPos)
{
    // Measured from the reference and not from the last event, so short steps add up: with
    // distance 10, moves of 4, 4 and 4 to the right count at the third.
    const std::optional<Direction> direction = Recognise(globalPos.x() - m_reference.x(),
        globalPos.y() - m_reference.y(), m_settings.m_judgeDistance);
    if (!direction)
        return;
    // Repeats merged: the reference stays where the direction began.
    if (!m_settings.m_useSameDirection && !m_codes.isEmpty() && m_codes.last() == *direction)
        return;
    m_codes.append(*direction);
    if (m_settings.m_trackDraw)
        EnsureBand()->AddTrack(m_reference, globalPos);
    m_gesture.append(Arrow(*direction));
    m_reference = globalPos;
    m_moved = true;
    const QString gesture = m_gesture;
    QMetaObject::invokeMethod(
        this, [this, gesture] { Q_EMIT GestureChanged(gesture); }, Qt::QueuedConnection);
}

// One overlay serves band and track and is made on first need, with the look the settings had at
// Start. It is a window of its own for the desktop and a child of the target otherwise.
CGestureBand *CMouseGesture::EnsureBand()
{
    if (m_band)
        return m_band;
    const CGestureBand::Look look{m_settings.m_bandPos, m_settings.m_bandColor,
        m_settings.m_bandTextColor, m_settings.m_trackColor, m_settings.m_trackWidth};
    if (m_settings.m_bandDesktop && CGestureBand::CanCoverScreen()) {
        QScreen *screen = m_target ? m_target->screen() : QGuiApplication::primaryScreen();
        m_band = new CGestureBand(nullptr, look, screen);
    } else {
        m_band = new CGestureBand(m_target, look);
    }
    m_band->show();
    m_band->raise();
    return m_band;
}

void CMouseGesture::DrawBand(const QString &name)
{
    if (!m_settings.m_bandDraw || !m_target)
        return;
    QList<int> codes;
    for (Direction d : m_codes)
        codes.append(d);
    EnsureBand()->SetBand(codes, name);
}

void CMouseGesture::Release()
{
    qApp->removeEventFilter(this);
    // Without this an old target, destroyed later, would end a gesture running on another widget.
    if (m_target)
        disconnect(m_target, &QObject::destroyed, this, nullptr);
    m_target = nullptr;
    m_codes.clear();
    m_moved = false;
    // Hiding the overlay repaints what it covered: band and track are gone.
    if (m_band)
        m_band->deleteLater();
    m_band = nullptr;
}

void CMouseGesture::End(bool notify)
{
    Release();
    if (notify && !m_gesture.isEmpty()) {
        const QString gesture = m_gesture;
        QMetaObject::invokeMethod(
            this, [this, gesture] { Q_EMIT GestureFinished(gesture); }, Qt::QueuedConnection);
    }
}

bool CMouseGesture::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *target = m_target;
    if (!target)
        return false;
    switch (event->type()) {
    case QEvent::WindowDeactivate:
        if (watched == target->window())
            End(true);
        return false;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Counts for a focus loss by whichever object reports it, unlike the window and hide
        // cases, which compare watched.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            End(true);
        return false;
    }
    case QEvent::ApplicationStateChange:
        if (QGuiApplication::applicationState() != Qt::ApplicationActive)
            End(true);
        return false;
    case QEvent::Hide:
        if (watched == target || watched == target->window())
            End(true);
        return false;
    default:
        break;
    }
    if (watched != target)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        OnMove(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A left press is kept from the target during a gesture; other buttons go through.
        return static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    case QEvent::ContextMenu:
        return true;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::RightButton)
            return false;
        // Read before End, which resets it. End also takes the filter off, so the events sent
        // below reach the target without coming back here.
        const bool moved = m_moved;
        End(true);
        if (moved)
            return true;
        // A still click: the target sees its release and then the context
        // menu request it would have had without the gesture.
        QMouseEvent release(QEvent::MouseButtonRelease, mouse->position(), mouse->scenePosition(),
            mouse->globalPosition(), mouse->button(), mouse->buttons(), mouse->modifiers());
        QCoreApplication::sendEvent(target, &release);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, mouse->position().toPoint(),
            mouse->globalPosition().toPoint(), mouse->modifiers());
        QCoreApplication::sendEvent(target, &menu);
        return true;
    }
    default:
        return false;
    }
}
