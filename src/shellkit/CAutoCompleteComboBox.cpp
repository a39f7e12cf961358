#include "CAutoCompleteComboBox.h"

#include "CAutoComplete.h"
#include "CFolderCompletion.h"
#include "CZEdit.h"

#include <QCoreApplication>
#include <QKeyEvent>

CAutoCompleteComboBox::CAutoCompleteComboBox(QWidget *parent)
    : CAutoCompleteComboBox(new CZEdit, parent)
{ }

CAutoCompleteComboBox::CAutoCompleteComboBox(CZEdit *edit, QWidget *parent)
    : QComboBox(parent), m_edit(edit)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setLineEdit(m_edit);
    // setLineEdit installs a completer of its own; ours replaces it.
    setCompleter(nullptr);
    m_autoComplete = new CAutoComplete(m_edit, &m_enumString, this);
}

void CAutoCompleteComboBox::SetStrings(const QStringList &strings)
{
    m_enumString.SetStrings(strings);
    m_autoComplete->Reload();
}

void CAutoCompleteComboBox::SetStringsAndItems(const QStringList &strings)
{
    const QString text = currentText();
    SetStrings(strings);
    clear();
    addItems(strings);
    setEditText(text);
}

bool CAutoCompleteComboBox::WantsKey(const QKeyEvent *event) const
{
    return m_edit->WantsKey(event);
}

bool CAutoCompleteComboBox::PreTranslateKey(QKeyEvent *event)
{
    return m_edit->PreTranslateKey(event);
}

bool CAutoCompleteComboBox::event(QEvent *event)
{
    if (PreTranslateEvent(event))
        return true;
    // The combo box would move the focus on Tab and let Enter and Esc reach
    // the dialog; its field wants them, as any CZEdit does.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (CZEdit::KeepsKey(key)) {
            QCoreApplication::sendEvent(m_edit, key);
            key->accept();
            return true;
        }
    }
    return QComboBox::event(event);
}

CFolderCompletion *CAutoCompleteComboBox::EnableFolderCompletion()
{
    if (!m_folderCompletion)
        m_folderCompletion = new CFolderCompletion(m_edit, m_autoComplete, this);
    return m_folderCompletion;
}
