/*
 * Watches one tool bar through an event filter and logs the centres of its visible buttons. Events
 * that can move buttons only schedule Log, which runs once from the main loop after the burst. The
 * watcher is a child of the bar and goes with it.
 */
#include "CBarButtonPlaces.h"

#include <QEvent>
#include <QLayout>
#include <QLoggingCategory>
#include <QTimer>
#include <QToolBar>

Q_LOGGING_CATEGORY(lcBars, "kr.bars", QtWarningMsg)

CBarButtonPlaces::CBarButtonPlaces(QToolBar *bar) : QObject(bar), m_bar(bar)
{
    bar->installEventFilter(this);
}

void CBarButtonPlaces::Watch(QToolBar *bar)
{
    // Tested once, here: enabling the category later does not start a watch.
    if (lcBars().isInfoEnabled())
        new CBarButtonPlaces(bar);
}

bool CBarButtonPlaces::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_bar && !m_pending
        && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize
            || type == QEvent::LayoutRequest)) {
        // Set until Log runs, so a show, move and resize in a row give one line.
        m_pending = true;
        QTimer::singleShot(0, this, &CBarButtonPlaces::Log);
    }
    return false;
}

void CBarButtonPlaces::Log()
{
    m_pending = false;
    if (!m_bar->isVisible())
        return;
    // Applies a layout still pending, or the old positions would be logged.
    m_bar->layout()->activate();
    QStringList placed;
    for (QAction *action : m_bar->actions()) {
        const QWidget *widget = m_bar->widgetForAction(action);
        if (action->isSeparator() || !widget || !widget->isVisible())
            continue;
        const QPoint centre = widget->mapTo(m_bar->window(), widget->rect().center());
        placed.append(
            QStringLiteral("\"%1\" %2,%3").arg(action->iconText()).arg(centre.x()).arg(centre.y()));
    }
    qCInfo(lcBars).noquote() << "bar" << m_bar->objectName() << "buttons:" << placed.join("; ");
}
