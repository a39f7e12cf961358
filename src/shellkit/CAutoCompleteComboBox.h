#pragma once

#include "platform/CPreTranslate.h"
#include "shellkit/core/CEnumString.h"

#include <QComboBox>

class CAutoComplete;
class CFolderCompletion;
class CZEdit;

// An editable combo box whose edit field is a CZEdit completed from the
// box's own suggestion list. Enter never adds the typed text as an item:
// owners add items themselves.
class CAutoCompleteComboBox : public QComboBox, public CPreTranslate
{
    Q_OBJECT
public:
    explicit CAutoCompleteComboBox(QWidget *parent = nullptr);
    // With an edit field of the owner's kind, which the box takes.
    explicit CAutoCompleteComboBox(CZEdit *edit, QWidget *parent = nullptr);

    // Replaces the suggestions with a copy of strings (the drop-down items
    // are the owner's, see SetStringsAndItems).
    void SetStrings(const QStringList &strings);
    // Suggestions and drop-down items both become strings, in that order.
    void SetStringsAndItems(const QStringList &strings);
    const CEnumString &GetEnumString() const { return m_enumString; }
    CZEdit *GetEdit() const { return m_edit; }
    CAutoComplete *GetAutoComplete() const { return m_autoComplete; }
    // Suggests folder paths instead of the list while an absolute path is
    // typed (the address field); the returned object takes a lister.
    CFolderCompletion *EnableFolderCompletion();

    bool PreTranslateKey(QKeyEvent *event) override;
    bool WantsKey(const QKeyEvent *event) const override;

protected:
    bool event(QEvent *event) override;

private:
    CEnumString m_enumString;
    CZEdit *m_edit;
    CAutoComplete *m_autoComplete;
    CFolderCompletion *m_folderCompletion = nullptr;
};
