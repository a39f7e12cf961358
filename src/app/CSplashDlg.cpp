/*
 * Keeps at most one current splash in g_splash: Show creates it, and both the timer and the event
 * filter end it through CloseSplash. The pointer is cleared there before the object dies, so
 * callers of Instance see no splash while the deletion is still pending.
 */
#include "CSplashDlg.h"

#include "app/CMainFrame.h"
#include "app/CProgramArt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace {
CSplashDlg *g_splash = nullptr;
} // namespace

CSplashDlg::CSplashDlg()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_picture(CProgramArt::SplashPicture())
{
    setObjectName(QStringLiteral("411"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(m_picture.deviceIndependentSize().toSize());
    // Centres by subtracting midpoints: on a 1920x1080 screen at the origin, (959, 539) less (209,
    // 119) puts the corner at (750, 420).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [] { CloseSplash(); });
}

CSplashDlg::~CSplashDlg()
{
    // After CloseSplash the pointer is already null, or a later Show has stored a new splash that
    // this deferred deletion must not clear.
    if (g_splash == this)
        g_splash = nullptr;
}

CSplashDlg *CSplashDlg::Show()
{
    if (g_splash)
        return g_splash;
    g_splash = new CSplashDlg;
    g_splash->show();
    // Paints at once instead of waiting for an event loop that may not be running yet.
    g_splash->repaint();
    return g_splash;
}

CSplashDlg *CSplashDlg::Instance()
{
    return g_splash;
}

void CSplashDlg::CloseSplash()
{
    CSplashDlg *splash = g_splash;
    if (!splash)
        return;
    g_splash = nullptr;
    splash->m_timer.stop();
    splash->hide();
    if (CMainFrame *frame = CMainFrame::Instance(); frame && frame->isVisible())
        frame->repaint();
    // Deferred because the call may come from this object's own timer signal, which must finish
    // before the timer is destroyed.
    splash->deleteLater();
}

void CSplashDlg::StartTimer(int milliseconds)
{
    m_timer.start(milliseconds);
}

void CSplashDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

bool CSplashDlg::Filter(QEvent *event)
{
    if (!g_splash)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claim the key so that no shortcut or menu mnemonic acts on it; the
        // key press that follows closes the splash.
        event->accept();
        return true;
    case QEvent::KeyPress:
        CloseSplash();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick: {
        const auto button = static_cast<QMouseEvent *>(event)->button();
        // Other buttons, such as back and forward, pass through and leave the splash open.
        if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton)
            return false;
        CloseSplash();
        return true;
    }
    default:
        return false;
    }
}
