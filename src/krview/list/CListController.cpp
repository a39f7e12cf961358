/*
 * Turns the key, mouse and menu events of the list's views, and commands given by name, into calls
 * on the host. FilterViewEvent takes the events: keys are offered to the host, while mouse events
 * of the active viewport go through ViewportMouseEvent, which carries state from press through
 * move to release to tell click, drag and menu apart. Which row the pointer is on is decided by
 * Geometry, so that the empty part of a cell does not count as the item. Opening failures are
 * gathered and reported in one message.
 */
#include "CListController.h"

#include "CColDetailsDlg.h"
#include "CListDetailsView.h"
#include "CListKeyTable.h"
#include "CListRefreshOptions.h"
#include "CListRename.h"
#include "CShellListDelegate.h"
#include "CShellListModel.h"
#include "IListControllerHost.h"

#include "platform/CMessageBox.h"
#include "platform/Tr.h"
#include "shellkit/CShellErrorText.h"
#include "shellkit/CShellMenu.h"
#include "shellkit/core/CShellExecute.h"
#include "shellkit/core/CShellFolder.h"
#include "shellkit/core/CShellMenuProvider.h"
#include "shellkit/core/CShellNamespace.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QStyle>
#include <QStyleOptionViewItem>

// The host is used throughout without a null check, so it must be valid for as long as the
// controller is called.
CListController::CListController(
    IListControllerHost *host, IListRenameHost *renameHost, QObject *renameParent)
    : m_host(host), m_rename(new CListRename(renameHost, renameParent))
{ }

// Line breaks and runs of blanks in the reason are collapsed, so that each failure stays on one
// line when OpenSelection joins them.
QString CListController::FailureLine(const CItemIdList &item, const QString &reason)
{
    return CShellNamespace::DisplayName(item, SHGDN_INFOLDER) + QStringLiteral(": ")
        + reason.simplified();
}

QRect CListController::LabelGeometry(int row, bool textOnly) const
{
    return Geometry(row, textOnly ? TextPart : WholeLabel);
}

QRect CListController::IconGeometry(int row) const
{
    return Geometry(row, IconPart);
}

// Works out, in viewport coordinates, where the name, the icon or the whole label of a row lies.
// Tiles ask the delegate; other layouts rebuild the style option for the cell and ask the style,
// so the answer follows what is painted. A row without an index or a visible rectangle gives an
// empty rectangle, which contains no point.
QRect CListController::Geometry(int row, Part part) const
{
    const bool textOnly = part == TextPart;
    CShellListModel *model = m_host->Model();
    QAbstractItemView *view = m_host->ActiveView();
    const QModelIndex index = model->index(row, 0);
    if (!index.isValid())
        return {};
    const QRect cell = view->visualRect(index);
    if (!cell.isValid())
        return {};
    if (m_host->ShowsTiles()) {
        // The tile's check box, icon and lines fill its cell.
        const CShellListDelegate::TileParts tile = m_host->Delegate()->TileGeometry(view, index);
        if (part == IconPart)
            return tile.icon;
        // The inset leaves a rim that counts as empty space between tiles: a cell of 200 by 60
        // takes hits on 192 by 52.
        return textOnly ? tile.name : cell.adjusted(4, 4, -4, -4);
    }
    QStyleOptionViewItem opt;
    opt.initFrom(view);
    opt.widget = view;
    opt.rect = cell;
    opt.index = index;
    opt.font = view->font();
    opt.fontMetrics = view->fontMetrics();
    opt.text = index.data(Qt::DisplayRole).toString();
    // The icon's place counts while the icon itself is still being fetched.
    opt.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    opt.decorationSize = view->iconSize();
    // A check box takes room in the style's layout and shifts the icon and text, so it has to be
    // declared before the rectangles are asked for.
    const QVariant check = index.data(Qt::CheckStateRole);
    if (check.isValid()) {
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        opt.checkState = check.value<Qt::CheckState>();
    }
    // The icon view serves two layouts. Only in IconMode does the icon sit above a centred
    // caption; otherwise it stands to the left of the text.
    const bool top
        = view == m_host->IconView() && m_host->IconView()->viewMode() == QListView::IconMode;
    opt.decorationPosition = top ? QStyleOptionViewItem::Top : QStyleOptionViewItem::Left;
    // As the list view lays its items out for the delegate.
    opt.displayAlignment = top ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
    const bool wrap = top && m_host->IconView()->wordWrap();
    if (wrap)
        opt.features |= QStyleOptionViewItem::WrapText;
    const QStyle *style = view->style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, view);
    // Qt's common style keeps the same margin on either side of item text: the focus frame's plus
    // one pixel.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    QRect used;
    if (top) {
        // The caption is measured in the width left between the margins, so it wraps as when
        // painted. The margins are then added back, and the result is cut to the text area for
        // captions that do not fit.
        used = opt.fontMetrics
                   .boundingRect(text.adjusted(margin, 0, -margin, 0),
                       Qt::AlignCenter | (wrap ? Qt::TextWordWrap : 0), opt.text)
                   .adjusted(-margin, 0, margin, 0)
            & text;
    } else {
        // With a text area of 300, a margin of 3 and a name 80 wide the label is 86 wide; a name
        // 400 wide is cut to 300. The lower bound of 1 keeps the rectangle from vanishing when the
        // text area has no width.
        const int width
            = qMin(text.width(), opt.fontMetrics.horizontalAdvance(opt.text) + 2 * margin);
        used = QRect(text.left(), text.top(), qMax(width, 1), text.height());
    }
    if (textOnly)
        return used & cell;
    const QRect icon = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, view);
    if (part == IconPart)
        return icon & cell;
    // The union is a bounding rectangle, so the gaps between check box, icon and text belong to
    // the label too.
    QRect whole = used | icon;
    if (check.isValid())
        whole |= style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, view);
    return whole & cell;
}

int CListController::HitTestLabel(const QPoint &viewportPos) const
{
    // indexAt answers for the whole cell, and in the details view for any column. Testing against
    // the label of column 0 afterwards makes a click on another column, or to the right of a short
    // name, return -1.
    const QModelIndex index = m_host->ActiveView()->indexAt(viewportPos);
    if (!index.isValid())
        return -1;
    return LabelGeometry(index.row(), false).contains(viewportPos) ? index.row() : -1;
}

bool CListController::WantsKey(const QKeyEvent *event) const
{
    return !CListKeyTable::CommandOf(CListKeyTable::KeyString(event)).isEmpty();
}

// The result says whether the key is used up, not whether the command succeeded. A command can run
// and the key still go on to the view when Consumes says no.
bool CListController::PreTranslateKey(QKeyEvent *event)
{
    const QString key = CListKeyTable::KeyString(event);
    const QString command = CListKeyTable::CommandOf(key);
    if (command.isEmpty())
        return false;
    if (command == QLatin1String("Enter"))
        OpenSelection();
    else
        m_host->ExecuteCommand(command);
    return CListKeyTable::Consumes(key);
}

// Returning true keeps the event from the view. Keys arrive at the view itself and mouse events at
// its viewport, hence the two halves.
bool CListController::FilterViewEvent(QObject *watched, QEvent *event)
{
    if (watched == m_host->DetailsView() || watched == m_host->IconView()) {
        const QEvent::Type type = event->type();
        // Keys the rename box leaves reach the view too; they stay the box's.
        if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || m_rename->IsEditing())
            return false;
        if (m_host->OfferViewKey(event))
            return true;
        // A key the host declined is still held back if the view would act on it by ViewRepeats. A
        // declined ShortcutOverride passes on.
        return type == QEvent::KeyPress
            && CListKeyTable::ViewRepeats(
                CListKeyTable::KeyString(static_cast<QKeyEvent *>(event)));
    }
    const QEvent::Type type = event->type();
    if (type == QEvent::ContextMenu && watched == m_host->ActiveView()->viewport())
        return ViewportContextMenu(watched, static_cast<QContextMenuEvent *>(event));
    // Besides dropping events of the inactive view, this lets through only the four mouse types,
    // which is what makes the cast below valid.
    if (watched != m_host->ActiveView()->viewport()
        || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
            && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove))
        return false;
    return ViewportMouseEvent(watched, static_cast<QMouseEvent *>(event));
}

bool CListController::ViewportMouseEvent(QObject *viewport, QMouseEvent *mouse)
{
    const QPoint pos = mouse->position().toPoint();
    QAbstractItemView *view = m_host->ActiveView();
    switch (mouse->type()) {
    case QEvent::MouseButtonPress:
        // A press with any button ends an edit in progress before the press itself is looked at.
        m_rename->End(true);
        m_pressPos = pos;
        // A press beside a label, or with another button, leaves -1 here. Later moves are then
        // left to the view and start no item drag.
        m_dragRow = mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton
            ? HitTestLabel(pos)
            : -1;
        m_pendingSingle = -1;
        switch (mouse->button()) {
        case Qt::LeftButton:
            // The rename logic hears of the press while the view has not yet changed the selection
            // for it.
            m_rename->NotePress(m_dragRow);
            // The view would reduce a multiple selection to the pressed row at once, and a drag
            // would then carry one item. With rows 2, 4 and 6 selected, pressing 4 moves only the
            // focus; dragging takes all three, while releasing in place leaves just 4 selected.
            if (m_dragRow >= 0 && mouse->modifiers() == Qt::NoModifier
                && view->selectionModel()->isRowSelected(m_dragRow, {})
                && m_host->SelectedRows().size() > 1) {
                // The press is swallowed here, so the view does not take the focus by itself.
                view->setFocus(Qt::MouseFocusReason);
                view->selectionModel()->setCurrentIndex(
                    m_host->Model()->index(m_dragRow, 0), QItemSelectionModel::NoUpdate);
                m_pendingSingle = m_dragRow;
                return true;
            }
            return m_host->OnLeftButtonDown(mouse);
        case Qt::RightButton:
            // The menu opens on release, and only for a press seen here. Suppression left over
            // from an earlier drag is cleared at the same time.
            m_rightPressed = true;
            m_menuSuppressed = false;
            return m_host->OnRightButtonDown(mouse);
        case Qt::MiddleButton:
            return m_host->OnMiddleButtonDown(mouse);
        default:
            return false;
        }
    case QEvent::MouseMove:
        // The distance is across plus down: with a drag distance of 10, a move of 6 and 4 starts
        // the drag. Clearing the row below stops further moves of the same press from starting
        // another.
        if (m_dragRow < 0 || !(mouse->buttons() & (Qt::LeftButton | Qt::RightButton))
            || (pos - m_pressPos).manhattanLength() < QApplication::startDragDistance())
            return false;
        // A drag, not a click: no rename, no menu, no single selection.
        m_dragRow = -1;
        m_pendingSingle = -1;
        m_menuSuppressed = true;
        m_rename->ForgetClick();
        m_host->StartItemDrag();
        return true;
    case QEvent::MouseButtonRelease:
        m_dragRow = -1;
        if (mouse->button() == Qt::LeftButton) {
            // The press was on a selected row and no drag followed, so the selection is now
            // reduced to that row.
            if (m_pendingSingle >= 0) {
                view->selectionModel()->setCurrentIndex(m_host->Model()->index(m_pendingSingle, 0),
                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                m_pendingSingle = -1;
            }
            // Noted after the selection has settled, with the row under the release, or -1 off a
            // label. The event still goes to the view, which has its own release work to do.
            if (mouse->modifiers() == Qt::NoModifier)
                m_rename->NoteClick(HitTestLabel(pos));
            return false;
        }
        if (mouse->button() == Qt::RightButton && m_rightPressed) {
            m_rightPressed = false;
            if (m_menuSuppressed)
                return false;
            const QPoint at = mouse->globalPosition().toPoint();
            m_host->ShowContextMenu(static_cast<QWidget *>(viewport), &at);
            return true;
        }
        return false;
    case QEvent::MouseButtonDblClick:
        // The clicks that make up a double click must not go on to start a rename.
        m_rename->ForgetClick();
        return mouse->button() == Qt::LeftButton && m_host->OnDoubleClick(mouse);
    default:
        return false;
    }
}

bool CListController::LeftButtonDown(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Beside the name a details row is empty space, as in the other layouts.
    if (m_host->ActiveView() == m_host->DetailsView() && HitTestLabel(pos) < 0
        && m_host->DetailsView()->indexAt(pos).isValid()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
        // Returning true keeps the press from the view, so focus and selection are dealt with
        // here. With Ctrl or Shift held, or below the last row, the view handles the press itself.
        m_host->DetailsView()->setFocus(Qt::MouseFocusReason);
        m_host->DetailsView()->selectionModel()->clearSelection();
        return true;
    }
    return false;
}

bool CListController::RightButtonDown(QMouseEvent *event)
{
    SelectForMenu(event->position().toPoint());
    // The view's own press would select any cell of a row.
    return true;
}

// A row that is already selected keeps the whole selection, so the menu serves all of it. With
// rows 1 and 2 selected, a click on 2 keeps both, while a click on 5 leaves only 5. Off a label
// the selection stays as it is.
void CListController::SelectForMenu(const QPoint &pos)
{
    CShellListModel *model = m_host->Model();
    QAbstractItemView *view = m_host->ActiveView();
    view->setFocus(Qt::MouseFocusReason);
    const int row = HitTestLabel(pos);
    if (row >= 0 && !view->selectionModel()->isRowSelected(row, {})) {
        view->selectionModel()->setCurrentIndex(
            model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

bool CListController::ViewportContextMenu(QObject *viewport, QContextMenuEvent *event)
{
    // Qt's own request comes with the press (and the policy drops it): menus
    // open on the release. A request sent to us is a right click the gesture
    // engine let through because the pointer did not move; it gets the
    // selection of the press the gesture had taken, and its menu.
    if (event->spontaneous() || event->reason() != QContextMenuEvent::Mouse)
        return false;
    const QPoint pos = event->pos();
    // With nothing selected, a menu opened at an empty place becomes the background menu instead
    // of one for items elsewhere.
    if (!m_host->ActiveView()->indexAt(pos).isValid())
        m_host->ActiveView()->selectionModel()->clearSelection();
    SelectForMenu(pos);
    const QPoint at = event->globalPos();
    m_host->ShowContextMenu(static_cast<QWidget *>(viewport), &at);
    return true;
}

bool CListController::DoubleClick(QMouseEvent *event)
{
    const int row = HitTestLabel(event->position().toPoint());
    // A double click off any label, including beside a name in the details view, goes to the
    // parent folder.
    if (row < 0) {
        m_host->ExecuteCommand(QStringLiteral("UpOneLevel"));
        return true;
    }
    const QList<int> selected = m_host->SelectedRows();
    // The first selected row is opened; the row that was hit is used only when the selection is
    // empty.
    return m_host->OpenItem(selected.isEmpty() ? row : selected.front(), true, nullptr);
}

// Opens the selected rows, the focused one last and as the only one passed true. Whatever that
// last call does to the list, the other rows have been read from the model by then. A focused row
// outside the selection is not opened.
void CListController::OpenSelection()
{
    CShellListModel *model = m_host->Model();
    const int focused = m_host->ActiveView()->currentIndex().row();
    const QList<int> selected = m_host->SelectedRows();
    // Many files without an application make one message, not a box each.
    QStringList failures;
    for (int row : selected) {
        if (row == focused || m_host->OpenItem(row, false, &failures))
            continue;
        // A folder (or a link to one) goes to the system's folder handler.
        const LISTITEMINFO *info = model->At(row);
        if (!info || !m_host->FolderObject())
            continue;
        CItemIdList target = m_host->FolderObject()->ChildId(info->item);
        // A link is replaced by its target before the folder is opened. One that cannot be
        // resolved is tried as it stands, and a failure then joins the message.
        if (CShellExecute::IsShortcut(target)) {
            if (const std::optional<CItemIdList> resolved = CShellExecute::ResolveLink(target))
                target = *resolved;
        }
        CShellError error;
        if (!CShellExecute::OpenFolder(target, &error))
            failures.append(FailureLine(target, CShellErrorText::Message(error)));
    }
    if (focused >= 0 && selected.contains(focused))
        m_host->OpenItem(focused, true, &failures);
    if (!failures.isEmpty()) {
        CMessageBox::Show(m_host->DialogParent(),
            Tr("次の項目を開けませんでした。\n") + failures.join(QLatin1Char('\n')));
    }
}

// True means the name is known, not that something happened: "Rename" without a current row still
// returns true. Unknown names return false.
bool CListController::ExecuteCommand(const QString &name)
{
    if (ExecuteSelectionCommand(name))
        return true;
    if (name == QLatin1String("Refresh")) {
        m_host->RefreshItems({.reSort = true, .updateTexts = true});
        return true;
    }
    if (name == QLatin1String("Rename")) {
        const int row = m_host->ActiveView()->currentIndex().row();
        if (row >= 0)
            m_host->StartRenameItem(row);
        return true;
    }
    if (name == QLatin1String("Undo")) {
        m_host->UndoLastOperation();
        return true;
    }
    if (name == QLatin1String("Property")) {
        m_host->ShowProperties();
        return true;
    }
    if (name == QLatin1String("ColDetails")) {
        CColDetailsDlg dialog(m_host->DialogParent());
        dialog.SetColumns(&m_host->ColumnModel());
        // The dialog holds a pointer to the host's own column model and writes the flags there on
        // OK, so after a cancel there is nothing to apply.
        if (dialog.exec() == QDialog::Accepted)
            m_host->ApplyColumnVisibility();
        return true;
    }
    if (name == QLatin1String("ColAutoSize")) {
        m_host->FitColumns();
        return true;
    }
    if (name == QLatin1String("ContextMenu")) {
        // The null point marks a request without a mouse position, which places the menu by the
        // chosen item.
        m_host->ShowContextMenu(m_host->ActiveView()->viewport(), nullptr);
        return true;
    }
    if (name == QLatin1String("NewFolder")) {
        if (m_host->HasFolder()) {
            // No menu is shown, but the provider is queried as for the background menu, so it
            // knows the folder before IdNewFolder is invoked on it.
            CShellMenuProvider provider;
            provider.QueryBackgroundMenu(m_host->Folder());
            m_host->CreateNewItem(provider, CShellMenuProvider::IdNewFolder);
        }
        return true;
    }
    if (name == QLatin1String("UpOneLevel")) {
        // The root has no parent: the list stays where it is.
        if (m_host->HasFolder() && m_host->Folder().Count() > 0)
            m_host->EnterFolder(m_host->Folder().Parent());
        return true;
    }
    return false;
}

// Anything but Done counts as failure and brings up a message, with a general text when the
// provider gave none. The list is then not refreshed and no rename starts.
bool CListController::CreateNew(CShellMenuProvider &provider, int id)
{
    QString error;
    CItemIdList created;
    if (CShellMenu::Invoke(provider, id, m_host->DialogParent(), &error, &created)
        != CShellMenuProvider::Done) {
        CMessageBox::Show(m_host->DialogParent(),
            error.isEmpty() ? Tr("ここには新しい項目を作成できません。") : error);
        return false;
    }
    // Read at once, so the new row is there to be renamed.
    m_host->RefreshItems({.noValidation = true, .renameNew = true, .updateTexts = true});
    return true;
}

// False means the name is none of these commands, and ExecuteCommand goes on to its own.
bool CListController::ExecuteSelectionCommand(const QString &name)
{
    CShellListModel *model = m_host->Model();
    QItemSelectionModel *selection = m_host->ActiveView()->selectionModel();
    const int rows = model->RowCount();
    // The range covers column 0 from the first row to the last, 0 to 4 for five rows, and the Rows
    // flag widens it to whole rows. An empty model gets an empty selection, since there is no last
    // row to index.
    const QItemSelection all = rows > 0
        ? QItemSelection(model->index(0, 0), model->index(rows - 1, 0))
        : QItemSelection();
    const auto rowFlags = QItemSelectionModel::Rows;
    if (name == QLatin1String("SelectAll")) {
        selection->select(all, QItemSelectionModel::ClearAndSelect | rowFlags);
    } else if (name == QLatin1String("UnselectAll")) {
        selection->clearSelection();
    } else if (name == QLatin1String("SelectInvert")) {
        selection->select(all, QItemSelectionModel::Toggle | rowFlags);
    } else if (name == QLatin1String("CheckAll")) {
        model->UpdateChecks([](bool) { return true; });
    } else if (name == QLatin1String("UncheckAll")) {
        model->UpdateChecks([](bool) { return false; });
    } else if (name == QLatin1String("CheckInvert")) {
        model->UpdateChecks([](bool checked) { return !checked; });
    } else if (name == QLatin1String("CheckSelect")) {
        // The checked rows are collected first and selected in one call, so the old selection is
        // replaced in a single step. With no row checked, the selection ends up empty.
        QItemSelection checked;
        for (int row = 0; row < rows; ++row) {
            if (model->At(row)->checked)
                checked.select(model->index(row, 0), model->index(row, 0));
        }
        selection->select(checked, QItemSelectionModel::ClearAndSelect | rowFlags);
    } else if (name == QLatin1String("ColCheckAll") || name == QLatin1String("ColUncheckAll")) {
        // The name column is never hidden.
        m_host->ColumnModel().SetAllVisible(name == QLatin1String("ColCheckAll"));
        m_host->ApplyColumnVisibility();
    } else {
        return false;
    }
    return true;
}
