/*
 * Shows one shell folder in a table view (details) or a list view (the other layouts), both over
 * one model and one selection. NavigateTo binds a folder, builds the columns and then enumerates;
 * painting a cell requests its text and picture, and the answers are stored by row id. Folder
 * state lives in CShellListFolder, and keys, mouse and renaming in CListController, with this
 * widget joining them. Header position, model column and shell column number are three different
 * numberings that are converted here. Workers have to be closed before the widget goes, which the
 * destructor sees to.
 */
#include "CShellListCtrl.h"

#include "CListContextMenu.h"
#include "CListController.h"
#include "CListDetailsView.h"
#include "CListHeaderView.h"
#include "CListInfoTip.h"
#include "CListItemColors.h"
#include "CListMenuTable.h"
#include "CListRename.h"
#include "CListStatusText.h"
#include "CListTransferCommands.h"
#include "CListUndo.h"
#include "CListWaitCursor.h"
#include "CShellListDelegate.h"
#include "CShellListDropTarget.h"
#include "CShellListFolder.h"
#include "CShellListModel.h"
#include "CShellListWorkers.h"
#include "shellkit/CMenuCommand.h"

#include "platform/CMessageBox.h"
#include "platform/CRegisteredMessage.h"
#include "platform/Tr.h"
#include "shellkit/CDropSource.h"
#include "shellkit/CPropertiesDialog.h"
#include "shellkit/CShellDialogs.h"
#include "shellkit/CShellErrorText.h"
#include "shellkit/CZEdit.h"
#include "shellkit/IShellBrowser.h"
#include "shellkit/core/CDataObject.h"
#include "shellkit/core/CShellChangeEvent.h"
#include "shellkit/core/CShellClipboardMarks.h"
#include "shellkit/core/CShellExecute.h"
#include "shellkit/core/CShellFolder.h"
#include "shellkit/core/CShellName.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/CShellSettings.h"
#include "shellkit/core/CSystemImageList.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleHints>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

// Silent by default, because the threshold is warning and the messages are sent at info level.
Q_LOGGING_CATEGORY(lcListSelect, "kr.list.select", QtWarningMsg)
namespace {

constexpr int kNameColumnWidth = 300;
constexpr int kSizeColumnWidth = 80;
constexpr int kColumnWidth = 150;
// Name column width, and so cell width, of the list and small icon layouts after a navigation;
// also the cell width while no header column exists.
constexpr int kListColumnWidth = 230;
// The highest shell column number SetupColumns tries; numbers the folder does not map are skipped.
constexpr int kLastColumn = 499;
constexpr int kTileLines = 4;
// Room for a tile's lines beside its check box and icon.
constexpr int kTileTextWidth = 194;
constexpr int kTypeInteger = 2;
// A file operation notice with this value in WParam refreshes the list without validating the rows
// again.
constexpr int kNoValidationCode = 3;

// Registers the type on the first call and returns the same one from then on. The constructor
// calls it early, so event() compares against a type that is already registered.
QEvent::Type FileOperationNotify()
{
    static const QEvent::Type type
        = CRegisteredMessage::Register(QStringLiteral("UWM_ON_SHELL_FILE_OPERATION_NOTIFY"));
    return type;
}

QEvent::Type ListChangeNotify()
{
    static const QEvent::Type type
        = CRegisteredMessage::Register(QStringLiteral("UWM_ON_SHELL_LIST_CHANGE_NOTIFY"));
    return type;
}

// The three system image list modes have sizes of their own; in thumbnail mode the chosen
// thumbnail size counts.
int IconPixels(int mode, int thumbnailSize)
{
    switch (mode) {
    case CShellListCtrl::IconSmall:
        return CSystemImageList::PixelSize(CSystemImageList::Small);
    case CShellListCtrl::IconLarge:
        return CSystemImageList::PixelSize(CSystemImageList::Large);
    case CShellListCtrl::IconExtraLarge:
        return CSystemImageList::PixelSize(CSystemImageList::ExtraLarge);
    default:
        return thumbnailSize;
    }
}

} // namespace

QEvent::Type CShellListCtrl::ChangeNotifyEvent()
{
    return CShellListFolder::ChangeNotifyEvent();
}

CShellListCtrl::CShellListCtrl(QWidget *parent)
    : QWidget(parent)
    , m_folderModel(std::make_unique<CShellListFolder>(static_cast<IListFolderView *>(this)))
    , m_model(m_folderModel->Model())
    , m_delegate(new CShellListDelegate(this))
    , m_stack(new QStackedWidget(this))
    , m_details(new CListDetailsView(m_stack))
    , m_listView(new QListView(m_stack))
    , m_allViewsHeader(new CListHeaderView(this))
{
    // The shell core's questions and messages reach the user as dialogs.
    CShellDialogs::Install();
    (void)FileOperationNotify();
    (void)ListChangeNotify();

    // The lambda reads the icon mode and the cut mark when it is called, so nothing about the
    // picture is fixed at construction. A cut thumbnail is dimmed here, while a cut icon passes
    // the ghosted flag on to IconPixmap.
    m_model->SetImageProvider([this](const LISTITEMINFO &info) -> QVariant {
        // Cut items look like hidden ones: faded.
        const bool cut = ClipboardMarkOf(info) & CListItemColors::MarkCut;
        if (m_iconMode == IconThumbnail) {
            const QVariant image = ThumbnailImage(info);
            // What is not a pixmap cannot be dimmed and is returned unchanged.
            if (!cut || !image.canConvert<QPixmap>())
                return image;
            return CListItemColors::Dimmed(image.value<QPixmap>());
        }
        const auto size = CSystemImageList::Size(m_iconMode);
        return CShellListWorkers::IconPixmap(
            info.image, size, info.overlay | (cut ? CShellListWorkers::OverlayGhosted : 0));
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_allViewsHeader);
    layout->addWidget(m_stack, 1);
    m_allViewsHeader->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Its own size hint grows with the icon size of the views; one text line is enough.
    m_allViewsHeader->setFixedHeight(m_allViewsHeader->fontMetrics().height()
        + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 4);

    m_details->setItemDelegate(m_delegate);
    m_details->setModel(m_model);

    m_listView->setModel(m_model);
    // Both views share one selection model, so a change of layout keeps the selected rows and the
    // current one. It exists only after setModel on the details view, and the list view must
    // already have the same model. A later setModel on either view would give that view a new
    // selection model and separate the two.
    m_listView->setSelectionModel(m_details->selectionModel());
    m_listView->setItemDelegate(m_delegate);
    m_listView->setUniformItemSizes(true);
    m_listView->setMovement(QListView::Static);
    m_listView->setResizeMode(QListView::Adjust);
    // Items are laid out 2000 at a time with event processing in between, so a large folder does
    // not block the window.
    m_listView->setLayoutMode(QListView::Batched);
    m_listView->setBatchSize(2000);
    m_listView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listView->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_allViewsHeader->setModel(m_model);
    // Both headers get the same setup because the layout decides which one is shown; clicks on
    // either end in OnHeaderClicked.
    for (QHeaderView *h : {m_details->horizontalHeader(), m_allViewsHeader}) {
        h->setSectionsMovable(true);
        h->setSectionsClickable(true);
        h->setSortIndicatorShown(true);
        h->setStretchLastSection(false);
        h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        connect(h, &QHeaderView::sectionClicked, this, &CShellListCtrl::OnHeaderClicked);
    }

    m_stack->addWidget(m_details);
    m_stack->addWidget(m_listView);
    setFocusProxy(ActiveView());
    m_controller = std::make_unique<CListController>(
        static_cast<IListControllerHost *>(this), static_cast<IListRenameHost *>(this), this);
    m_contextMenu = std::make_unique<CListContextMenu>(*this);
    m_dropTarget = new CShellListDropTarget(this);
    m_undo = new CListUndo(this);
    // Keys reach the views, presses, drags and drops their viewports.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_details),
             static_cast<QAbstractItemView *>(m_listView)}) {
        // Installed only after the controller and the drop target exist, since eventFilter hands
        // events to both.
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        view->viewport()->setAcceptDrops(true);
        // Menus open on the right button's release, so that right drags
        // (and gestures) can start; drags are the list's own.
        view->setContextMenuPolicy(Qt::PreventContextMenu);
        view->setDragEnabled(false);
    }
    for (QHeaderView *h : {m_details->horizontalHeader(), m_allViewsHeader}) {
        h->setContextMenuPolicy(Qt::PreventContextMenu);
        h->viewport()->installEventFilter(this);
    }
    // The starting state goes through the same functions as later switches, so grid, visible
    // header and focus proxy agree from the beginning.
    SetIconMode(IconSmall);
    SetLayout(LayoutDetails);

    m_clipboardMarks = new CShellClipboardMarks(this);
    connect(m_clipboardMarks, &CShellClipboardMarks::Changed, this, [this] {
        m_details->viewport()->update();
        m_listView->viewport()->update();
    });
    m_statusText = new CListStatusText(this);
    connect(m_details->selectionModel(), &QItemSelectionModel::selectionChanged, m_statusText,
        &CListStatusText::Restart);
    // A new folder or rows coming and going change the counts without any
    // selection signal; the texts must not keep showing the old ones.
    connect(m_model, &QAbstractItemModel::modelReset, m_statusText, &CListStatusText::Restart);
    connect(m_model, &QAbstractItemModel::rowsInserted, m_statusText, &CListStatusText::Restart);
    connect(m_model, &QAbstractItemModel::rowsRemoved, m_statusText, &CListStatusText::Restart);
    m_infoTip = new CListInfoTip(this);
    m_infoTip->Attach(m_details);
    m_infoTip->Attach(m_listView);
    // Hidden items come or go at once when the user switches them. A refresh
    // only drops items that are gone, so hidden ones are taken out here.
    connect(
        CShellSettings::Instance(), &CShellSettings::ShowAllObjectsChanged, this, [this](bool on) {
            if (on) {
                // Asked for by the user: shown rows take their sorted places.
                RefreshItems({.reSort = true});
                return;
            }
            QList<int> hidden;
            // Ids are collected first and removed in one call, because removing rows inside the
            // loop would shift the row numbers still to be visited.
            for (int row = 0; row < m_model->RowCount(); ++row) {
                if (m_model->At(row)->item.IsHidden())
                    hidden.append(m_model->At(row)->id);
            }
            DeleteItemsById(hidden);
        });
}

CShellListCtrl::~CShellListCtrl()
{
    // An open rename box is closed without renaming while the folder and the controller still
    // exist.
    m_controller->Rename()->End(false);
    // No worker may outlive the list, nor post to it while it goes.
    m_folderModel->Close();
    BindFolder(nullptr);
    SetShellBrowser(nullptr);
}

// Holds one reference to the browser. The new one is referenced before the old one is released, so
// setting the same browser again cannot drop its last reference in between. Null only releases.
void CShellListCtrl::SetShellBrowser(IShellBrowser *browser)
{
    if (browser)
        browser->AddRef();
    if (m_shellBrowser)
        m_shellBrowser->Release();
    m_shellBrowser = browser;
}

QList<int> CShellListCtrl::SelectedRows() const
{
    // The icon layouts select single cells, details whole rows: count rows.
    QList<int> rows;
    // Ranges can overlap or cover single cells, hence the sorting and the removal of repeats
    // below: ranges 4 to 5 and 2 to 4 collect 4, 5, 2, 3, 4 and come out as 2, 3, 4, 5.
    for (const QItemSelectionRange &range : m_details->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// The mark is looked up by the item's full parsing name; without marks or a folder the answer is
// 0. The empty test comes before the name is built, so painting does no such work while nothing is
// marked.
int CShellListCtrl::ClipboardMarkOf(const LISTITEMINFO &info) const
{
    if (!m_clipboardMarks || m_clipboardMarks->IsEmpty() || !FolderObject())
        return 0;
    return m_clipboardMarks->MarkOf(
        CShellNamespace::ParsingName(FolderObject()->ChildId(info.item)));
}

// ---- the shown folder ---------------------------------------------------------

bool CShellListCtrl::HasFolder() const
{
    return m_folderModel->HasFolder();
}

const CItemIdList &CShellListCtrl::Folder() const
{
    return m_folderModel->Folder();
}

CShellFolder *CShellListCtrl::FolderObject() const
{
    return m_folderModel->FolderObject();
}

const CShellFolder *CShellListCtrl::BoundFolder() const
{
    return m_folderModel->FolderObject();
}

const CColDispInfo &CShellListCtrl::ColumnModel() const
{
    return m_folderModel->Columns();
}

CColDispInfo &CShellListCtrl::ColumnModel()
{
    return m_folderModel->Columns();
}

void CShellListCtrl::SetFilterPatterns(const QStringList &patterns)
{
    m_folderModel->SetFilterPatterns(patterns);
}

const QStringList &CShellListCtrl::FilterPatterns() const
{
    return m_folderModel->FilterPatterns();
}

int CShellListCtrl::SortColumn() const
{
    return m_folderModel->SortColumn();
}

bool CShellListCtrl::IsAscending() const
{
    return m_folderModel->IsAscending();
}

bool CShellListCtrl::IsEnumerating() const
{
    return m_folderModel->IsEnumerating();
}

QString CShellListCtrl::LastError() const
{
    return m_folderModel->LastError();
}

CShellListWorkers *CShellListCtrl::Workers() const
{
    return m_folderModel->Workers();
}

const std::shared_ptr<CJobChannel> &CShellListCtrl::JobChannel() const
{
    return m_folderModel->JobChannel();
}

// ---- navigation -------------------------------------------------------------

bool CShellListCtrl::NavigateTo(const CItemIdList &folder)
{
    // False means that binding or enumerating failed. True can also mean that rows are still being
    // read, which IsEnumerating tells. The cursor object restores the cursor on every way out.
    CListWaitCursor wait;
    // Names still waiting to be selected belong to the folder being left, so names for the new one
    // must be given to SelectNames after this call.
    m_pendingSelection.clear();
    // Painting is off while columns and rows change. Each return below has to switch it on again,
    // or the views would stay frozen.
    SetRedraw(false);
    if (!BindFolder(&folder)) {
        SetRedraw(true);
        return false;
    }
    // Needs the bound folder, which it asks for its columns, and runs before the rows are read
    // because it resets the column table and the sort order.
    SetupColumns();
    if (!m_folderModel->Enumerate()) {
        // Nothing may act on a folder the list does not show.
        const QString error = LastError();
        BindFolder(nullptr);
        m_folderModel->SetLastError(error);
        SetRedraw(true);
        return false;
    }
    WakeTextWorker();
    // SetupColumns made the name column 300 wide, but in these layouts that width is the cell
    // width. It becomes 230 in both headers, and the grid is computed again to follow it.
    if ((m_layout == LayoutList || m_layout == LayoutSmallIcon) && !m_headerColumns.isEmpty()) {
        for (QHeaderView *h : {m_details->horizontalHeader(), m_allViewsHeader})
            h->resizeSection(m_headerColumns.front(), kListColumnWidth);
        UpdateViewGeometry();
    }
    SetRedraw(true);
    // While the enumeration is still running, the folder is not registered from here.
    if (!IsEnumerating())
        m_folderModel->RegisterChangeNotify();
    return true;
}

// Releases the shown folder and binds the given one; null only unbinds and returns false. The
// header columns are cleared first, because SetIconMode recomputes the grid and would otherwise
// read the old name column. SetIconMode is called with the unchanged mode for its side effects: it
// scrolls to the top, resets the images and, in thumbnail mode, rebuilds the thumbnail list.
bool CShellListCtrl::BindFolder(const CItemIdList *folder)
{
    m_headerColumns.clear();
    m_folderModel->Release();
    SetIconMode(m_iconMode);
    if (!folder)
        return false;
    return m_folderModel->Bind(*folder);
}

// Tells whether calls into a folder can block and so belong on a worker. That holds for Gio
// folders, and for local ones under the computer segment whose drive has a slow file system. With
// fewer than two segments there is no drive to look up and the answer is no. RenamesOnWorker
// relies on the same test.
bool CShellListCtrl::EnumeratesOnWorker(const CItemIdList &folder) const
{
    switch (CShellNamespace::KindOf(folder)) {
    case CShellNamespace::Kind::Gio:
        return true;
    case CShellNamespace::Kind::Local:
    case CShellNamespace::Kind::Drive: {
        const QStringList &s = folder.Segments();
        if (s.size() < 2 || s[0] != CShellNamespace::ComputerSegment)
            return false;
        const auto drive = CShellNamespace::DriveOf(s[1]);
        return drive && CShellNamespace::IsSlowFileSystem(drive->fsType);
    }
    default:
        return false;
    }
}

// Rebuilds the column table and both headers from the bound folder, which must exist. Column 0
// comes first, columns 1 to 3 are visible whatever their default state, and from 4 on hidden ones
// are left out and the others start visible only when on by default. An entry's index in the table
// is the model column and may differ from the shell number: with 0 to 3 present and 4 hidden,
// shell column 5 gets index 4.
void CShellListCtrl::SetupColumns()
{
    ColumnModel().Clear();
    m_headerColumns.clear();
    m_sizeColumn = -1;
    m_sortPosition = 0;
    m_folderModel->SetSortOrder(0, true);
    const CShellFolder *f = FolderObject();

    auto add = [this, f](int column, bool visible, quint32 state, const SHCOLUMNID &key) {
        COLDISPINFO info;
        info.column = column;
        info.propertyId = key.pid;
        info.formatId = key.fmtid;
        info.visible = visible ? 1 : 0;
        // -1 means not decided yet; further down it becomes 80 for the size column and 150 for the
        // others.
        info.width = column == 0 ? kNameColumnWidth : -1;
        info.state = state;
        info.title = f->GetDetailsOf(nullptr, column);
        ColumnModel().Add(info);
    };
    SHCOLUMNID key;
    if (f->MapColumnToSCID(0, &key)) {
        quint32 state = 0;
        f->GetDefaultColumnState(0, &state);
        add(0, true, state, key);
    }
    for (int column = 1; column <= kLastColumn; ++column) {
        quint32 state = 0;
        // An unmapped number is a gap, not the end of the columns, so the search goes on.
        if (!f->MapColumnToSCID(column, &key) || !f->GetDefaultColumnState(column, &state))
            continue;
        if (column >= 4 && (state & SHCOLSTATE_HIDDEN))
            continue;
        add(column, (state & SHCOLSTATE_ONBYDEFAULT) || column < 4, state, key);
    }
    // Headers have sections only for columns the model reports, so the model announces the new
    // columns before the headers are touched.
    m_model->ColumnsChanged();

    // No saved shell layout exists here: the visible columns in model order.
    for (QHeaderView *h : {m_details->horizontalHeader(), m_allViewsHeader}) {
        // With everything hidden first, AppendHeaderColumn can show the visible columns one after
        // the other, whatever the previous folder left in the headers.
        for (int i = 0; i < ColumnModel().Count(); ++i)
            h->setSectionHidden(i, true);
    }
    for (int i = 0; i < ColumnModel().Count(); ++i) {
        const COLDISPINFO &c = ColumnModel().At(i);
        if (!c.visible)
            continue;
        int width = c.width;
        // The size column is recognised by its property id, not by its number. m_sizeColumn keeps
        // the shell column number and is -1 while the column is not shown.
        if (c.formatId == FMTID_Storage && c.propertyId == PID_STG_SIZE) {
            m_sizeColumn = c.column;
            if (width < 0)
                width = kSizeColumnWidth;
        }
        AppendHeaderColumn(i, width < 0 ? kColumnWidth : width);
    }
    UpdateViewGeometry();
    SetSortArrow();
}

// Shows a model column as the last section of both headers and records it in m_headerColumns,
// whose order defines the header positions used for sorting. moveSection works on visual places
// while the other calls take the logical section, hence the visualIndex.
void CShellListCtrl::AppendHeaderColumn(int modelColumn, int width)
{
    for (QHeaderView *h : {m_details->horizontalHeader(), m_allViewsHeader}) {
        h->setSectionHidden(modelColumn, false);
        h->moveSection(h->visualIndex(modelColumn), h->count() - 1);
        h->resizeSection(modelColumn, width);
    }
    m_headerColumns.append(modelColumn);
}

// Brings the headers in line with the visible flags of the column table. Newly visible columns go
// to the end, newly hidden ones leave m_headerColumns, and the others keep their order and width.
// The sort position is looked up again at the end because a removed column shifts those behind it:
// with the sort at position 3, hiding position 1 makes it 2.
void CShellListCtrl::ApplyColumnVisibility()
{
    SetRedraw(false);
    for (int i = 0; i < ColumnModel().Count(); ++i) {
        const COLDISPINFO &c = ColumnModel().At(i);
        const qsizetype position = m_headerColumns.indexOf(i);
        if (c.visible && position < 0) {
            // 150 wide, or wider when the title needs it: the texts are not
            // there yet, they come from the text worker.
            const int title = Header()->fontMetrics().horizontalAdvance(c.title) + 24;
            AppendHeaderColumn(i, qMax(kColumnWidth, title));
            if (c.formatId == FMTID_Storage && c.propertyId == PID_STG_SIZE)
                m_sizeColumn = c.column;
        } else if (!c.visible && position >= 0) {
            for (QHeaderView *h : {m_details->horizontalHeader(), m_allViewsHeader})
                h->setSectionHidden(i, true);
            m_headerColumns.removeAt(position);
            if (m_sizeColumn == c.column)
                m_sizeColumn = -1;
        }
    }
    const int position = PositionOfColumn(SortColumn());
    SetRedraw(true);
    if (position < 0)
        SortByColumn(0, IsAscending()); // the sort column went away
    else {
        m_sortPosition = position;
        SetSortArrow();
    }
}

QString CShellListCtrl::ItemKey(const CShellItem *item) const
{
    return m_folderModel->ItemKey(item);
}

bool CShellListCtrl::PassesFilter(const CShellItem &item) const
{
    return m_folderModel->PassesFilter(item);
}

void CShellListCtrl::OnFolderGone()
{
    BindFolder(nullptr);
}

void CShellListCtrl::ShowFolderMessage(const QString &text, bool critical)
{
    if (critical)
        CMessageBox::Show(this, text, QMessageBox::Ok, QMessageBox::Critical);
    else
        CMessageBox::Show(this, text);
}

// On failure the names waiting to be selected are dropped and the reason is shown; on success they
// are selected. The signal goes out last, so receivers find the selection already made.
void CShellListCtrl::OnEnumerationFinished(bool ok)
{
    if (!ok) {
        m_pendingSelection.clear();
        CMessageBox::Show(
            this, Tr("フォルダーの内容を読み込めません。") + QLatin1Char('\n') + LastError());
    } else if (!m_pendingSelection.isEmpty()) {
        // SelectNames starts by clearing m_pendingSelection, so passing the member itself would
        // empty its own argument. The exchange hands over the old value as a separate list.
        SelectNames(std::exchange(m_pendingSelection, {}));
    }
    Q_EMIT EnumerationFinished(ok);
}

// Replaces the selection by the rows with these names, then makes the first one current and
// scrolls to it. A name is struck off at its first match, so repeated names count once and the
// loop stops as soon as all are found.
void CShellListCtrl::SelectNames(const QStringList &names)
{
    m_pendingSelection.clear();
    QAbstractItemView *view = ActiveView();
    QItemSelectionModel *selection = view->selectionModel();
    selection->clearSelection();
    QSet<QString> wanted(names.begin(), names.end());
    QModelIndex first;
    for (int row = 0; row < m_model->RowCount() && !wanted.isEmpty(); ++row) {
        if (!wanted.remove(m_model->At(row)->item.Name()))
            continue;
        const QModelIndex index = m_model->index(row, 0);
        selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (!first.isValid())
            first = index;
    }
    if (first.isValid()) {
        // NoUpdate moves the current row without changing the selection built above.
        selection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        view->scrollTo(first);
    }
    // All names are kept, not just those missing, because the next run clears the selection and
    // starts over: if a was found and b is not listed yet, both are looked for again when the
    // enumeration ends.
    if (!wanted.isEmpty() && IsEnumerating())
        m_pendingSelection = names;
    if (lcListSelect().isInfoEnabled()) {
        // What is selected now, for whoever watches from outside.
        QStringList selected;
        for (const QModelIndex &index : selection->selectedRows())
            selected.append(m_model->At(index.row())->item.Name());
        qCInfo(lcListSelect).noquote().nospace()
            << "select-names " << CShellNamespace::ParsingName(Folder())
            << " selected=" << selected.join(u'|') << " pending=" << m_pendingSelection.size();
    }
}

void CShellListCtrl::OnNewRowToName(int row)
{
    // The rename box sits over the item's label, so the row is brought into view before the box
    // opens.
    ActiveView()->scrollTo(m_model->index(row, 0));
    StartRenameItem(row);
}

bool CShellListCtrl::IsColumnShown(int modelColumn) const
{
    return m_headerColumns.contains(modelColumn);
}

// Part of the first cell inside the viewport is enough; a row without a valid rectangle counts as
// not visible.
bool CShellListCtrl::IsRowVisible(int row) const
{
    const QAbstractItemView *view = ActiveView();
    const QRect r = view->visualRect(m_model->index(row, 0));
    return r.isValid() && r.intersects(view->viewport()->rect());
}

void CShellListCtrl::RefreshItems(const CListRefreshOptions &options)
{
    m_folderModel->RefreshItems(options);
}

// Translates a header position into a shell column number, -1 when out of range. With
// m_headerColumns [0, 2, 1], position 1 is model column 2, and the answer is the shell number
// stored in that table entry.
int CShellListCtrl::ColumnAtPosition(int position) const
{
    if (position < 0 || position >= m_headerColumns.size())
        return -1;
    return ColumnModel().At(m_headerColumns[position]).column;
}

// The opposite direction of ColumnAtPosition; -1 when the column is hidden or not in the table.
int CShellListCtrl::PositionOfColumn(int column) const
{
    for (qsizetype p = 0; p < m_headerColumns.size(); ++p) {
        if (ColumnModel().At(m_headerColumns[p]).column == column)
            return int(p);
    }
    return -1;
}

// Choosing the column already sorted by flips the direction, and another column starts ascending:
// with position 2 ascending, a click on 2 sorts descending and a click on 0 ascending. The
// comparison needs the old m_sortPosition, so it has to stay before the assignment.
void CShellListCtrl::SortByHeader(int position, bool currentAscending)
{
    CListWaitCursor wait;
    const bool ascending = position != m_sortPosition || !currentAscending;
    m_sortPosition = position;
    const int column = ColumnAtPosition(position);
    m_folderModel->SetSortOrder(column < 0 ? 0 : column, ascending);
    SetSortArrow();
    m_folderModel->SortItems();
}

// Takes the direction as given, without flipping it. A column that is not shown is replaced by
// column 0 at the first position.
void CShellListCtrl::SortByColumn(int column, bool ascending)
{
    CListWaitCursor wait;
    int position = PositionOfColumn(column);
    if (position < 0) {
        position = 0;
        column = 0;
    }
    m_sortPosition = position;
    m_folderModel->SetSortOrder(column, ascending);
    SetSortArrow();
    m_folderModel->SortItems();
}

// setSortIndicator expects the logical section, which is the model column, so the header position
// is translated first. A position out of range gives -1, and no section is marked.
void CShellListCtrl::SetSortArrow()
{
    const Qt::SortOrder order = IsAscending() ? Qt::AscendingOrder : Qt::DescendingOrder;
    const int logical = m_sortPosition >= 0 && m_sortPosition < m_headerColumns.size()
        ? m_headerColumns[m_sortPosition]
        : -1;
    for (QHeaderView *h : {m_details->horizontalHeader(), m_allViewsHeader})
        h->setSortIndicator(logical, order);
}

// The header reports the logical section, while SortByHeader wants the position among the shown
// columns; a section not among them is ignored.
void CShellListCtrl::OnHeaderClicked(int logical)
{
    const qsizetype position = m_headerColumns.indexOf(logical);
    if (position >= 0)
        SortByHeader(int(position), IsAscending());
}

// ---- opening ----------------------------------------------------------------

bool CShellListCtrl::OpenItem(int position, bool mayEnterFolders, QStringList *failures)
{
    // True means the row was dealt with, even if opening it failed and was reported. False means
    // there is no such row or no bound folder, or that the item leads to a folder and
    // mayEnterFolders forbids going there.
    const LISTITEMINFO *info = m_model->At(position);
    if (!info || !FolderObject())
        return false;
    // A copy, because entering a folder replaces the rows that info points into.
    const CShellItem item = info->item;
    const CItemIdList absolute = FolderObject()->ChildId(item);
    // With a failures list the reasons are gathered for the caller, so opening many items need not
    // bring up a box for each; without one the box appears at once.
    const auto fail = [&](const QString &reason, const QString &alone) {
        if (failures)
            failures->append(CListController::FailureLine(absolute, reason));
        else
            CMessageBox::Show(this, alone);
    };
    if ((FolderObject()->GetAttributesOf(item, SFGAO_FOLDER) & SFGAO_FOLDER)) {
        if (!mayEnterFolders)
            return false;
        EnterFolder(absolute);
        return true;
    }
    // The link is resolved to find out whether it leads to a folder, which is then entered in this
    // list. A dead link is reported here and counts as dealt with.
    if (CShellExecute::IsShortcut(absolute)) {
        const std::optional<CItemIdList> target = CShellExecute::ResolveLink(absolute);
        if (!target) {
            const QString reason = Tr("リンク先が見つかりません。");
            fail(reason,
                reason + QLatin1Char('\n')
                    + CShellNamespace::DisplayName(absolute, SHGDN_FORADDRESSBAR));
            return true;
        }
        if (CShellNamespace::GetAttributes(*target, SFGAO_FOLDER) & SFGAO_FOLDER) {
            if (!mayEnterFolders)
                return false;
            EnterFolder(*target);
            return true;
        }
        // A link to a file opens what it points at, as the file would.
    }
    CShellError error;
    if (!CShellExecute::Execute(absolute, &error)) {
        const QString text = CShellErrorText::Message(error);
        fail(text, text);
    }
    return true;
}

// On success the rows are sorted and the owner is told. On failure the error is reported and the
// previous folder is shown again with its sort order; the owner hears nothing, as its folder has
// not changed. The result is false even when the way back worked.
bool CShellListCtrl::EnterFolder(const CItemIdList &target)
{
    // Folder returns a reference that NavigateTo rebinds, so the old folder is copied. Sort column
    // and direction are saved as well, because SetupColumns resets them.
    const CItemIdList previous = Folder();
    const bool hadFolder = HasFolder();
    const int previousColumn = SortColumn();
    const bool previousAscending = IsAscending();
    if (NavigateTo(target)) {
        // NavigateTo leaves the order at column 0 ascending; this applies it to the rows already
        // read and sets the arrow.
        SortByColumn(SortColumn(), IsAscending());
        NotifyOwner();
        return true;
    }
    // The way back can replace the error, so it is saved here and restored at the end for the
    // caller.
    const QString error = LastError();
    ReportOpenFailure(target);
    // Stay where the user was rather than show an empty list under the
    // old folder's name.
    if (hadFolder && NavigateTo(previous))
        SortByColumn(previousColumn, previousAscending);
    m_folderModel->SetLastError(error);
    return false;
}

// Has to run before the list navigates again, because the text includes LastError, on a line of
// its own when there is one.
void CShellListCtrl::ReportOpenFailure(const CItemIdList &folder)
{
    CMessageBox::Show(this,
        Tr("フォルダーを開けません。\n")
            + CShellName::ForDisplay(CShellNamespace::ParsingName(folder))
            + (LastError().isEmpty() ? QString() : QLatin1Char('\n') + LastError()));
}

void CShellListCtrl::NotifyOwner()
{
    if (!m_owner)
        return;
    // The folder is valid only during the call, as the owner expects.
    const CItemIdList folder = Folder();
    CMessageEvent e(ListChangeNotify(), quintptr(&folder), 0);
    // sendEvent returns only after the owner has handled the event. A posted one would arrive with
    // a pointer to a local that no longer exists.
    QCoreApplication::sendEvent(m_owner, &e);
}

// ---- icon modes and layouts ------------------------------------------------

const CKRColorSettings &CShellListCtrl::ItemColors() const
{
    return m_delegate->Colors();
}

void CShellListCtrl::SetItemColors(const CKRColorSettings &colors)
{
    m_delegate->SetColors(colors);
    m_details->viewport()->update();
    m_listView->viewport()->update();
}

// Modes outside 0 to 3 are clamped, so 7 becomes 3. Setting the current mode again still has
// effects: it scrolls to the top, resets the images and recomputes the grid, which BindFolder and
// the sized thumbnail commands rely on.
void CShellListCtrl::SetIconMode(int mode)
{
    mode = qBound(0, mode, 3);
    ActiveView()->scrollToTop();
    // Mode and size are published before the thumbnail list is rebuilt, so whatever the rebuild
    // starts finds the new values.
    m_sharedIconMode.store(mode);
    m_sharedThumbnailWidth.store(m_thumbnailSize);
    m_sharedThumbnailHeight.store(m_thumbnailSize);
    if (mode == IconThumbnail)
        RebuildThumbnailList();
    m_iconMode = mode;
    // Pictures obtained for the old mode or size no longer fit.
    m_model->ResetImages();
    UpdateViewGeometry();
}

// Stores the side length, clamped to 16 to 512, so 600 becomes 512. Nothing is redrawn here:
// SetIconMode(IconThumbnail) must follow to rebuild the pictures and the grid.
void CShellListCtrl::SetThumbnailSize(int size)
{
    m_thumbnailSize = qBound(16, size, 512);
    m_sharedThumbnailWidth.store(m_thumbnailSize);
    m_sharedThumbnailHeight.store(m_thumbnailSize);
}

// Details has a view and a header of its own; the other layouts share the list view and the header
// above it, differing in view mode, flow and grid. Values out of range change nothing.
void CShellListCtrl::SetLayout(int layout)
{
    if (layout < LayoutIcon || layout > LayoutTile)
        return;
    // Header() depends on m_layout, so it is asked on both sides of the assignment. The column
    // state is carried over only when the shown header really changes.
    QHeaderView *before = Header();
    m_layout = layout;
    QHeaderView *after = Header();
    if (before != after)
        SyncHeaders(before, after);
    // Asked before the stack switches pages, because hiding the old view takes the focus away from
    // it.
    const bool focused = isAncestorOf(QApplication::focusWidget());
    m_stack->setCurrentWidget(
        layout == LayoutDetails ? static_cast<QWidget *>(m_details) : m_listView);
    // Focus given to the list (a tab switch) goes to the view that shows, whose
    // key filter runs the bindings and the list's keys.
    setFocusProxy(ActiveView());
    if (focused)
        ActiveView()->setFocus(Qt::OtherFocusReason);
    m_allViewsHeader->setVisible(layout != LayoutDetails);
    switch (layout) {
    case LayoutIcon:
        m_listView->setViewMode(QListView::IconMode);
        m_listView->setFlow(QListView::LeftToRight);
        break;
    case LayoutSmallIcon:
        m_listView->setViewMode(QListView::ListMode);
        m_listView->setFlow(QListView::LeftToRight);
        break;
    case LayoutList:
        m_listView->setViewMode(QListView::ListMode);
        m_listView->setFlow(QListView::TopToBottom);
        break;
    case LayoutTile:
        m_listView->setViewMode(QListView::IconMode);
        m_listView->setFlow(QListView::LeftToRight);
        break;
    default:
        break;
    }
    m_listView->setMovement(QListView::Static);
    // A static list view refuses drops (view modes and movements switch
    // them off); drops are the list's own.
    m_listView->viewport()->setAcceptDrops(true);
    // List mode does not wrap by default; wrapping is what spreads the cells of the list and small
    // icon layouts over several columns.
    m_listView->setWrapping(true);
    m_listView->setResizeMode(QListView::Adjust);
    UpdateViewGeometry();
}

// The saved state carries section widths, order, visibility and the sort mark. Without columns
// there is nothing to carry over.
void CShellListCtrl::SyncHeaders(QHeaderView *from, QHeaderView *to)
{
    if (ColumnModel().Count() > 0)
        to->restoreState(from->saveState());
}

// Derives icon size and grid from layout, icon mode and name column width, so it has to run after
// a change of any of these. With 32 pixel icons and a line height of 16, icon cells are 96 by 76:
// 32 + 48 = 80 is below the minimum of 96, and 32 + 2 * 16 + 12 = 76. With 16 pixel icons and a
// name column of 230, list cells are 230 by 22.
void CShellListCtrl::UpdateViewGeometry()
{
    const int px = IconPixels(m_iconMode, m_thumbnailSize);
    const QSize icon(px, px);
    m_details->setIconSize(icon);
    m_listView->setIconSize(icon);
    const int line = m_listView->fontMetrics().height();
    const int nameWidth = m_headerColumns.isEmpty()
        ? kListColumnWidth
        : Header()->sectionSize(m_headerColumns.front());
    m_delegate->SetTileMode(m_layout == LayoutTile);
    // Stays unset in details, where the list view is not shown.
    QSize grid;
    switch (m_layout) {
    case LayoutIcon:
        grid = QSize(qMax(px + 48, 96), px + 2 * line + 12);
        break;
    case LayoutSmallIcon:
    case LayoutList:
        grid = QSize(qMax(nameWidth, px + 40), qMax(px, line) + 6);
        break;
    case LayoutTile:
        grid = QSize(CShellListDelegate::TileDecorationWidth(m_listView, px) + kTileTextWidth,
            qMax(px, kTileLines * line) + 10);
        break;
    default:
        break;
    }
    m_listView->setGridSize(grid);
    // Every cell of a list layout is the grid cell: one size for all items,
    // known without asking any item.
    m_delegate->SetItemSize(grid);
}

// False tells ExecuteCommand to try the next group of commands. The name that selects the tile
// layout is "Tail".
bool CShellListCtrl::ExecuteLayoutCommand(const QString &name)
{
    static const QList<std::pair<QString, int>> layouts
        = {{QStringLiteral("Icon"), LayoutIcon}, {QStringLiteral("Details"), LayoutDetails},
            {QStringLiteral("List"), LayoutList}, {QStringLiteral("Tail"), LayoutTile}};
    static const QList<std::pair<QString, int>> modes
        = {{QStringLiteral("SmallIcon"), IconSmall}, {QStringLiteral("LargeIcon"), IconLarge},
            {QStringLiteral("ExtraLargeIcon"), IconExtraLarge},
            {QStringLiteral("Thumbnail"), IconThumbnail}};
    for (const auto &[command, layout] : layouts) {
        if (name == command) {
            SetLayout(layout);
            return true;
        }
    }
    for (const auto &[command, mode] : modes) {
        if (name == command) {
            SetIconMode(mode);
            return true;
        }
    }
    // "Thumbnail 128" matches, "Thumbnail 100" does not. The size is set before the mode because
    // SetIconMode does the rebuilding with it.
    for (int size : {16, 32, 48, 64, 96, 128, 256, 512}) {
        if (name == QStringLiteral("Thumbnail %1").arg(size)) {
            SetThumbnailSize(size);
            SetIconMode(IconThumbnail);
            return true;
        }
    }
    return false;
}

// ---- views ------------------------------------------------------------------

QAbstractItemView *CShellListCtrl::ActiveView() const
{
    return m_layout == LayoutDetails ? static_cast<QAbstractItemView *>(m_details) : m_listView;
}

QHeaderView *CShellListCtrl::Header() const
{
    return m_layout == LayoutDetails ? m_details->horizontalHeader() : m_allViewsHeader;
}

void CShellListCtrl::SetRedraw(bool on)
{
    m_details->setUpdatesEnabled(on);
    m_listView->setUpdatesEnabled(on);
}

// Painting drives the loading: a cell asks for its text when first painted, and the first column
// also for its picture, so rows that never come into view request nothing here. MarkRequested
// keeps repaints from asking twice.
void CShellListCtrl::OnCellPainted(const QModelIndex &index)
{
    LISTITEMINFO *info = m_model->At(index.row());
    if (!info || !FolderObject())
        return;
    const int modelColumn = index.column();
    if (modelColumn < 0 || modelColumn >= ColumnModel().Count())
        return;
    if (m_model->Texts().MarkRequested(info->id, modelColumn)) {
        LISTITEMTEXTINFO request;
        request.absolute = FolderObject()->ChildId(info->item);
        request.item = info->item;
        // The folder is asked by shell column number, while the answer is stored by model column,
        // so the request carries both.
        request.column = ColumnModel().At(modelColumn).column;
        request.id = info->id;
        request.subItem = modelColumn;
        QueueTextRequest(request);
        WakeTextWorker();
    }
    if (modelColumn == 0 && m_iconMode == IconThumbnail && info->imageRequested) {
        // Back in view while its picture waits behind newer rows.
        Workers()->RaiseThumbnail(info->id);
    }
    if (modelColumn == 0 && !info->imageRequested) {
        // Set before anything is queued, so repaints do not ask again while the answer is on its
        // way; the image stays -1 until then.
        info->imageRequested = true;
        info->image = -1;
        // A row the thumbnail list accepts is moved up there and needs no icon request; otherwise
        // the plain icon is asked for below.
        if (m_iconMode == IconThumbnail && MarkRequested(info->id)) {
            Workers()->RaiseThumbnail(info->id);
            return;
        }
        LISTITEMICONINFO request;
        request.absolute = FolderObject()->ChildId(info->item);
        request.item = info->item;
        request.id = info->id;
        QueueIconRequest(request);
    }
}

// Matching by id instead of row keeps a late answer in the right row after the list has been
// sorted or rows were removed.
bool CShellListCtrl::SetItemTextById(int id, int modelColumn, const QString &text)
{
    return m_model->SetText(id, modelColumn, text);
}

bool CShellListCtrl::SetItemImageById(int id, int image, int overlay)
{
    return m_model->SetImage(id, image, overlay);
}

int CShellListCtrl::DeleteItemsById(const QList<int> &ids)
{
    return m_model->RemoveIds(ids);
}

// The folder model sees each event first and may consume it; only then are file operation notices
// checked, and the rest goes to QWidget.
bool CShellListCtrl::event(QEvent *e)
{
    if (m_folderModel->HandleEvent(e))
        return true;
    if (e->type() == FileOperationNotify()) {
        const auto *m = static_cast<CMessageEvent *>(e);
        // The detail texts are asked for again because an operation can change an item's size or
        // date while its name stays the same.
        RefreshItems({.noValidation = m->WParam() == kNoValidationCode, .updateTexts = true});
        return true;
    }
    return QWidget::event(e);
}

// ---- operations other parts fill ------------------------------------------

bool CShellListCtrl::ExecuteMenuId(int menuId)
{
    // Id 0 has no command to run and counts as handled.
    if (menuId == 0)
        return true;
    // Sort entries carry the header position as an offset: IdSortFirst + 2 sorts by the third
    // shown column, or flips the direction if the list is already sorted by it.
    if (menuId >= CListMenuTable::IdSortFirst && menuId <= CListMenuTable::IdSortLast) {
        SortByHeader(menuId - CListMenuTable::IdSortFirst, IsAscending());
        return true;
    }
    const QString command = MenuCommands().Command(menuId);
    return !command.isEmpty() && ExecuteCommand(command);
}

// Built on first use and kept. The empty table is created before BuildMenuCommands runs, because
// that function fills the member instead of returning a table.
const CMenuCommand &CShellListCtrl::MenuCommands() const
{
    if (!m_menuCommands) {
        m_menuCommands = std::make_unique<CMenuCommand>();
        const_cast<CShellListCtrl *>(this)->BuildMenuCommands();
    }
    return *m_menuCommands;
}

void CShellListCtrl::ShowContextMenu(QWidget *source, const QPoint *globalPos)
{
    // An open rename box is accepted first, so no edit stays open under the menu.
    EndRename(true);
    m_contextMenu->Show(source, globalPos);
}

void CShellListCtrl::SuppressContextMenu()
{
    m_controller->SuppressContextMenu();
}

bool CShellListCtrl::CreateNewItem(CShellMenuProvider &provider, int id)
{
    return m_controller->CreateNew(provider, id);
}

QRect CShellListCtrl::IconRect(int row) const
{
    return m_controller->IconGeometry(row);
}

void CShellListCtrl::StartItemDrag()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty() || !FolderObject())
        return;
    QList<CItemIdList> items;
    for (int row : rows)
        items << FolderObject()->ChildId(m_model->At(row)->item);
    auto *data = new CDataObject(items);
    data->SetPreferredDropEffect(
        CDataObject::DROPEFFECT_COPY | CDataObject::DROPEFFECT_MOVE | CDataObject::DROPEFFECT_LINK);
    const int focused = ActiveView()->currentIndex().row();
    // The drag picture comes from the focused row, or from the first selected row when the focused
    // one is not selected.
    const QModelIndex image = m_model->index(rows.contains(focused) ? focused : rows.front(), 0);
    const QPixmap pixmap = image.data(Qt::DecorationRole).value<QPixmap>();
    // Whatever the target reports, nothing is deleted here: a target that
    // moved the items has moved them.
    CDropSource::DoDragDrop(this, data, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, pixmap);
}

// The first group that knows the name runs it and ends the search, so a name in an earlier group
// would hide the same name in a later one.
bool CShellListCtrl::ExecuteCommand(const QString &name)
{
    return ExecuteLayoutCommand(name) || CListTransferCommands::Execute(*this, name)
        || m_controller->ExecuteCommand(name);
}

bool CShellListCtrl::ExecuteSelectionCommand(const QString &name)
{
    return m_controller->ExecuteSelectionCommand(name);
}

void CShellListCtrl::BuildMenuCommands()
{
    // Cleared first, so building again replaces the entries instead of adding to them.
    m_menuCommands->Clear();
    CListMenuTable::Fill(*m_menuCommands);
}
void CShellListCtrl::AddOpenMenus(QMenu *)
{ }
void CShellListCtrl::AddViewMenus(QMenu *menu)
{
    m_contextMenu->AddViewMenus(menu);
}
void CShellListCtrl::AddListMenus(QMenu *menu)
{
    m_contextMenu->AddListMenus(menu);
}
void CShellListCtrl::QueueTextRequest(const LISTITEMTEXTINFO &request)
{
    Workers()->QueueText(request);
}
void CShellListCtrl::QueueIconRequest(const LISTITEMICONINFO &request)
{
    Workers()->QueueIcon(request);
}
// Queuing wakes the text worker.
void CShellListCtrl::WakeTextWorker()
{ }
void CShellListCtrl::ClearWorkerQueues()
{
    Workers()->Clear();
}
void CShellListCtrl::QueueValidation(bool keepTexts)
{
    Workers()->QueueValidation(keepTexts, m_folderModel->TakePreparedValidation());
}
void CShellListCtrl::StopDirectoryWatcher()
{ }
void CShellListCtrl::OnShellChangeNotify(const CShellChangeEvent &event)
{
    Workers()->OnShellChange(event);
}
bool CShellListCtrl::MarkRequested(int id)
{
    return Workers()->Thumbnails().MarkRequested(id);
}
void CShellListCtrl::RebuildThumbnailList()
{
    // The rebuild works with the cell size, so the size is set before it.
    Workers()->Thumbnails().SetCellSize(m_thumbnailSize, m_thumbnailSize);
    Workers()->Thumbnails().Rebuild();
}
QVariant CShellListCtrl::ThumbnailImage(const LISTITEMINFO &info) const
{
    return Workers()->ThumbnailImage(info);
}
bool CShellListCtrl::StartFolderSize(int row)
{
    return Workers()->StartFolderSize(row);
}
void CShellListCtrl::SetAutoRefresh(bool on)
{
    Workers()->SetAutoRefresh(on);
}
bool CShellListCtrl::AutoRefresh() const
{
    return Workers()->AutoRefresh();
}
// When Begin refuses, for example because the item has no rename attribute, nothing happens and
// the caller is not told.
void CShellListCtrl::StartRenameItem(int row)
{
    m_controller->Rename()->Begin(row);
}

QEvent::Type CShellListCtrl::FolderChangedMessage()
{
    return ListChangeNotify();
}

// ---- keys, mouse, opening and renaming -----------------------------------

QRect CShellListCtrl::LabelRect(int row) const
{
    return LabelGeometry(row, false);
}

QRect CShellListCtrl::LabelGeometry(int row, bool textOnly) const
{
    return m_controller->LabelGeometry(row, textOnly);
}

int CShellListCtrl::HitTestLabel(const QPoint &viewportPos) const
{
    return m_controller->HitTestLabel(viewportPos);
}

bool CShellListCtrl::WantsKey(const QKeyEvent *event) const
{
    return m_controller->WantsKey(event);
}

bool CShellListCtrl::PreTranslateKey(QKeyEvent *event)
{
    return m_controller->PreTranslateKey(event);
}

bool CShellListCtrl::OfferViewKey(QEvent *event)
{
    return PreTranslateEvent(event);
}

bool CShellListCtrl::eventFilter(QObject *watched, QEvent *event)
{
    // A right button release over either header opens the list's menu with that header as its
    // source, the header being the parent of its viewport. Other events go to the drop target,
    // then to the controller, and the first that returns true ends the search.
    if (event->type() == QEvent::MouseButtonRelease
        && (watched == m_details->horizontalHeader()->viewport()
            || watched == m_allViewsHeader->viewport())) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            const QPoint at = mouse->globalPosition().toPoint();
            ShowContextMenu(static_cast<QWidget *>(watched)->parentWidget(), &at);
            return true;
        }
    }
    if (m_dropTarget && m_dropTarget->FilterEvent(watched, event))
        return true;
    return m_controller->FilterViewEvent(watched, event) || QWidget::eventFilter(watched, event);
}

bool CShellListCtrl::OnLeftButtonDown(QMouseEvent *event)
{
    return m_controller->LeftButtonDown(event);
}

bool CShellListCtrl::OnRightButtonDown(QMouseEvent *event)
{
    return m_controller->RightButtonDown(event);
}

bool CShellListCtrl::OnMiddleButtonDown(QMouseEvent *)
{
    // False leaves the press to others.
    return false;
}

bool CShellListCtrl::OnDoubleClick(QMouseEvent *event)
{
    return m_controller->DoubleClick(event);
}

void CShellListCtrl::OpenSelection()
{
    m_controller->OpenSelection();
}

// Checks without renaming: 1 when the new name can be tried, 0 when it equals the present one, -1
// with the reason in error when the row is gone or the name is not allowed. The unchanged name is
// tested before CheckNewName, so a box left untouched is no error even for a name the check would
// refuse.
int CShellListCtrl::CheckRename(int row, const QString &newName, QString *error) const
{
    const LISTITEMINFO *info = m_model->At(row);
    QString problem;
    if (!info || !FolderObject())
        problem = Tr("項目が見つかりません。");
    else if (newName
        == FolderObject()->GetDisplayNameOf(info->item, SHGDN_INFOLDER | SHGDN_FOREDITING))
        return 0;
    else
        problem = CShellErrorText::Message(CShellFolder::CheckNewName(newName));
    if (problem.isEmpty())
        return 1;
    if (error)
        *error = problem;
    return -1;
}

// Renames on the calling thread. An unchanged name succeeds without a call to the folder; on
// failure the row stays as it is and error, if given, receives the reason.
bool CShellListCtrl::RenameItem(int row, const QString &newName, QString *error)
{
    const int check = CheckRename(row, newName, error);
    if (check <= 0)
        return check == 0;
    CShellItem renamed;
    CShellError why;
    if (!FolderObject()->SetNameOf(m_model->At(row)->item, newName, &renamed, &why)) {
        if (error)
            *error = CShellErrorText::Message(why);
        return false;
    }
    ApplyRename(row, renamed);
    return true;
}

void CShellListCtrl::ApplyRename(int row, const CShellItem &renamed)
{
    // The change notification of this rename then finds the item under its
    // new key and adds no second row.
    m_model->Rekey(row, renamed, ItemKey(&renamed));
}

bool CShellListCtrl::IsRenaming() const
{
    return m_controller->Rename()->IsEditing();
}

QLineEdit *CShellListCtrl::RenameEdit() const
{
    return m_controller->Rename()->Edit();
}

void CShellListCtrl::EndRename(bool accept)
{
    m_controller->Rename()->End(accept);
}

int CShellListCtrl::RenameClickDelay()
{
    return CListRename::ClickDelay();
}

// Renaming can block wherever enumerating can, so both use the same test.
bool CShellListCtrl::RenamesOnWorker() const
{
    return EnumeratesOnWorker(Folder());
}

QLineEdit *CShellListCtrl::CreateRenameEdit(QWidget *parent)
{
    return new CZEdit(parent);
}

void CShellListCtrl::OnRenameBegin(QLineEdit *, int)
{ }

void CShellListCtrl::OnRenameEnd(QLineEdit *, bool)
{ }

void CShellListCtrl::UndoLastOperation()
{
    // Start refuses when nothing can be undone or this list's undo is still running; the call then
    // has no effect.
    m_undo->Start();
}

void CShellListCtrl::ShowProperties()
{
    if (!FolderObject())
        return;
    // The dialogs open over the list; a tip left up would cover them.
    m_infoTip->Hide();
    // One dialog per item; a few at most, however many are selected.
    constexpr int kMaxDialogs = 8;
    const QList<int> rows = SelectedRows();
    // With 20 rows selected, the dialogs of the first 8 are opened in row order.
    for (qsizetype i = 0; i < rows.size() && i < kMaxDialogs; ++i) {
        if (const LISTITEMINFO *info = m_model->At(rows[i]))
            CPropertiesDialog::ShowFor(FolderObject()->ChildId(info->item), this);
    }
}

void CShellListCtrl::FitColumns()
{
    // The details view measures the painted rows; its widths go to both headers.
    for (int column : std::as_const(m_headerColumns)) {
        m_details->resizeColumnToContents(column);
        m_allViewsHeader->resizeSection(column, m_details->horizontalHeader()->sectionSize(column));
    }
    // The name column gives the cell width of the list layouts, so the grid has to follow the new
    // widths.
    UpdateViewGeometry();
}
