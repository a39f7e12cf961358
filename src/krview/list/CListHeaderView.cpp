/*
 * Measures header sections in the model's own font and flips the sort arrow before a section is
 * painted. Sizes come from the model's size hint if there is one, otherwise from the style, which
 * is given the text, icon and arrow.
 */
#include "CListHeaderView.h"

#include <QIcon>
#include <QStyleOptionHeader>

CListHeaderView::CListHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setHighlightSections(false);
}

QSize CListHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    // A style may still change the font, so this comes before anything is measured.
    ensurePolished();
    QAbstractItemModel *m = model();
    if (!m)
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    const QVariant hint = m->headerData(logicalIndex, orientation(), Qt::SizeHintRole);
    if (hint.isValid())
        return hint.toSize();
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.section = logicalIndex;
    const QVariant font = m->headerData(logicalIndex, orientation(), Qt::FontRole);
    opt.fontMetrics = QFontMetrics(font.canConvert<QFont>() ? font.value<QFont>() : this->font());
    opt.text = m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const QVariant decoration = m->headerData(logicalIndex, orientation(), Qt::DecorationRole);
    opt.icon = decoration.value<QIcon>();
    if (opt.icon.isNull())
        opt.icon = decoration.value<QPixmap>();
    // Every section gets room for the arrow, sorted or not, so sorting by another column needs no
    // new widths. The direction does not matter for the size.
    if (isSortIndicatorShown())
        opt.sortIndicator = QStyleOptionHeader::SortDown;
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), this);
}

void CListHeaderView::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    // The base class sets the arrow, so the swap has to follow it; an unsorted section has none
    // and stays as it is.
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    if (option->sortIndicator == QStyleOptionHeader::SortDown)
        option->sortIndicator = QStyleOptionHeader::SortUp;
    else if (option->sortIndicator == QStyleOptionHeader::SortUp)
        option->sortIndicator = QStyleOptionHeader::SortDown;
}
