/*
 * Paints and measures the cells of a shell list and handles clicks on a tile's check box. In tile
 * mode, paint hands column 0 to PaintTile; other cells go to the base class with an adjusted
 * option. Both ways pass through initStyleOption, which adds the row's colours and bold mark, and
 * so does a sizeHint that is not fixed. TileGeometry is the shared source of a tile's layout, so
 * painting and hit testing agree on where the check box is. Rows are looked up in the list's own
 * model by row number, so the indexes passed in must belong to that model.
 */
#include "CShellListDelegate.h"

#include "CListDetailsView.h"
#include "CListItemColors.h"
#include "CShellListCtrl.h"
#include "CShellListModel.h"
#include "krview/CKRColorSettings.h"
#include "shellkit/core/CShellNamespace.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kTileTextColumns = 3;
constexpr int kTileMargin = 4;
constexpr int kCheckGap = 4;
constexpr int kTextGap = 6;
} // namespace

CShellListDelegate::CShellListDelegate(CShellListCtrl *list)
    : QStyledItemDelegate(list), m_list(list)
{ }

void CShellListDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    m_list->OnCellPainted(index);
    QStyleOptionViewItem opt = option;
    // The drop row borrows the selected look. The change is made on the copy before the tile
    // branch, so it reaches tiles and ordinary cells alike.
    if (index.row() == m_dropHighlightRow && index.column() == 0)
        opt.state |= QStyle::State_Selected;
    if (m_tile && index.column() == 0) {
        PaintTile(painter, opt, index);
        return;
    }
    if (const CListDetailsView *details = m_list->DetailsView(); option.widget == details) {
        // The details view frames the whole focused row itself, and a row
        // is hovered whole, not the cell under the pointer alone.
        opt.state &= ~QStyle::State_HasFocus;
        // This clears the flag as well as setting it: the cell under the pointer loses its own
        // hover unless its row is the hovered one.
        opt.state.setFlag(QStyle::State_MouseOver, index.row() == details->HoverRow());
    }
    QStyledItemDelegate::paint(painter, opt, index);
}

// Must add up the same margins and gaps as TileGeometry, or the text gets more or less room than
// planned. With a 16 pixel indicator and a 32 pixel icon it gives 2 * 4 + 16 + 4 + 32 + 6 = 66.
// The check box is counted whether or not a row has one.
int CShellListDelegate::TileDecorationWidth(const QWidget *widget, int iconEdge)
{
    const QStyle *style = widget ? widget->style() : QApplication::style();
    return 2 * kTileMargin + style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget)
        + kCheckGap + iconEdge + kTextGap;
}

// Lays the parts out from left to right, each centred vertically in the cell less its margin. In a
// 200 by 60 cell at 0,0 with a 16 pixel box and a 32 pixel icon, the box starts at x 4, the icon
// at 24 and the name at 62, which leaves the name 134 pixels.
CShellListDelegate::TileParts CShellListDelegate::TileGeometry(
    const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const QRect r = option.rect.adjusted(kTileMargin, kTileMargin, -kTileMargin, -kTileMargin);
    TileParts parts;
    int left = r.left();
    if (index.data(Qt::CheckStateRole).isValid()) {
        const QSize box(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, widget),
            style->pixelMetric(QStyle::PM_IndicatorHeight, &option, widget));
        parts.check = QRect(QPoint(left, r.top() + (r.height() - box.height()) / 2), box);
        // QRect::right() is the last pixel inside the rectangle, hence the + 1 here and below.
        // Without a check box, left stays at the margin and the icon moves into its place.
        left = parts.check.right() + 1 + kCheckGap;
    }
    const QSize iconSize = option.decorationSize;
    parts.icon = QRect(QPoint(left, r.top() + (r.height() - iconSize.height()) / 2), iconSize);
    // Counts columns that exist, not texts that are filled in, so the name does not jump when a
    // missing text arrives later.
    for (int column = 1; column <= kTileTextColumns; ++column)
        parts.lines += m_list->ColumnModel().ModelColumnOf(column) >= 0 ? 1 : 0;
    const int line = QFontMetrics(option.font).height();
    const int textLeft = parts.icon.right() + 1 + kTextGap;
    // The name and the lines under it are centred as one block. If the block is higher than the
    // cell, it starts at the top edge so that the name stays visible; a cell too narrow for text
    // gets width 0, not a negative one.
    parts.name = QRect(textLeft, r.top() + qMax(0, (r.height() - line * parts.lines) / 2),
        qMax(0, r.right() + 1 - textLeft), line);
    return parts;
}

CShellListDelegate::TileParts CShellListDelegate::TileGeometry(
    const QAbstractItemView *view, const QModelIndex &index) const
{
    QStyleOptionViewItem opt;
    opt.initFrom(view);
    opt.widget = view;
    opt.rect = view->visualRect(index);
    opt.font = view->font();
    opt.decorationSize = view->iconSize();
    return TileGeometry(opt, index);
}

void CShellListDelegate::PaintTile(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    // Has to run before TileGeometry: a bold mark changes the font, and the line height is taken
    // from it.
    initStyleOption(&opt, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const TileParts parts = TileGeometry(opt, index);
    // A selected tile is highlighted whole: the style would mark only its
    // text and icon, which the tile lays out itself.
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled)
        ? QPalette::Disabled
        : (opt.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive);
    const bool selected = opt.state & QStyle::State_Selected;
    // The selection hides an extension background; the two are not blended.
    if (selected)
        painter->fillRect(opt.rect, opt.palette.brush(group, QPalette::Highlight));
    else if (opt.backgroundBrush.style() != Qt::NoBrush)
        painter->fillRect(opt.rect, opt.backgroundBrush);
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies just the base part, such as rectangle, state and palette, since the two option
        // types are siblings. The background colour is the focus option's own and is set below.
        focus.QStyleOption::operator=(opt);
        // Some styles leave the frame out unless the keyboard focus flag is set.
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor
            = opt.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }

    if (parts.check.isValid()) {
        QStyleOptionViewItem box = opt;
        box.rect = parts.check;
        box.state &= ~QStyle::State_HasFocus;
        // A partially checked row is drawn as off, which matches editorEvent: a click turns
        // whatever is not Checked into Checked.
        box.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
    }

    const QVariant decoration = index.data(Qt::DecorationRole);
    QPixmap pixmap;
    if (decoration.canConvert<QPixmap>())
        pixmap = decoration.value<QPixmap>();
    else if (decoration.canConvert<QIcon>())
        pixmap = decoration.value<QIcon>().pixmap(parts.icon.size());
    if (!pixmap.isNull()) {
        // Thumbnails keep their proportions inside the icon's square.
        const QSize fitted = pixmap.size().scaled(parts.icon.size(), Qt::KeepAspectRatio);
        // A picture that fits is drawn at its own size, never enlarged. In a 48 by 48 icon
        // rectangle, 32 by 32 stays as it is and 256 by 128 becomes 48 by 24, both centred.
        QRect target(QPoint(),
            pixmap.width() <= parts.icon.width() && pixmap.height() <= parts.icon.height()
                ? pixmap.size()
                : fitted);
        target.moveCenter(parts.icon.center());
        painter->drawPixmap(target, pixmap);
    }

    QStringList lines{index.data(Qt::DisplayRole).toString()};
    const CShellListModel *model = m_list->Model();
    for (int column = 1; column <= kTileTextColumns; ++column) {
        const int modelColumn = m_list->ColumnModel().ModelColumnOf(column);
        if (modelColumn < 0)
            continue;
        const QModelIndex cell = model->index(index.row(), modelColumn);
        // The view paints a tile through its column 0 index, so the cells behind the other lines
        // have to be reported here, or nothing would ask for their texts.
        m_list->OnCellPainted(cell);
        // An empty text leaves no gap between the lines that have one.
        const QString text = cell.data(Qt::DisplayRole).toString();
        // Skipped texts move later lines up, but the block still starts where TileGeometry put it
        // for the full count. With three columns and one empty text, three lines are drawn from
        // the top of a four-line block.
        if (!text.isEmpty())
            lines.append(text);
    }
    const QFontMetrics fm(opt.font);
    QRect textRect = parts.name;
    painter->save();
    painter->setFont(opt.font);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The item's state colour is in the Text role, so it shows on the name alone; the lines
        // below use the dimmer placeholder colour. A selected tile uses one colour throughout.
        const QPalette::ColorRole role = selected
            ? QPalette::HighlightedText
            : (i == 0 ? QPalette::Text : QPalette::PlaceholderText);
        painter->setPen(opt.palette.color(group, role));
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
            fm.elidedText(lines[i], Qt::ElideRight, textRect.width()));
        textRect.translate(0, fm.height());
    }
    painter->restore();
}

// The base class looks for the check box where the style would put it, which is not where a tile
// draws it, so tiles do their own hit test. Returning false leaves the click to the view, for
// example to select the item.
bool CShellListDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const bool mouse = event->type() == QEvent::MouseButtonPress
        || event->type() == QEvent::MouseButtonRelease
        || event->type() == QEvent::MouseButtonDblClick;
    if (!m_tile || !mouse || index.column() != 0
        || !(model->flags(index) & Qt::ItemIsUserCheckable))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto *press = static_cast<QMouseEvent *>(event);
    // The box's place depends on the cell rectangle and the style's indicator size, not on font or
    // icon, so the option can be used here without initStyleOption.
    const QRect check = TileGeometry(option, index).check;
    if (press->button() != Qt::LeftButton || !check.contains(press->position().toPoint()))
        return false;
    // Press and double click on the box are its own, like the base class's.
    if (event->type() != QEvent::MouseButtonRelease)
        return true;
    // Toggling on release makes one click one change. A double click brings two releases and so
    // ends in the state it began with.
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

// The base class's paint calls this override too, so the ordinary layouts get the same colours as
// tiles. A row without a record keeps the base class's look.
void CShellListDelegate::initStyleOption(
    QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const LISTITEMINFO *info = m_list->Model()->At(index.row());
    if (!info)
        return;
    const CShellItem &item = info->item;
    // Items of the computer folder are drives: their read-only flag is the
    // volume's, not the item's.
    const bool driveRoot = item.Name() == QLatin1String("/")
        || (m_list->HasFolder()
            && CShellNamespace::KindOf(m_list->Folder()) == CShellNamespace::Kind::Computer);
    const CListItemColors::Result look = CListItemColors::Compute(m_colors, item.Name(),
        item.Attributes(), driveRoot, info->isNew, m_list->ClipboardMarkOf(*info));
    option->palette.setColor(QPalette::Text, look.text);
    // An invalid colour means no extension background; the brush the base class may have set then
    // stays.
    if (look.background.isValid())
        option->backgroundBrush = look.background;
    if (look.bold)
        option->font.setBold(true);
}

QSize CShellListDelegate::sizeHint(
    const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The cell size of the list layouts is the icon view's; the details
    // view measures its rows and columns even while another layout shows.
    if (m_itemSize.isValid() && option.widget != m_list->DetailsView())
        return m_itemSize;
    QStyleOptionViewItem opt = option;
    // Goes through the override, so a bold row is measured with its bold font.
    initStyleOption(&opt, index);
    // Rows are as high as their first one: the icon's room counts while
    // the icon is still being fetched, or rows stay too low for it.
    if (index.column() == 0)
        opt.features |= QStyleOptionViewItem::HasDecoration;
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    return style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
}
