#include "CAddressEdit.h"

#include "bars/CAddressDlgBar.h"

#include <QKeyEvent>

CAddressEdit::CAddressEdit(CAddressDlgBar *bar) : m_bar(bar)
{ }

bool CAddressEdit::WantsKey(const QKeyEvent *event) const
{
    return CDialogBarEx::IsEnterKey(event) || CZEdit::WantsKey(event);
}

bool CAddressEdit::PreTranslateKey(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress || !CDialogBarEx::IsEnterKey(event))
        return CZEdit::PreTranslateKey(event);
    // Taken here, the combo box never sees it and adds no item.
    event->accept();
    m_bar->OnEnterKey(event->modifiers());
    return true;
}
