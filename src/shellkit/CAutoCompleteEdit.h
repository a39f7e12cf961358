#pragma once

#include "shellkit/CZEdit.h"
#include "shellkit/core/CEnumString.h"

class CAutoComplete;
class CFolderCompletion;

// A CZEdit whose typing is completed from its own suggestion list.
class CAutoCompleteEdit : public CZEdit
{
    Q_OBJECT
public:
    explicit CAutoCompleteEdit(QWidget *parent = nullptr);

    // Replaces the suggestions with a copy of strings.
    void SetStrings(const QStringList &strings);
    const CEnumString &GetEnumString() const { return m_enumString; }
    CAutoComplete *GetAutoComplete() const { return m_autoComplete; }
    // Suggests folder paths instead of the list while an absolute path is
    // typed (the address field); the returned object takes a lister.
    CFolderCompletion *EnableFolderCompletion();

private:
    CEnumString m_enumString;
    CAutoComplete *m_autoComplete;
    CFolderCompletion *m_folderCompletion = nullptr;
};
