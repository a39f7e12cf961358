#pragma once

#include <QWidget>

class QKeyEvent;

// The contents of a bar of the frame, laid out by hand. Create runs the
// bar's own initialisation step once, after its controls exist.
class CDialogBarEx : public QWidget
{
    Q_OBJECT
public:
    explicit CDialogBarEx(QWidget *parent = nullptr);

    // False when the initialisation step failed.
    bool Create();

    // At least 100 × 25, and as high as the bar's controls need.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Return or keypad Enter, pressed or asked for at the shortcut step:
    // the key the bars' edit fields take before the combo box adds an item.
    static bool IsEnterKey(const QKeyEvent *event);

protected:
    virtual bool OnInitDialog() { return true; }
    // The height the bar's controls need (the combo box's, plus a margin).
    virtual int ContentHeight() const { return 0; }

private:
    bool m_created = false;
};
