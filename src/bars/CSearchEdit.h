#pragma once

#include "shellkit/CZEdit.h"

class CSearchDlgBar;

// The search bar's edit field: Enter with Ctrl, Shift or neither chooses
// the search's mode, Ctrl+Delete clears text and filter; every other key is
// the edit box's.
class CSearchEdit : public CZEdit
{
    Q_OBJECT
public:
    explicit CSearchEdit(CSearchDlgBar *bar);

    bool PreTranslateKey(QKeyEvent *event) override;
    bool WantsKey(const QKeyEvent *event) const override;

private:
    static bool IsClearKey(const QKeyEvent *event);

    CSearchDlgBar *m_bar;
};
