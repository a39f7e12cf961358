/*
 * Gives the bars a fixed height taken from their contents and a one-time initialisation. Derived
 * classes supply OnInitDialog and ContentHeight; the size hints and Create call them.
 */
#include "CDialogBarEx.h"

#include <QKeyEvent>

#include <algorithm>

CDialogBarEx::CDialogBarEx(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

bool CDialogBarEx::Create()
{
    if (m_created)
        return true;
    // A failed step leaves the flag false, so the next Create runs it again.
    m_created = OnInitDialog();
    return m_created;
}

QSize CDialogBarEx::sizeHint() const
{
    // The bar's own size; a CJK font needs more height than 25 pixels.
    return QSize(100, std::max(25, ContentHeight()));
}

QSize CDialogBarEx::minimumSizeHint() const
{
    return sizeHint();
}

bool CDialogBarEx::IsEnterKey(const QKeyEvent *event)
{
    return (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
}
