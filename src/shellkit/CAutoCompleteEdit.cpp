/*
 * Keeps a suggestion list in m_enumString and an auto-complete object that reads it through a
 * pointer, so SetStrings changes the list first and reloads after.
 */
#include "CAutoCompleteEdit.h"

#include "CAutoComplete.h"
#include "CFolderCompletion.h"

CAutoCompleteEdit::CAutoCompleteEdit(QWidget *parent)
    : CZEdit(parent), m_autoComplete(new CAutoComplete(this, &m_enumString, this))
{ }

void CAutoCompleteEdit::SetStrings(const QStringList &strings)
{
    m_enumString.SetStrings(strings);
    m_autoComplete->Reload();
}

CFolderCompletion *CAutoCompleteEdit::EnableFolderCompletion()
{
    // Created on the first call; later calls return the same object.
    if (!m_folderCompletion)
        m_folderCompletion = new CFolderCompletion(this, m_autoComplete, this);
    return m_folderCompletion;
}
