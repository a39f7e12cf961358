#include "CAutoCompleteEdit.h"

#include "CAutoComplete.h"

CAutoCompleteEdit::CAutoCompleteEdit(QWidget *parent)
    : CZEdit(parent), m_autoComplete(new CAutoComplete(this, &m_enumString, this))
{ }

void CAutoCompleteEdit::SetStrings(const QStringList &strings)
{
    m_enumString.SetStrings(strings);
    m_autoComplete->Reload();
}
