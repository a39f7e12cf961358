#pragma once

#include <QAbstractButton>

class CFolderTreeCtrl;

// The narrow switch at the right end of the hovered row: a click shows or
// hides the four open buttons. A push-button frame with a small triangle
// pointing right while they are shown and left while they are hidden; it
// shows inverted while the pointer rests on it.
class CFolderOpenSwitchButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int ControlId = 5;

    CFolderOpenSwitchButton(CFolderTreeCtrl *tree, QWidget *parent);

    bool IsHover() const { return m_hover; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    CFolderTreeCtrl *m_tree;
    bool m_hover = false;
};
