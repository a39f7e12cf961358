#include "CShellListDelegate.h"

#include "CListItemColors.h"
#include "CShellListCtrl.h"
#include "CShellListModel.h"
#include "krview/CKRColorSettings.h"
#include "shellkit/CShellNamespace.h"

#include <QApplication>
#include <QPainter>

namespace {
constexpr int kTileTextColumns = 3;
} // namespace

CShellListDelegate::CShellListDelegate(CShellListCtrl *list)
    : QStyledItemDelegate(list), m_list(list)
{ }

void CShellListDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    m_list->OnCellPainted(index);
    if (m_tile && index.column() == 0) {
        PaintTile(painter, option, index);
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

void CShellListDelegate::PaintTile(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // Background and selection only; icon and lines are laid out here.
    opt.text.clear();
    opt.icon = QIcon();
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QRect r = option.rect.adjusted(4, 4, -4, -4);
    const QSize iconSize = option.decorationSize;
    const QVariant decoration = index.data(Qt::DecorationRole);
    QPixmap pixmap;
    if (decoration.canConvert<QPixmap>())
        pixmap = decoration.value<QPixmap>();
    else if (decoration.canConvert<QIcon>())
        pixmap = decoration.value<QIcon>().pixmap(iconSize);
    const QRect iconRect(r.left(), r.top() + (r.height() - iconSize.height()) / 2, iconSize.width(),
        iconSize.height());
    if (!pixmap.isNull())
        painter->drawPixmap(iconRect, pixmap);

    QStringList lines{index.data(Qt::DisplayRole).toString()};
    const CShellListModel *model = m_list->Model();
    for (int column = 1; column <= kTileTextColumns; ++column) {
        const int modelColumn = m_list->ColumnModel().ModelColumnOf(column);
        if (modelColumn < 0)
            continue;
        const QModelIndex cell = model->index(index.row(), modelColumn);
        m_list->OnCellPainted(cell);
        lines.append(cell.data(Qt::DisplayRole).toString());
    }
    const QFontMetrics fm(opt.font);
    QRect textRect(iconRect.right() + 6, r.top(), r.right() - iconRect.right() - 6, fm.height());
    textRect.moveTop(r.top() + qMax(0, (r.height() - fm.height() * int(lines.size())) / 2));
    painter->save();
    painter->setFont(opt.font);
    const bool selected = opt.state & QStyle::State_Selected;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QPalette::ColorRole role = selected
            ? QPalette::HighlightedText
            : (i == 0 ? QPalette::Text : QPalette::PlaceholderText);
        painter->setPen(opt.palette.color(role));
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
            fm.elidedText(lines[i], Qt::ElideRight, textRect.width()));
        textRect.translate(0, fm.height());
    }
    painter->restore();
}

void CShellListDelegate::initStyleOption(
    QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const LISTITEMINFO *info = m_list->Model()->At(index.row());
    if (!info)
        return;
    static const CKRColorSettings defaults;
    const CKRColorSettings *colors = CKRColorSettings::Instance();
    const CShellItem &item = info->item;
    // Items of the computer folder are drives: their read-only flag is the
    // volume's, not the item's.
    const bool driveRoot = item.Name() == QLatin1String("/")
        || (m_list->HasFolder()
            && CShellNamespace::KindOf(m_list->Folder()) == CShellNamespace::Kind::Computer);
    const CListItemColors::Result look
        = CListItemColors::Compute(colors ? *colors : defaults, item.Name(), item.Attributes(),
            driveRoot, info->isNew != 0, m_list->ClipboardMarkOf(*info));
    option->palette.setColor(QPalette::Text, look.text);
    if (look.background.isValid())
        option->backgroundBrush = look.background;
    if (look.bold)
        option->font.setBold(true);
}

QSize CShellListDelegate::sizeHint(
    const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (m_itemSize.isValid())
        return m_itemSize;
    return QStyledItemDelegate::sizeHint(option, index);
}
