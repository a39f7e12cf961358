/*
 * Shows a colour as a swatch on a tool button and lets the user change it from a popup. A click
 * opens a menu with a grid of fixed colours and one further entry that leads to the colour picker.
 * Whatever was picked goes through SetColor, which alone decides whether the swatch is redrawn and
 * ColorChanged emitted.
 */
#include "CColorButton.h"

#include "CColorPicker.h"
#include "CPopupMenu.h"

#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

namespace {
constexpr int kPaletteColumns = 8;
constexpr int kSwatch = 16;

QPixmap Swatch(const QColor &color, const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(color);
    QPainter p(&pixmap);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}
} // namespace

CColorButton::CColorButton(QWidget *parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Must come before UpdateSwatch, which draws the pixmap at the current icon size.
    setIconSize(QSize(40, 14));
    connect(this, &QToolButton::clicked, this, &CColorButton::Choose);
    UpdateSwatch();
}

void CColorButton::SetColor(const QColor &color)
{
    // An invalid colour means nothing was picked. Setting the present colour again emits no
    // signal.
    if (!color.isValid() || color == m_color)
        return;
    m_color = color;
    UpdateSwatch();
    Q_EMIT ColorChanged(m_color);
}

const QList<QColor> &CColorButton::Palette()
{
    // The grid shows these in order, eight to a row, so the 24 entries fill three rows.
    static const QList<QColor> colors = {QColor(0, 0, 0), QColor(128, 128, 128), QColor(128, 0, 0),
        QColor(128, 128, 0), QColor(0, 128, 0), QColor(0, 128, 128), QColor(0, 0, 128),
        QColor(128, 0, 128), QColor(255, 255, 255), QColor(192, 192, 192), QColor(255, 0, 0),
        QColor(255, 255, 0), QColor(0, 255, 0), QColor(0, 255, 255), QColor(0, 0, 255),
        QColor(255, 0, 255), QColor(255, 150, 150), QColor(255, 230, 180), QColor(200, 255, 200),
        QColor(200, 240, 255), QColor(200, 200, 255), QColor(255, 200, 255), QColor(170, 170, 170),
        QColor(150, 150, 150)};
    return colors;
}

void CColorButton::Choose()
{
    QMenu menu(this);
    auto *grid = new QWidget(&menu);
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    // Stays invalid unless a swatch or the picker sets it.
    QColor picked;
    for (int i = 0; i < Palette().size(); ++i) {
        const QColor color = Palette()[i];
        auto *swatch = new QToolButton(grid);
        swatch->setAutoRaise(true);
        swatch->setIconSize(QSize(kSwatch, kSwatch));
        swatch->setIcon(Swatch(color, QSize(kSwatch, kSwatch)));
        swatch->setToolTip(color.name());
        swatch->setCheckable(true);
        swatch->setChecked(color == m_color);
        // The references to menu and picked hold because both live on this stack frame until the
        // menu has closed. The colour is copied, as it belongs to one turn of the loop.
        connect(swatch, &QToolButton::clicked, &menu, [&menu, &picked, color] {
            picked = color;
            menu.close();
        });
        // Index 10, for example, lands in row 1, column 2.
        layout->addWidget(swatch, i / kPaletteColumns, i % kPaletteColumns);
    }
    auto *palette = new QWidgetAction(&menu);
    palette->setDefaultWidget(grid);
    menu.addAction(palette);
    menu.addSeparator();
    // Texts from callers are plain: a "&" is no mnemonic.
    QAction *other = menu.addAction(QString(m_otherText).replace(QLatin1Char('&'), "&&"));
    // A swatch closes the menu without triggering an action, so its colour in picked is left alone
    // here.
    if (CPopupMenu::Exec(menu, mapToGlobal(rect().bottomLeft())) == other)
        picked = CColorPicker::Pick(this, m_color);
    // After a dismissed menu picked is still invalid, and SetColor ignores it.
    SetColor(picked);
}

void CColorButton::UpdateSwatch()
{
    setIcon(Swatch(m_color, iconSize()));
    setToolTip(m_color.name());
}
