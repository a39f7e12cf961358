#pragma once

#include "platform/CPreTranslate.h"

#include <QLineEdit>

// The program's edit box. Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z (Shift
// and Alt not looked at) act on the box before any key binding of the
// window sees them, and Tab, Enter and Esc stay in the box: no focus move,
// no default button, no closing of a dialog.
class CZEdit : public QLineEdit, public CPreTranslate
{
    Q_OBJECT
public:
    explicit CZEdit(QWidget *parent = nullptr);

    // Keys a dialog would take from the box (focus moves, default button,
    // closing), which the box keeps.
    static bool KeepsKey(const QKeyEvent *event);

    bool PreTranslateKey(QKeyEvent *event) override;
    bool WantsKey(const QKeyEvent *event) const override;

protected:
    bool event(QEvent *event) override;
};
