/*
 * Makes a table view behave as a list of whole rows: hover, focus frame and repainting cover a
 * row, not a cell. All rows share one height, which UpdateRowHeight takes from the first row and
 * sets again when the model fills or resets or when the icon size, font or style changes. The
 * hovered row is kept in m_hoverRow and changed only through SetHoverRow, which repaints the row
 * left and the row entered.
 */
#include "CListDetailsView.h"

#include "CListHeaderView.h"

#include <QEvent>
#include <QHeaderView>
#include <QHoverEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>

CListDetailsView::CListDetailsView(QWidget *parent) : QTableView(parent)
{
    setHorizontalHeader(new CListHeaderView(this));
    QHeaderView *rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // The header's own minimum is a line of its font plus margins, taller
    // than a row with a small icon.
    rows->setMinimumSectionSize(1);
    setShowGrid(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(this, &QAbstractItemView::iconSizeChanged, this, &CListDetailsView::UpdateRowHeight);
}

void CListDetailsView::setModel(QAbstractItemModel *newModel)
{
    // The lambdas below cannot be disconnected by name, so every connection from the old model to
    // this view goes; otherwise that model could still clear the hover.
    if (QAbstractItemModel *old = model())
        disconnect(old, nullptr, this, nullptr);
    // Connected before the view passes the model to its row header, so
    // these run first: the default row height then changes while the header
    // has no sections yet, instead of being set on each of many rows.
    if (newModel) {
        connect(
            newModel, &QAbstractItemModel::rowsInserted, this, &CListDetailsView::OnRowsInserted);
        connect(
            newModel, &QAbstractItemModel::modelReset, this, &CListDetailsView::UpdateRowHeight);
        // Rows move under a resting pointer: the hover waits for it to move.
        connect(newModel, &QAbstractItemModel::modelReset, this, [this] { SetHoverRow(-1); });
        connect(newModel, &QAbstractItemModel::layoutChanged, this, [this] { SetHoverRow(-1); });
        connect(newModel, &QAbstractItemModel::rowsRemoved, this, [this] { SetHoverRow(-1); });
    }
    QTableView::setModel(newModel);
    // Setting a model emits no modelReset, so rows it already holds are measured here.
    UpdateRowHeight();
}

void CListDetailsView::OnRowsInserted(const QModelIndex &parent, int first, int last)
{
    // True only when the new rows are all there are. Inserting 50 rows into an empty model gives
    // first 0 and last 49; ten more at the end start at 50 and keep the height.
    if (!parent.isValid() && first == 0 && last == model()->rowCount() - 1)
        UpdateRowHeight();
}

// Row 0 stands for all rows, and the tallest of its visible columns decides. 0 means there was
// nothing to measure.
int CListDetailsView::MeasureRowHeight() const
{
    const QAbstractItemModel *m = model();
    if (!m || m->rowCount(rootIndex()) == 0)
        return 0;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int height = 0;
    const QHeaderView *columns = horizontalHeader();
    for (int column = 0; column < m->columnCount(rootIndex()); ++column) {
        if (columns->isSectionHidden(column))
            continue;
        const QModelIndex index = m->index(0, column, rootIndex());
        height = qMax(height, itemDelegateForIndex(index)->sizeHint(option, index).height());
    }
    return height;
}

void CListDetailsView::UpdateRowHeight()
{
    const int height = MeasureRowHeight();
    // An empty model keeps the former height, and an unchanged one is not set again, which would
    // lay out the rows for nothing.
    if (height > 0 && height != verticalHeader()->defaultSectionSize())
        verticalHeader()->setDefaultSectionSize(height);
}

void CListDetailsView::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        UpdateRowHeight();
}

int CListDetailsView::sizeHintForColumn(int column) const
{
    // Only the rows in view: measuring every row of a big folder would
    // stall, and the texts of rows never painted have not come anyway.
    const QAbstractItemModel *m = model();
    // -1 tells the caller that the contents suggest no width.
    if (!m || column < 0)
        return -1;
    const int rows = m->rowCount(rootIndex());
    if (rows == 0)
        return -1;
    const int first = qMax(0, rowAt(0));
    // rowAt gives -1 below the last row. Ten rows of 20 pixels in a viewport 500 high end at 200,
    // so the last row, 9, is used.
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = rows - 1;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Any row turns bold when it is cut or copied; a column fitted to the
    // plain text would then clip it.
    option.font.setBold(true);
    option.fontMetrics = QFontMetrics(option.font);
    int hint = -1;
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = m->index(row, column, rootIndex());
        hint = qMax(hint, itemDelegateForIndex(index)->sizeHint(option, index).width());
    }
    return hint;
}

void CListDetailsView::keyboardSearch(const QString &search)
{
    const QModelIndex current = currentIndex();
    // The base searches the current column, so the current cell moves to the name first. NoUpdate
    // leaves the selection alone.
    if (current.isValid() && current.column() != 0) {
        selectionModel()->setCurrentIndex(
            current.sibling(current.row(), 0), QItemSelectionModel::NoUpdate);
    }
    QTableView::keyboardSearch(search);
}

QModelIndex CListDetailsView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    switch (action) {
    case MoveHome:
    // Home and End go to the first and last row, where the base would move along the columns.
    case MoveEnd: {
        const int rows = model() ? model()->rowCount(rootIndex()) : 0;
        if (rows == 0)
            return {};
        return model()->index(action == MoveHome ? 0 : rows - 1,
            current.isValid() ? current.column() : 0, rootIndex());
    }
    case MoveLeft:
    case MoveRight: {
        // Left and Right scroll sideways instead of changing cells, so the current index is
        // returned unchanged. In a right-to-left layout the steps swap.
        const bool left = (action == MoveLeft) != isRightToLeft();
        horizontalScrollBar()->triggerAction(
            left ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
        return current;
    }
    default:
        return QTableView::moveCursor(action, modifiers);
    }
}

void CListDetailsView::UpdateRow(int row)
{
    // The row of an invalid index is -1, so callers need not check. The full viewport width is
    // repainted because hover and frame are not bound to one cell.
    if (row >= 0)
        viewport()->update(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
}

void CListDetailsView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // The frame spans the row, so both rows are repainted whole; repainting just the two cells
    // would leave parts of the old frame behind.
    UpdateRow(previous.row());
    UpdateRow(current.row());
}

void CListDetailsView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    UpdateRow(currentIndex().row());
}

void CListDetailsView::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    UpdateRow(currentIndex().row());
}

void CListDetailsView::SetHoverRow(int row)
{
    // Moves within one row end here, without a repaint for each mouse step.
    if (row == m_hoverRow)
        return;
    UpdateRow(m_hoverRow);
    m_hoverRow = row;
    UpdateRow(row);
}

bool CListDetailsView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // Below the last row the index is invalid and its row is -1, which clears the hover.
        SetHoverRow(indexAt(static_cast<QHoverEvent *>(event)->position().toPoint()).row());
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        SetHoverRow(-1);
        break;
    default:
        break;
    }
    return QTableView::viewportEvent(event);
}

void CListDetailsView::paintEvent(QPaintEvent *event)
{
    // The cells come first, or they would paint over the frame.
    QTableView::paintEvent(event);
    // The focus frame goes round the whole current row; the delegate draws
    // none round a single cell of this view.
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !(hasFocus() || viewport()->hasFocus()))
        return;
    QStyleOptionViewItem item;
    initViewItemOption(&item);
    QStyleOptionFocusRect focus;
    // Only the fields common to all style options are copied, such as state and palette.
    focus.QStyleOption::operator=(item);
    // Some styles draw the frame only when the focus came from the keyboard, so that state is set
    // as well.
    focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
    const QPalette::ColorGroup group
        = (item.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    const bool selected = selectionModel() && selectionModel()->isRowSelected(current.row(), {});
    focus.backgroundColor
        = item.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
    // The frame follows the columns, not the viewport. Scrolled by 120 with 800 pixels of columns,
    // it runs from -120 to 680, so its left edge is out of view.
    focus.rect = QRect(-horizontalOffset(), rowViewportPosition(current.row()),
        horizontalHeader()->length(), rowHeight(current.row()));
    QPainter painter(viewport());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}
