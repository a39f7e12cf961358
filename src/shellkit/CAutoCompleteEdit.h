#pragma once

#include "shellkit/CEnumString.h"
#include "shellkit/CZEdit.h"

class CAutoComplete;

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

private:
    CEnumString m_enumString;
    CAutoComplete *m_autoComplete;
};
