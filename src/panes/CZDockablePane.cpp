/*
 * Wraps a plain client widget in a dock widget and filters that widget's events, which gives
 * derived panes their layout call and paints the shared frame.
 */
#include "CZDockablePane.h"

#include <QEvent>
#include <QPainter>

CZDockablePane::CZDockablePane(int paneId, const QString &title, QWidget *parent)
    : QDockWidget(title, parent), m_paneId(paneId)
{
    setObjectName(QString::number(paneId));
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
        | QDockWidget::DockWidgetFloatable);
    auto *client = new QWidget(this);
    client->installEventFilter(this);
    setWidget(client);
    resize(200, 200);
}

bool CZDockablePane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widget()) {
        if (event->type() == QEvent::Resize) {
            LayoutClient();
        } else if (event->type() == QEvent::Paint) {
            QPainter painter(widget());
            painter.setPen(widget()->palette().color(QPalette::Dark));
            // An outline reaches one pixel past its rectangle's size, so it is shrunk by one to
            // stay inside.
            painter.drawRect(widget()->rect().adjusted(0, 0, -1, -1));
            // Ends the paint event here; the client does no painting of its own.
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}
