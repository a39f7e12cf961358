/*
 * Holds back a piece of work until a window has painted, watching the application's events, with a
 * timer as the second way in. Both ways lead to Finish, which runs the work once and then disposes
 * of the helper.
 */
#include "CAfterFirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

CAfterFirstPaint::CAfterFirstPaint(QWidget *window, std::function<void()> work)
    : QObject(window), m_window(window), m_work(std::move(work))
{
    m_fallback.setSingleShot(true);
    connect(&m_fallback, &QTimer::timeout, this, &CAfterFirstPaint::Finish);
    m_fallback.start(1000);
    QCoreApplication::instance()->installEventFilter(this);
}

QObject *CAfterFirstPaint::Run(QWidget *window, std::function<void()> work)
{
    return new CAfterFirstPaint(window, std::move(work));
}

bool CAfterFirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    // A paint of any child counts too, through its window(); m_done keeps later paints from
    // queuing Finish again.
    if (event->type() == QEvent::Paint && !m_done && watched->isWidgetType() && m_window
        && static_cast<QWidget *>(watched)->window() == m_window) {
        m_done = true;
        // Queued: the paint and its flush to the screen come first.
        QMetaObject::invokeMethod(this, &CAfterFirstPaint::Finish, Qt::QueuedConnection);
    }
    return false;
}

void CAfterFirstPaint::Finish()
{
    QCoreApplication::instance()->removeEventFilter(this);
    m_fallback.stop();
    if (m_work) {
        // Emptied before the call, so a Finish that arrives while the work runs an event loop
        // finds nothing to do.
        const std::function<void()> work = std::exchange(m_work, {});
        work();
    }
    deleteLater();
}
