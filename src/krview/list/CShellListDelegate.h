#pragma once

#include "krview/CKRColorSettings.h"

#include <QStyledItemDelegate>

class CShellListCtrl;
class QAbstractItemView;

// Paints the list's cells and is the only place that asks for missing texts
// and images: a cell that is never painted never costs a request. In tile
// layout it draws the name with the texts of folder columns 1 to 3.
class CShellListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CShellListDelegate(CShellListCtrl *list);

    void SetTileMode(bool on) { m_tile = on; }
    bool TileMode() const { return m_tile; }

    // Where a tile puts its parts inside the cell: check box, icon, then
    // the name and up to three lines under it, side by side so none covers
    // another. check is empty when the row has no check box.
    struct TileParts
    {
        QRect check;
        QRect icon;
        QRect name;
        // Lines the cell has room for, the name's included.
        int lines = 1;
    };
    TileParts TileGeometry(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // The same for the item's cell in a view showing tiles.
    TileParts TileGeometry(const QAbstractItemView *view, const QModelIndex &index) const;
    // The width a tile needs beside its text for the check box, an icon of
    // the given edge and the gaps between them.
    static int TileDecorationWidth(const QWidget *widget, int iconEdge);

    // The state and extension colours the cells are drawn with; the view
    // gives every list its own copy, so a later change elsewhere does not
    // reach lists already shown. Until then the built-in colours apply.
    const CKRColorSettings &Colors() const { return m_colors; }
    void SetColors(const CKRColorSettings &colors) { m_colors = colors; }
    // Fixed cell size of the list layouts, for the icon view's cells only;
    // invalid for details.
    void SetItemSize(const QSize &size) { m_itemSize = size; }

    // The row a drag would drop into is drawn selected; -1 for none.
    void SetDropHighlightRow(int row) { m_dropHighlightRow = row; }
    int DropHighlightRow() const { return m_dropHighlightRow; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A click on a tile's own check box toggles it like the other layouts'.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

protected:
    // Text colour, extension background and bold mark from the row's record.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    void PaintTile(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    CShellListCtrl *m_list;
    bool m_tile = false;
    int m_dropHighlightRow = -1;
    QSize m_itemSize;
    CKRColorSettings m_colors;
};
