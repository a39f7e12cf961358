/*
 * Draws the small switch beside the hover buttons and flips the tree's button display when
 * clicked. It keeps no copy of that state: both the click and the painting ask the tree, so the
 * tree must repaint it after a change.
 */
#include "CFolderOpenSwitchButton.h"

#include "panes/CFolderTreeCtrl.h"

#include <QPainter>
#include <QStyleOptionButton>

CFolderOpenSwitchButton::CFolderOpenSwitchButton(CFolderTreeCtrl *tree, QWidget *parent)
    : QAbstractButton(parent), m_tree(tree)
{
    // A click must not take the keyboard focus from the tree.
    setFocusPolicy(Qt::NoFocus);
    setToolTip(QStringLiteral("ボタンの表示・非表示の切り替え"));
    hide();
    connect(this, &QAbstractButton::clicked, this,
        [this] { m_tree->SetShowButtons(!m_tree->IsShowButtons()); });
}

void CFolderOpenSwitchButton::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CFolderOpenSwitchButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CFolderOpenSwitchButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
    // 2 pixels wide, 4 high, in the middle.
    const QPoint mid = rect().center();
    const bool shown = m_tree->IsShowButtons();
    // At 6 by 16 the centre is (2, 7), so the right-pointing triangle runs through (1, 5), (3, 7)
    // and (1, 9).
    const int x = mid.x() - 1;
    const int y = mid.y() - 2;
    QPolygon triangle;
    if (shown)
        triangle << QPoint(x, y) << QPoint(x + 2, y + 2) << QPoint(x, y + 4);
    else
        triangle << QPoint(x + 2, y) << QPoint(x, y + 2) << QPoint(x + 2, y + 4);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    painter.drawPolygon(triangle);
    if (m_hover && !isDown()) {
        // XOR with white inverts what is already painted, so this has to come last.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(rect(), Qt::white);
    }
}
