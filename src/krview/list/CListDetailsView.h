#pragma once

#include <QTableView>

// The details layout: one row per item under the list's column header.
// A table keeps a few bytes per row where a tree view keeps a layout item
// for every row it has laid out; all rows are as high as the first, so no
// row needs a size of its own. Keys and focus behave as in a file list, not
// a spreadsheet: rows are selected and focused whole, there is no cell
// cursor, Left and Right scroll sideways.
class CListDetailsView : public QTableView
{
    Q_OBJECT

public:
    explicit CListDetailsView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    // The widest cell of a column among the rows in view.
    int sizeHintForColumn(int column) const override;
    // Typing finds names, whichever cell of the row is current.
    void keyboardSearch(const QString &search) override;

    // The height of every row: what the delegate asks for the first row,
    // the icon's room included. 0 while there are no rows.
    int MeasureRowHeight() const;
    // The row under the pointer, hovered whole; -1 for none.
    int HoverRow() const { return m_hoverRow; }

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    // The base class repaints only the current cell; the frame is the row's.
    void UpdateRow(int row);
    void UpdateRowHeight();
    void OnRowsInserted(const QModelIndex &parent, int first, int last);
    void SetHoverRow(int row);

    int m_hoverRow = -1;
};
