#pragma once

#include <QStyledItemDelegate>

class CShellListCtrl;

// Paints the list's cells and is the only place that asks for missing texts
// and images: a cell that is never painted never costs a request. In tile
// layout it draws the name with the texts of folder columns 1 to 3.
class CShellListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CShellListDelegate(CShellListCtrl *list);

    void SetTileMode(bool on) { m_tile = on; }
    // Fixed cell size of the list layouts; invalid for details.
    void SetItemSize(const QSize &size) { m_itemSize = size; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    // Text colour, extension background and bold mark from the row's record.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    void PaintTile(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    CShellListCtrl *m_list;
    bool m_tile = false;
    QSize m_itemSize;
};
