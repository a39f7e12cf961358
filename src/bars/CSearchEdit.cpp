/*
 * Catches the search bar's own keys ahead of the edit box and passes them to the bar, leaving the
 * rest to CZEdit.
 */
#include "CSearchEdit.h"

#include "bars/CSearchDlgBar.h"

#include <QKeyEvent>

CSearchEdit::CSearchEdit(CSearchDlgBar *bar) : m_bar(bar)
{ }

bool CSearchEdit::IsClearKey(const QKeyEvent *event)
{
    // Before the line edit deletes a word with it.
    return (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
        && event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier);
}

bool CSearchEdit::WantsKey(const QKeyEvent *event) const
{
    return CDialogBarEx::IsEnterKey(event) || IsClearKey(event) || CZEdit::WantsKey(event);
}

bool CSearchEdit::PreTranslateKey(QKeyEvent *event)
{
    // WantsKey also claims the ShortcutOverride that Qt sends ahead of a key press; acting on
    // presses alone keeps one stroke from searching or clearing twice.
    if (event->type() != QEvent::KeyPress)
        return CZEdit::PreTranslateKey(event);
    if (CDialogBarEx::IsEnterKey(event)) {
        event->accept();
        m_bar->OnEnterKey(event->modifiers());
        return true;
    }
    if (IsClearKey(event)) {
        event->accept();
        m_bar->Clear();
        return true;
    }
    return CZEdit::PreTranslateKey(event);
}
