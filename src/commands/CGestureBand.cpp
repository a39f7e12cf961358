#include "CGestureBand.h"

#include "commands/CMouseGesture.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <xcb/xcb.h>

#include <mutex>

static void InitializeArrowResource()
{
    // Outside any namespace, as the resource macro requires; a static
    // library drops a resource nothing refers to.
    Q_INIT_RESOURCE(GestureArrows);
}

namespace {

const QPixmap &ArrowImage(int direction)
{
    static std::once_flag once;
    std::call_once(once, InitializeArrowResource);
    static const QPixmap images[4] = {QPixmap(QStringLiteral(":/kestrune/gesture/up.png")),
        QPixmap(QStringLiteral(":/kestrune/gesture/down.png")),
        QPixmap(QStringLiteral(":/kestrune/gesture/left.png")),
        QPixmap(QStringLiteral(":/kestrune/gesture/right.png"))};
    return images[direction & 3];
}

} // namespace

CGestureBand::CGestureBand(QWidget *target, const Look &look, QScreen *screen)
    : QWidget(target), m_look(look)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    if (target) {
        setGeometry(target->rect());
    } else {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
            | Qt::WindowTransparentForInput | Qt::X11BypassWindowManagerHint
            | Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        if (screen)
            setGeometry(screen->geometry());
    }
}

bool CGestureBand::CanCoverScreen()
{
    // Without a compositor a translucent window paints black; Wayland does
    // not let a window place itself over the screen.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t *connection = x11->connection();
    const QByteArray name = "_NET_WM_CM_S0";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool running = owner && owner->owner != XCB_NONE;
    free(owner);
    return running;
}

QRect CGestureBand::BandArea() const
{
    return CMouseGesture::BandRect(rect(), m_look.bandPos);
}

void CGestureBand::SetBand(const QList<int> &directions, const QString &name)
{
    m_directions = directions;
    m_name = name;
    m_bandShown = true;
    update(BandArea());
}

void CGestureBand::AddTrack(const QPoint &from, const QPoint &to)
{
    const QLine line(mapFromGlobal(from), mapFromGlobal(to));
    m_track.append(line);
    const int pad = m_look.trackWidth + 1;
    update(QRect(line.p1(), line.p2()).normalized().adjusted(-pad, -pad, pad, pad));
}

void CGestureBand::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (!m_track.isEmpty()) {
        painter.setPen(QPen(m_look.trackColor, m_look.trackWidth, Qt::SolidLine, Qt::RoundCap));
        painter.drawLines(m_track);
    }
    if (!m_bandShown)
        return;
    const QRect band = BandArea();
    painter.fillRect(band, m_look.bandColor);
    for (int i = 0; i < m_directions.size(); ++i)
        painter.drawPixmap(CMouseGesture::IconPosition(band, int(m_directions.size()), i),
            ArrowImage(m_directions[i]));
    if (!m_name.isEmpty()) {
        painter.setPen(m_look.textColor);
        const int height = painter.fontMetrics().height();
        const int centreY = CMouseGesture::TextCentreY(band);
        painter.drawText(QRect(band.left(), centreY - height / 2, band.width(), height),
            Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_name);
    }
}
