#include "CDropSource.h"

#include "shellkit/core/CDataObject.h"

#include <QCoreApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

CDropSource::Answer CDropSource::QueryContinueDrag(bool escapePressed, Qt::MouseButtons buttons)
{
    if (escapePressed || ((buttons & Qt::LeftButton) && (buttons & Qt::RightButton)))
        return Cancel;
    if (!(buttons & (Qt::LeftButton | Qt::RightButton)))
        return Drop;
    return Continue;
}

bool CDropSource::eventFilter(QObject *watched, QEvent *event)
{
    bool escape = false;
    switch (event->type()) {
    case QEvent::KeyPress:
        escape = static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        m_buttons = static_cast<QMouseEvent *>(event)->buttons();
        break;
    default:
        return QObject::eventFilter(watched, event);
    }
    // Only Cancel is acted on; a Drop answer is left to Qt's own drag loop, which sees the release
    // too.
    if (QueryContinueDrag(escape, m_buttons) == Cancel)
        QDrag::cancel();
    return QObject::eventFilter(watched, event);
}

Qt::DropAction CDropSource::DoDragDrop(
    QObject *source, CDataObject *data, Qt::DropActions allowed, const QPixmap &image)
{
    // The drag before this one has long been dropped or given up; Qt
    // deletes a drag only after a drop on another program.
    static QPointer<QDrag> previous;
    if (previous)
        previous->deleteLater();
    QPointer<CDataObject> guard(data);
    auto *drag = new QDrag(source);
    previous = drag;
    drag->setMimeData(data);
    if (!image.isNull())
        drag->setPixmap(image);
    CDropSource filter;
    filter.m_buttons = Qt::LeftButton;
    qApp->installEventFilter(&filter);
    const Qt::DropAction result = drag->exec(allowed, Qt::CopyAction);
    qApp->removeEventFilter(&filter);
    if (guard && !guard->InOperation())
        guard->EndOperation();
    // Not deleted here: a drop on another program asks for the data after
    // exec has returned, and Qt deletes the drag once that drop is finished.
    return result;
}
