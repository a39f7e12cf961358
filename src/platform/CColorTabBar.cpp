#include "CColorTabBar.h"

#include <QStyleOptionTab>
#include <QStylePainter>

namespace {
QString shown(QString label)
{
    // Qt takes a single '&' as a mnemonic mark, so "R&D" is stored as "R&&D"; Label() reverses
    // this.
    return label.replace(u'&', QStringLiteral("&&"));
}
} // namespace

CColorTabBar::CColorTabBar(QWidget *parent) : QTabBar(parent)
{
    setDrawBase(false);
    setElideMode(Qt::ElideNone);
}

int CColorTabBar::InsertLabel(int index, const QString &label)
{
    return insertTab(index, shown(label));
}

void CColorTabBar::SetLabel(int index, const QString &label)
{
    setTabText(index, shown(label));
}

QString CColorTabBar::Label(int index) const
{
    return tabText(index).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void CColorTabBar::SetColors(int index, const QColor &text, const QColor &background)
{
    if (index < 0 || index >= count())
        return;
    if (TextColor(index) == text && BackgroundColor(index) == background)
        return;
    setTabTextColor(index, text);
    // The background occupies the tab's data slot, so storing other data there would lose the
    // colour.
    setTabData(index, background);
    update(tabRect(index));
}

QColor CColorTabBar::TextColor(int index) const
{
    return tabTextColor(index);
}

QColor CColorTabBar::BackgroundColor(int index) const
{
    return tabData(index).value<QColor>();
}

void CColorTabBar::SetFixedTabWidth(int width)
{
    // Negative widths become 0, which means automatic width.
    m_fixedWidth = qMax(0, width);
    // A fixed width cuts long labels; the elision shows where.
    setElideMode(m_fixedWidth > 0 ? Qt::ElideRight : Qt::ElideNone);
    // Re-reading the hints is what a changed label does.
    for (int i = 0; i < count(); ++i)
        setTabText(i, tabText(i));
    updateGeometry();
    update();
}

void CColorTabBar::SetBoldCurrent(bool bold)
{
    m_boldCurrent = bold;
    update();
}

void CColorTabBar::SetOnTop(bool top)
{
    setShape(top ? QTabBar::RoundedNorth : QTabBar::RoundedSouth);
}

void CColorTabBar::SetTrailingSpace(int pixels)
{
    m_trailing = qMax(0, pixels);
    updateGeometry();
}

QSize CColorTabBar::tabSizeHint(int index) const
{
    QSize hint = QTabBar::tabSizeHint(index);
    // A fixed width is final: neither bold room nor trailing space is added to it.
    if (m_fixedWidth > 0)
        return QSize(m_fixedWidth, hint.height());
    if (m_boldCurrent) {
        // Room for the bold face whichever tab is current.
        QFont bold = font();
        bold.setBold(true);
        // Measured unescaped, since a doubled '&' is drawn as one. With a hint of 60, a plain
        // width of 40 and a bold width of 44, the tab gets 64 plus the trailing space.
        const QString text = Label(index);
        hint.rwidth()
            += QFontMetrics(bold).horizontalAdvance(text) - fontMetrics().horizontalAdvance(text);
    }
    hint.rwidth() += m_trailing;
    return hint;
}

void CColorTabBar::tabLayoutChange()
{
    QTabBar::tabLayoutChange();
    // QTabBar lays its tabs out while hidden without telling the enclosing
    // layout; unless the show happens to find that layout still pending, the
    // layout keeps the empty bar's height of nothing.
    const QSize hint = sizeHint();
    if (hint != m_laidOutHint) {
        m_laidOutHint = hint;
        updateGeometry();
    }
    Q_EMIT LayoutChanged();
}

QSize CColorTabBar::minimumTabSizeHint(int index) const
{
    // The minimum equals the full hint, so a crowded bar cannot squeeze fixed-width tabs.
    if (m_fixedWidth > 0)
        return tabSizeHint(index);
    return QTabBar::minimumTabSizeHint(index);
}

void CColorTabBar::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    const int current = currentIndex();
    auto paintTab = [&](int i) {
        QStyleOptionTab option;
        initStyleOption(&option, i);
        if (!option.rect.intersects(rect()))
            return;
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        const QColor background = BackgroundColor(i);
        // Filled after the shape and before the label, so it covers the style's face but not the
        // text. The inset leaves the tab's edge visible: an 80 by 24 tab gets a 76 by 21 fill.
        if (background.isValid())
            painter.fillRect(option.rect.adjusted(2, 2, -2, -1), background);
        const QColor text = TextColor(i);
        if (text.isValid()) {
            option.palette.setColor(QPalette::WindowText, text);
            option.palette.setColor(QPalette::ButtonText, text);
        }
        if (m_boldCurrent && i == current) {
            QFont bold = painter.font();
            bold.setBold(true);
            painter.save();
            painter.setFont(bold);
            painter.drawControl(QStyle::CE_TabBarTabLabel, option);
            painter.restore();
        } else {
            painter.drawControl(QStyle::CE_TabBarTabLabel, option);
        }
    };
    // The current tab last: styles let it overlap its neighbours.
    for (int i = 0; i < count(); ++i) {
        if (i != current)
            paintTab(i);
    }
    // The index is -1 when the bar has no tabs.
    if (current >= 0)
        paintTab(current);
}
