#pragma once

#include "shellkit/CZEdit.h"

class CAddressDlgBar;

// The address bar's edit field: Enter (with Ctrl or Shift) opens the typed
// path; every other key is the edit box's.
class CAddressEdit : public CZEdit
{
    Q_OBJECT
public:
    explicit CAddressEdit(CAddressDlgBar *bar);

    bool PreTranslateKey(QKeyEvent *event) override;
    bool WantsKey(const QKeyEvent *event) const override;

private:
    CAddressDlgBar *m_bar;
};
