#include "CShellListCtrl.h"

#include "CColDetailsDlg.h"
#include "CListDetailsView.h"
#include "CListHeaderView.h"
#include "CListInfoTip.h"
#include "CListItemColors.h"
#include "CListKeyTable.h"
#include "CListRename.h"
#include "CListStatusText.h"
#include "CListTransferCommands.h"
#include "CListUndo.h"
#include "CListWaitCursor.h"
#include "CShellListDelegate.h"
#include "CShellListModel.h"
#include "CShellListWorkers.h"

#include "platform/CMessageBox.h"
#include "platform/CRegisteredMessage.h"
#include "platform/CWildcard.h"
#include "platform/Tr.h"
#include "shellkit/CPropertiesDialog.h"
#include "shellkit/CShellDialogs.h"
#include "shellkit/CShellErrorText.h"
#include "shellkit/CZEdit.h"
#include "shellkit/IShellBrowser.h"
#include "shellkit/core/CFileSystemFolder.h"
#include "shellkit/core/CGioFolder.h"
#include "shellkit/core/CNameSortKey.h"
#include "shellkit/core/CSHChangeNotifyRegister.h"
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
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>
#include <algorithm>
#include <ranges>
#include <thread>
#include <typeinfo>

namespace {

constexpr int kNameColumnWidth = 300;
constexpr int kSizeColumnWidth = 80;
constexpr int kColumnWidth = 150;
constexpr int kListColumnWidth = 230;
constexpr int kLastColumn = 499;
constexpr int kTileLines = 4;
// Room for a tile's lines beside its check box and icon.
constexpr int kTileTextWidth = 194;
constexpr int kTypeInteger = 2;
constexpr int kNoValidationCode = 3;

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

int ExactNameOrder(const CShellItem &a, const CShellItem &b)
{
    if (a.Name() == b.Name())
        return 0;
    return CShellName::ToBytes(a.Name()) < CShellName::ToBytes(b.Name()) ? -1 : 1;
}

// The first row from 1 on that is not in order after the one before it, or
// count. A large list is checked in parallel parts while the caller waits:
// the rows are only read then.
int FirstOutOfOrder(int count, bool parallel, const std::function<bool(int)> &inOrderAfterPrevious)
{
    const auto scan = [&](int from, int to) {
        int row = from;
        while (row < to && inOrderAfterPrevious(row))
            ++row;
        return row;
    };
    const int parts
        = parallel && count >= 16384 ? int(qBound(1u, std::thread::hardware_concurrency(), 4u)) : 1;
    if (parts == 1)
        return scan(1, count);
    std::vector<int> firsts(size_t(parts), count);
    std::vector<std::thread> threads;
    const int step = (count - 1 + parts - 1) / parts;
    for (int part = 1; part < parts; ++part) {
        const int from = 1 + part * step;
        const int to = qMin(count, from + step);
        threads.emplace_back([&, part, from, to] { firsts[size_t(part)] = scan(from, to); });
    }
    firsts[0] = scan(1, qMin(count, 1 + step));
    for (std::thread &t : threads)
        t.join();
    for (int part = 0; part < parts; ++part) {
        const int end = qMin(count, 1 + (part + 1) * step);
        if (firsts[size_t(part)] < end)
            return firsts[size_t(part)];
    }
    return count;
}

} // namespace

QEvent::Type CShellListCtrl::ChangeNotifyEvent()
{
    static const QEvent::Type type
        = CRegisteredMessage::Register(QStringLiteral("CShellListCtrl::ChangeNotify"));
    return type;
}

CShellListCtrl::CShellListCtrl(QWidget *parent)
    : QWidget(parent)
    , m_workers(std::make_unique<CShellListWorkers>(static_cast<IListWorkerSink *>(this)))
    , m_model(new CShellListModel(&m_columns, this))
    , m_delegate(new CShellListDelegate(this))
    , m_stack(new QStackedWidget(this))
    , m_details(new CListDetailsView(m_stack))
    , m_listView(new QListView(m_stack))
    , m_allViewsHeader(new CListHeaderView(this))
    , m_notify(std::make_unique<CSHChangeNotifyRegister>(this, ChangeNotifyEvent()))
    , m_channel(CJobChannel::Open(this))
{
    // The shell core's questions and messages reach the user as dialogs.
    CShellDialogs::Install();
    (void)FileOperationNotify();
    (void)ListChangeNotify();
    (void)CListEnumJob::EventType();

    m_model->SetKeyFunction([this](const CShellItem &item) { return ItemKey(&item); });
    m_model->SetImageProvider([this](const LISTITEMINFO &info) -> QVariant {
        // Cut items look like hidden ones: faded.
        const bool cut = ClipboardMarkOf(info) & CListItemColors::MarkCut;
        if (m_iconMode == IconThumbnail) {
            const QVariant image = ThumbnailImage(info);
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
    m_listView->setSelectionModel(m_details->selectionModel());
    m_listView->setItemDelegate(m_delegate);
    m_listView->setUniformItemSizes(true);
    m_listView->setMovement(QListView::Static);
    m_listView->setResizeMode(QListView::Adjust);
    m_listView->setLayoutMode(QListView::Batched);
    m_listView->setBatchSize(2000);
    m_listView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listView->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_allViewsHeader->setModel(m_model);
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
    m_rename = new CListRename(this, this);
    m_undo = new CListUndo(this);
    // Keys reach the views, presses their viewports.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_details),
             static_cast<QAbstractItemView *>(m_listView)}) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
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
            for (int row = 0; row < m_model->RowCount(); ++row) {
                if (m_model->At(row)->item.IsHidden())
                    hidden.append(m_model->At(row)->id);
            }
            DeleteItemsById(hidden);
        });
}

CShellListCtrl::~CShellListCtrl()
{
    m_rename->End(false);
    // No worker may outlive the list, nor post to it while it goes.
    m_workers->Stop();
    CancelWorkerEnumeration();
    m_channel->Close();
    BindFolder(nullptr);
    SetShellBrowser(nullptr);
}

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
    for (const QItemSelectionRange &range : m_details->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int CShellListCtrl::ClipboardMarkOf(const LISTITEMINFO &info) const
{
    if (!m_clipboardMarks || m_clipboardMarks->IsEmpty() || !m_folderObject)
        return 0;
    return m_clipboardMarks->MarkOf(
        CShellNamespace::ParsingName(m_folderObject->ChildId(info.item)));
}

// ---- navigation -------------------------------------------------------------

bool CShellListCtrl::NavigateTo(const CItemIdList &folder)
{
    CListWaitCursor wait;
    SetRedraw(false);
    if (!BindFolder(&folder)) {
        SetRedraw(true);
        return false;
    }
    SetupColumns();
    if (!EnumerateItems()) {
        // Nothing may act on a folder the list does not show.
        const QString error = m_lastError;
        BindFolder(nullptr);
        m_lastError = error;
        SetRedraw(true);
        return false;
    }
    WakeTextWorker();
    if ((m_layout == LayoutList || m_layout == LayoutSmallIcon) && !m_headerColumns.isEmpty()) {
        for (QHeaderView *h : {m_details->horizontalHeader(), m_allViewsHeader})
            h->resizeSection(m_headerColumns.front(), kListColumnWidth);
        UpdateViewGeometry();
    }
    SetRedraw(true);
    if (!m_enumerating)
        RegisterChangeNotify();
    return true;
}

bool CShellListCtrl::BindFolder(const CItemIdList *folder)
{
    StopDirectoryWatcher();
    m_notify->Deregister();
    ClearWorkerQueues();
    // Answers of enumerations still running are for the old folder.
    CancelWorkerEnumeration();
    ++m_serial;
    m_enumerating = false;
    m_pendingRefresh.reset();

    m_model->Clear();
    m_columns.Clear();
    m_headerColumns.clear();
    m_model->ColumnsChanged();
    m_model->SetFolder(nullptr);
    m_folderObject.reset();
    m_folder = CItemIdList();
    m_hasFolder = false;
    m_lastError.clear();

    SetIconMode(m_iconMode);
    if (!folder)
        return false;

    // Only the root is the desktop; a folder that cannot be bound is an error,
    // never the desktop's items under another folder's name.
    m_folderObject = BindFolderObject(*folder);
    if (!m_folderObject) {
        m_lastError = Tr("フォルダーが見つかりません。");
        return false;
    }
    m_folder = *folder;
    m_hasFolder = true;
    m_model->SetFolder(m_folderObject.get());
    return true;
}

std::unique_ptr<CShellFolder> CShellListCtrl::BindFolderObject(const CItemIdList &folder) const
{
    if (!EnumeratesOnWorker(folder))
        return CShellFolder::Bind(folder);
    // Binding checks existence, which can block as long as enumerating: the
    // worker binds its own object, this one only names and titles.
    switch (CShellNamespace::KindOf(folder)) {
    case CShellNamespace::Kind::Gio:
        return std::make_unique<CGioFolder>(folder, CShellNamespace::Uri(folder));
    case CShellNamespace::Kind::Local:
    case CShellNamespace::Kind::Drive:
        return std::make_unique<CFileSystemFolder>(folder, CShellNamespace::LocalPath(folder));
    default:
        return CShellFolder::Bind(folder);
    }
}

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

void CShellListCtrl::SetupColumns()
{
    m_columns.Clear();
    m_headerColumns.clear();
    m_sizeColumn = -1;
    m_sortColumn = 0;
    m_sortPosition = 0;
    m_ascending = true;
    const CShellFolder *f = m_folderObject.get();

    auto add = [this, f](int column, bool visible, quint32 state, const SHCOLUMNID &key) {
        COLDISPINFO info;
        info.column = column;
        info.propertyId = key.pid;
        info.formatId = key.fmtid;
        info.visible = visible ? 1 : 0;
        info.width = column == 0 ? kNameColumnWidth : -1;
        info.state = state;
        info.title = f->GetDetailsOf(nullptr, column);
        m_columns.Add(info);
    };
    SHCOLUMNID key;
    if (f->MapColumnToSCID(0, &key)) {
        quint32 state = 0;
        f->GetDefaultColumnState(0, &state);
        add(0, true, state, key);
    }
    for (int column = 1; column <= kLastColumn; ++column) {
        quint32 state = 0;
        if (!f->MapColumnToSCID(column, &key) || !f->GetDefaultColumnState(column, &state))
            continue;
        if (column >= 4 && (state & SHCOLSTATE_HIDDEN))
            continue;
        add(column, (state & SHCOLSTATE_ONBYDEFAULT) || column < 4, state, key);
    }
    m_model->ColumnsChanged();

    // No saved shell layout exists here: the visible columns in model order.
    for (QHeaderView *h : {m_details->horizontalHeader(), m_allViewsHeader}) {
        for (int i = 0; i < m_columns.Count(); ++i)
            h->setSectionHidden(i, true);
    }
    for (int i = 0; i < m_columns.Count(); ++i) {
        const COLDISPINFO &c = m_columns.At(i);
        if (!c.visible)
            continue;
        int width = c.width;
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

void CShellListCtrl::AppendHeaderColumn(int modelColumn, int width)
{
    for (QHeaderView *h : {m_details->horizontalHeader(), m_allViewsHeader}) {
        h->setSectionHidden(modelColumn, false);
        h->moveSection(h->visualIndex(modelColumn), h->count() - 1);
        h->resizeSection(modelColumn, width);
    }
    m_headerColumns.append(modelColumn);
}

void CShellListCtrl::ApplyColumnVisibility()
{
    SetRedraw(false);
    for (int i = 0; i < m_columns.Count(); ++i) {
        const COLDISPINFO &c = m_columns.At(i);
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
    const int position = PositionOfColumn(m_sortColumn);
    SetRedraw(true);
    if (position < 0)
        SortByColumn(0, m_ascending); // the sort column went away
    else {
        m_sortPosition = position;
        SetSortArrow();
    }
}

quint32 CShellListCtrl::EnumFlags() const
{
    quint32 flags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
    if (CShellSettings::ShowAllObjects())
        flags |= SHCONTF_INCLUDEHIDDEN;
    return flags;
}

bool CShellListCtrl::EnumerateItems()
{
    if (EnumeratesOnWorker(m_folder)) {
        StartWorkerEnumeration();
        return true;
    }
    // Rows are made batch by batch as the folder is read: its items never
    // exist twice in memory.
    CShellError error;
    if (!m_folderObject->EnumObjectsInBatches(
            EnumFlags(), [this](QList<CShellItem> &batch) { InsertEnumerated(batch); }, &error)) {
        m_lastError
            = error ? CShellErrorText::Message(error) : Tr("フォルダーの内容を読み込めません。");
        return false;
    }
    return true;
}

void CShellListCtrl::InsertEnumerated(QList<CShellItem> &items)
{
    std::vector<std::unique_ptr<LISTITEMINFO>> records;
    records.reserve(size_t(items.size()));
    QStringList keys;
    keys.reserve(items.size());
    const bool filtered = !m_filterPatterns.isEmpty();
    for (CShellItem &item : items) {
        if (filtered && !PassesFilter(item))
            continue;
        keys.append(ItemKey(&item));
        auto info = std::make_unique<LISTITEMINFO>();
        info->item = std::move(item);
        records.push_back(std::move(info));
    }
    items.clear();
    m_model->Append(std::move(records), keys);
}

void CShellListCtrl::RegisterChangeNotify()
{
    if (m_hasFolder && !m_notify->IsRegistered())
        m_notify->Register(m_folder, CSHChangeNotifyRegister::DefaultEvents);
}

bool CShellListCtrl::UsesNameKeys() const
{
    // A local folder's in-folder parsing name is the entry's name itself.
    return m_folderObject && typeid(*m_folderObject) == typeid(CFileSystemFolder);
}

QString CShellListCtrl::ItemKey(const CShellItem *item) const
{
    if (!item || !m_folderObject)
        return {};
    if (UsesNameKeys())
        return item->Name();
    // Exact, never lower-cased: "README" and "readme" are two files here.
    const QString key = m_folderObject->GetDisplayNameOf(*item, SHGDN_INFOLDER | SHGDN_FORPARSING);
    return key.isEmpty() ? item->Name() : key;
}

bool CShellListCtrl::PassesFilter(const CShellItem &item) const
{
    if (m_filterPatterns.isEmpty())
        return true;
    const QString name
        = m_folderObject ? m_folderObject->GetDisplayNameOf(item, SHGDN_INFOLDER) : item.Name();
    for (const QString &pattern : m_filterPatterns) {
        if (CWildcard::Match(pattern, name))
            return true;
    }
    return false;
}

// ---- refresh ----------------------------------------------------------------

void CShellListCtrl::OnChangesSettled()
{
    try {
        RefreshItems({});
    } catch (...) {
        CMessageBox::Show(this, QStringLiteral("ShellList OnShellChange failed"));
    }
}

void CShellListCtrl::OnFolderGone()
{
    BindFolder(nullptr);
}

void CShellListCtrl::ShowWorkerError(const QString &text)
{
    CMessageBox::Show(this, text, QMessageBox::Ok, QMessageBox::Critical);
}

int CShellListCtrl::ModelColumnOf(int folderColumn) const
{
    return m_columns.ModelColumnOf(folderColumn);
}

bool CShellListCtrl::IsColumnShown(int modelColumn) const
{
    return m_headerColumns.contains(modelColumn);
}

bool CShellListCtrl::IsRowVisible(int row) const
{
    const QAbstractItemView *view = ActiveView();
    const QRect r = view->visualRect(m_model->index(row, 0));
    return r.isValid() && r.intersects(view->viewport()->rect());
}

void CShellListCtrl::RefreshItems(const CListRefreshOptions &options)
{
    SetRedraw(false);
    if (!m_hasFolder || !m_folderObject) {
        SetRedraw(true);
        return;
    }
    if (EnumeratesOnWorker(m_folder)) {
        // One answer at a time; a refresh asked for meanwhile runs after it.
        m_pendingRefresh = options;
        if (!m_enumerating)
            StartWorkerEnumeration();
        SetRedraw(true);
        return;
    }
    MergeState state = BeginMerge(options.noValidation);
    if (!m_folderObject->EnumObjectsInBatches(
            EnumFlags(), [&](QList<CShellItem> &batch) { MergeBatch(batch, state); })) {
        SetRedraw(true);
        return;
    }
    FinishMerge(state, options);
}

void CShellListCtrl::MergeEnumerated(QList<CShellItem> &items, const CListRefreshOptions &options)
{
    MergeState state = BeginMerge(options.noValidation);
    MergeBatch(items, state);
    FinishMerge(state, options);
}

CShellListCtrl::MergeState CShellListCtrl::BeginMerge(bool noValidation) const
{
    MergeState state;
    if (!noValidation) {
        state.validation.resize(size_t(m_model->RowCount()));
        state.seen.assign(size_t(m_model->RowCount()), false);
    }
    return state;
}

void CShellListCtrl::MergeBatch(QList<CShellItem> &batch, MergeState &state)
{
    for (CShellItem &item : batch) {
        QString key = ItemKey(&item);
        if (LISTITEMINFO *info = m_model->Find(key)) {
            // Same place, same texts until validation says otherwise; the
            // re-read item itself goes on to be validated.
            if (info->item.Name() == item.Name())
                info->item.TakeSnapshot(item);
            else
                info->item = item;
            if (!state.seen.empty()) {
                const size_t row = size_t(m_model->RowOfId(info->id));
                state.seen[row] = true;
                state.validation[row] = {std::move(item), info->id};
            }
            continue;
        }
        if (!PassesFilter(item))
            continue;
        auto info = std::make_unique<LISTITEMINFO>();
        info->item = std::move(item);
        info->isNew = true;
        state.added.push_back(std::move(info));
        state.keys.append(std::move(key));
    }
    batch.clear();
}

void CShellListCtrl::FinishMerge(MergeState &state, const CListRefreshOptions &options)
{
    SetRedraw(false);
    const int before = m_model->RowCount();
    m_model->Append(std::move(state.added), state.keys);
    const int lastAdded = m_model->RowCount() > before ? m_model->RowCount() - 1 : -1;
    WakeTextWorker();
    if (!options.noValidation) {
        // Rows the re-read did not see (the likely vanished) and the new
        // ones are copied; every other row is the re-read's own item.
        for (size_t row = 0; row < state.seen.size(); ++row) {
            if (!state.seen[row]) {
                const LISTITEMINFO *info = m_model->At(int(row));
                state.validation[row] = {info->item, info->id};
            }
        }
        for (int row = before; row < m_model->RowCount(); ++row) {
            const LISTITEMINFO *info = m_model->At(row);
            state.validation.emplace_back(info->item, info->id);
        }
        m_preparedValidation = std::move(state.validation);
        QueueValidation(!options.updateTexts);
        m_preparedValidation.clear();
    }
    SetRedraw(true);
    if (options.renameNew && lastAdded >= 0) {
        ActiveView()->scrollTo(m_model->index(lastAdded, 0));
        StartRenameItem(lastAdded);
    }
    if (options.reSort)
        SortItems();
}

void CShellListCtrl::StartWorkerEnumeration()
{
    m_enumerating = true;
    m_enumCancel = std::make_shared<CShellCancel>();
    CListEnumJob::Start(m_channel, m_folder, EnumFlags(), m_serial, m_enumCancel);
}

void CShellListCtrl::CancelWorkerEnumeration()
{
    if (m_enumCancel)
        m_enumCancel->Cancel();
    m_enumCancel.reset();
}

void CShellListCtrl::OnEnumerated(CListEnumEvent *event)
{
    if (event->Serial() != m_serial)
        return;
    m_enumerating = false;
    m_enumCancel.reset();
    if (!event->Ok()) {
        m_pendingRefresh.reset();
        m_lastError = event->Error();
        CMessageBox::Show(
            this, Tr("フォルダーの内容を読み込めません。") + QLatin1Char('\n') + m_lastError);
        Q_EMIT EnumerationFinished(false);
        return;
    }
    if (const std::optional<CListRefreshOptions> r = m_pendingRefresh) {
        m_pendingRefresh.reset();
        MergeEnumerated(event->Items(), *r);
    } else {
        SetRedraw(false);
        InsertEnumerated(event->Items());
        WakeTextWorker();
        SortItems();
        SetRedraw(true);
        RegisterChangeNotify();
    }
    Q_EMIT EnumerationFinished(true);
}

// ---- sorting ----------------------------------------------------------------

int CShellListCtrl::ColumnAtPosition(int position) const
{
    if (position < 0 || position >= m_headerColumns.size())
        return -1;
    return m_columns.At(m_headerColumns[position]).column;
}

int CShellListCtrl::PositionOfColumn(int column) const
{
    for (qsizetype p = 0; p < m_headerColumns.size(); ++p) {
        if (m_columns.At(m_headerColumns[p]).column == column)
            return int(p);
    }
    return -1;
}

void CShellListCtrl::SortByHeader(int position, bool currentAscending)
{
    CListWaitCursor wait;
    const bool ascending = position != m_sortPosition || !currentAscending;
    m_sortPosition = position;
    m_ascending = ascending;
    const int column = ColumnAtPosition(position);
    m_sortColumn = column < 0 ? 0 : column;
    SetSortArrow();
    SortItems();
}

void CShellListCtrl::SortByColumn(int column, bool ascending)
{
    CListWaitCursor wait;
    int position = PositionOfColumn(column);
    if (position < 0) {
        position = 0;
        column = 0;
    }
    m_sortPosition = position;
    m_sortColumn = column;
    m_ascending = ascending;
    SetSortArrow();
    SortItems();
}

void CShellListCtrl::SetSortArrow()
{
    const Qt::SortOrder order = m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    const int logical = m_sortPosition >= 0 && m_sortPosition < m_headerColumns.size()
        ? m_headerColumns[m_sortPosition]
        : -1;
    for (QHeaderView *h : {m_details->horizontalHeader(), m_allViewsHeader})
        h->setSortIndicator(logical, order);
}

void CShellListCtrl::SortItems()
{
    if (!m_folderObject || m_model->RowCount() < 2)
        return;
    SetRedraw(false);
    const CShellFolder *f = m_folderObject.get();
    const int column = m_sortColumn;
    const int sign = m_ascending ? 1 : -1;
    const auto compare = [f, column, sign](const LISTITEMINFO &a, const LISTITEMINFO &b) {
        int r = f->CompareIDs(column, a.item, b.item);
        r = r < 0 ? -1 : (r > 0 ? 1 : 0);
        // Ties by the exact name make the order total.
        if (r == 0)
            r = ExactNameOrder(a.item, b.item);
        return r * sign;
    };
    const std::type_info &kind = typeid(*f);
    // Their name order reads nothing but the items: safe on helper threads.
    const bool nameOrder
        = column == 0 && (kind == typeid(CFileSystemFolder) || kind == typeid(CGioFolder));
    if (SortAppendedRows(compare, nameOrder)) {
        // Done: a re-read appended a few rows to rows still in order.
    } else if (nameOrder) {
        // These folders order column 0 exactly by the name sort key: packed
        // prefixes compared as integers, full keys made only where prefixes
        // tie, is what makes large folders sort fast and small. The order is total, so descending
        // is the ascending order reversed.
        std::vector<LISTITEMINFO *> order;
        {
            // Gone before the rows are reordered, which has its own lists.
            const std::vector<int> sorted = CNameSortKey::SortedOrder(
                m_model->RowCount(),
                [this, f](int row) { return f->SortName(m_model->At(row)->item); },
                [this](int row) { return m_model->At(row)->item.IsFolder(); });
            order.reserve(sorted.size());
            for (int index : sorted)
                order.push_back(m_model->At(index));
        }
        if (!m_ascending)
            std::reverse(order.begin(), order.end());
        m_model->ApplyOrder(order);
    } else {
        m_model->Sort(compare);
    }
    SetRedraw(true);
}

bool CShellListCtrl::SortAppendedRows(
    const std::function<int(const LISTITEMINFO &, const LISTITEMINFO &)> &compare, bool threadSafe)
{
    // Rows in order up to the first that is not: after a re-read, the rows
    // that were there, with the new ones behind them.
    const int count = m_model->RowCount();
    const int sorted = FirstOutOfOrder(count, threadSafe,
        [&](int row) { return compare(*m_model->At(row - 1), *m_model->At(row)) < 0; });
    if (sorted == count)
        return true;
    // Only a short tail is worth placing one by one.
    if (qint64(count - sorted) * 8 > count)
        return false;
    const auto less
        = [&compare](const LISTITEMINFO *a, const LISTITEMINFO *b) { return compare(*a, *b) < 0; };
    std::vector<LISTITEMINFO *> tail;
    tail.reserve(size_t(count - sorted));
    for (int row = sorted; row < count; ++row)
        tail.push_back(m_model->At(row));
    std::sort(tail.begin(), tail.end(), less);
    // Each tail row goes after the rows before it, found by halving.
    std::vector<LISTITEMINFO *> order;
    order.reserve(size_t(count));
    int from = 0;
    const auto rowRecord = [this](int row) { return m_model->At(row); };
    for (LISTITEMINFO *info : tail) {
        const auto rows = std::views::iota(from, sorted);
        const int at
            = from + int(std::ranges::upper_bound(rows, info, less, rowRecord) - rows.begin());
        for (; from < at; ++from)
            order.push_back(m_model->At(from));
        order.push_back(info);
    }
    for (; from < sorted; ++from)
        order.push_back(m_model->At(from));
    m_model->ApplyOrder(order);
    return true;
}

void CShellListCtrl::OnHeaderClicked(int logical)
{
    const qsizetype position = m_headerColumns.indexOf(logical);
    if (position >= 0)
        SortByHeader(int(position), m_ascending);
}

// ---- opening ----------------------------------------------------------------

namespace {

// One line per item in a message that names several.
QString FailureLine(const CItemIdList &item, const QString &reason)
{
    return CShellNamespace::DisplayName(item, SHGDN_INFOLDER) + QStringLiteral(": ")
        + reason.simplified();
}

} // namespace

bool CShellListCtrl::OpenItem(int position, bool mayEnterFolders, QStringList *failures)
{
    const LISTITEMINFO *info = m_model->At(position);
    if (!info || !m_folderObject)
        return false;
    const CShellItem item = info->item;
    const CItemIdList absolute = m_folderObject->ChildId(item);
    const auto fail = [&](const QString &reason, const QString &alone) {
        if (failures)
            failures->append(FailureLine(absolute, reason));
        else
            CMessageBox::Show(this, alone);
    };
    if ((m_folderObject->GetAttributesOf(item, SFGAO_FOLDER) & SFGAO_FOLDER)) {
        if (!mayEnterFolders)
            return false;
        EnterFolder(absolute);
        return true;
    }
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

bool CShellListCtrl::EnterFolder(const CItemIdList &target)
{
    const CItemIdList previous = m_folder;
    const bool hadFolder = m_hasFolder;
    const int previousColumn = m_sortColumn;
    const bool previousAscending = m_ascending;
    if (NavigateTo(target)) {
        SortByColumn(m_sortColumn, m_ascending);
        NotifyOwner();
        return true;
    }
    const QString error = m_lastError;
    ReportOpenFailure(target);
    // Stay where the user was rather than show an empty list under the
    // old folder's name.
    if (hadFolder && NavigateTo(previous))
        SortByColumn(previousColumn, previousAscending);
    m_lastError = error;
    return false;
}

void CShellListCtrl::ReportOpenFailure(const CItemIdList &folder)
{
    CMessageBox::Show(this,
        Tr("フォルダーを開けません。\n")
            + CShellName::ForDisplay(CShellNamespace::ParsingName(folder))
            + (m_lastError.isEmpty() ? QString() : QLatin1Char('\n') + m_lastError));
}

void CShellListCtrl::NotifyOwner()
{
    if (!m_owner)
        return;
    // The folder is valid only during the call, as the owner expects.
    const CItemIdList folder = m_folder;
    CMessageEvent e(ListChangeNotify(), quintptr(&folder), 0);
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

void CShellListCtrl::SetIconMode(int mode)
{
    mode = qBound(0, mode, 3);
    ActiveView()->scrollToTop();
    m_sharedIconMode.store(mode);
    m_sharedThumbnailWidth.store(m_thumbnailSize);
    m_sharedThumbnailHeight.store(m_thumbnailSize);
    if (mode == IconThumbnail)
        RebuildThumbnailList();
    m_iconMode = mode;
    m_model->ResetImages();
    UpdateViewGeometry();
}

void CShellListCtrl::SetThumbnailSize(int size)
{
    m_thumbnailSize = qBound(16, size, 512);
    m_sharedThumbnailWidth.store(m_thumbnailSize);
    m_sharedThumbnailHeight.store(m_thumbnailSize);
}

void CShellListCtrl::SetLayout(int layout)
{
    if (layout < LayoutIcon || layout > LayoutTile)
        return;
    QHeaderView *before = Header();
    m_layout = layout;
    QHeaderView *after = Header();
    if (before != after)
        SyncHeaders(before, after);
    m_stack->setCurrentWidget(
        layout == LayoutDetails ? static_cast<QWidget *>(m_details) : m_listView);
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
    m_listView->setWrapping(true);
    m_listView->setResizeMode(QListView::Adjust);
    UpdateViewGeometry();
}

void CShellListCtrl::SyncHeaders(QHeaderView *from, QHeaderView *to)
{
    if (m_columns.Count() > 0)
        to->restoreState(from->saveState());
}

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

void CShellListCtrl::OnCellPainted(const QModelIndex &index)
{
    LISTITEMINFO *info = m_model->At(index.row());
    if (!info || !m_folderObject)
        return;
    const int modelColumn = index.column();
    if (modelColumn < 0 || modelColumn >= m_columns.Count())
        return;
    if (m_model->Texts().MarkRequested(info->id, modelColumn)) {
        LISTITEMTEXTINFO request;
        request.absolute = m_folderObject->ChildId(info->item);
        request.item = info->item;
        request.column = m_columns.At(modelColumn).column;
        request.id = info->id;
        request.subItem = modelColumn;
        QueueTextRequest(request);
        WakeTextWorker();
    }
    if (modelColumn == 0 && !info->imageRequested) {
        info->imageRequested = true;
        info->image = -1;
        if (m_iconMode == IconThumbnail && MarkRequested(info->id))
            return;
        LISTITEMICONINFO request;
        request.absolute = m_folderObject->ChildId(info->item);
        request.item = info->item;
        request.id = info->id;
        QueueIconRequest(request);
    }
}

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

bool CShellListCtrl::event(QEvent *e)
{
    if (m_workers->HandleEvent(e))
        return true;
    if (e->type() == CListEnumJob::EventType()) {
        OnEnumerated(static_cast<CListEnumEvent *>(e));
        return true;
    }
    if (e->type() == ChangeNotifyEvent()) {
        OnShellChangeNotify(*static_cast<CShellChangeEvent *>(e));
        return true;
    }
    if (e->type() == FileOperationNotify()) {
        const auto *m = static_cast<CMessageEvent *>(e);
        RefreshItems({.noValidation = m->WParam() == kNoValidationCode, .updateTexts = true});
        return true;
    }
    return QWidget::event(e);
}

// ---- operations other parts fill ------------------------------------------

bool CShellListCtrl::ExecuteMenuId(int)
{
    return false;
}

bool CShellListCtrl::ExecuteCommand(const QString &name)
{
    if (ExecuteLayoutCommand(name) || ExecuteSelectionCommand(name)
        || CListTransferCommands::Execute(*this, name))
        return true;
    if (name == QLatin1String("Refresh")) {
        RefreshItems({.reSort = true, .updateTexts = true});
        return true;
    }
    if (name == QLatin1String("Rename")) {
        const int row = ActiveView()->currentIndex().row();
        if (row >= 0)
            StartRenameItem(row);
        return true;
    }
    if (name == QLatin1String("Undo")) {
        UndoLastOperation();
        return true;
    }
    if (name == QLatin1String("Property")) {
        ShowProperties();
        return true;
    }
    if (name == QLatin1String("ColDetails")) {
        CColDetailsDlg dialog(this);
        dialog.SetColumns(&m_columns);
        if (dialog.exec() == QDialog::Accepted)
            ApplyColumnVisibility();
        return true;
    }
    if (name == QLatin1String("ColAutoSize")) {
        FitColumns();
        return true;
    }
    if (name == QLatin1String("UpOneLevel")) {
        // The root has no parent: the list stays where it is.
        if (m_hasFolder && m_folder.Count() > 0)
            EnterFolder(m_folder.Parent());
        return true;
    }
    return false;
}

bool CShellListCtrl::ExecuteSelectionCommand(const QString &name)
{
    QItemSelectionModel *selection = ActiveView()->selectionModel();
    const int rows = m_model->RowCount();
    const QItemSelection all = rows > 0
        ? QItemSelection(m_model->index(0, 0), m_model->index(rows - 1, 0))
        : QItemSelection();
    const auto rowFlags = QItemSelectionModel::Rows;
    if (name == QLatin1String("SelectAll")) {
        selection->select(all, QItemSelectionModel::ClearAndSelect | rowFlags);
    } else if (name == QLatin1String("UnselectAll")) {
        selection->clearSelection();
    } else if (name == QLatin1String("SelectInvert")) {
        selection->select(all, QItemSelectionModel::Toggle | rowFlags);
    } else if (name == QLatin1String("CheckAll")) {
        m_model->UpdateChecks([](bool) { return true; });
    } else if (name == QLatin1String("UncheckAll")) {
        m_model->UpdateChecks([](bool) { return false; });
    } else if (name == QLatin1String("CheckInvert")) {
        m_model->UpdateChecks([](bool checked) { return !checked; });
    } else if (name == QLatin1String("CheckSelect")) {
        QItemSelection checked;
        for (int row = 0; row < rows; ++row) {
            if (m_model->At(row)->checked)
                checked.select(m_model->index(row, 0), m_model->index(row, 0));
        }
        selection->select(checked, QItemSelectionModel::ClearAndSelect | rowFlags);
    } else if (name == QLatin1String("ColCheckAll") || name == QLatin1String("ColUncheckAll")) {
        // The name column is never hidden.
        m_columns.SetAllVisible(name == QLatin1String("ColCheckAll"));
        ApplyColumnVisibility();
    } else {
        return false;
    }
    return true;
}

void CShellListCtrl::BuildMenuCommands()
{ }
void CShellListCtrl::AddOpenMenus(QMenu *)
{ }
void CShellListCtrl::AddViewMenus(QMenu *)
{ }
void CShellListCtrl::AddListMenus(QMenu *)
{ }
void CShellListCtrl::QueueTextRequest(const LISTITEMTEXTINFO &request)
{
    m_workers->QueueText(request);
}
void CShellListCtrl::QueueIconRequest(const LISTITEMICONINFO &request)
{
    m_workers->QueueIcon(request);
}
// Queuing wakes the text worker.
void CShellListCtrl::WakeTextWorker()
{ }
void CShellListCtrl::ClearWorkerQueues()
{
    m_workers->Clear();
}
void CShellListCtrl::QueueValidation(bool keepTexts)
{
    m_workers->QueueValidation(keepTexts, std::move(m_preparedValidation));
}
void CShellListCtrl::StopDirectoryWatcher()
{ }
void CShellListCtrl::OnShellChangeNotify(const CShellChangeEvent &event)
{
    m_workers->OnShellChange(event);
}
bool CShellListCtrl::MarkRequested(int id)
{
    return m_workers->Thumbnails().MarkRequested(id);
}
void CShellListCtrl::RebuildThumbnailList()
{
    m_workers->Thumbnails().SetCellSize(m_thumbnailSize, m_thumbnailSize);
    m_workers->Thumbnails().Rebuild();
}
QVariant CShellListCtrl::ThumbnailImage(const LISTITEMINFO &info) const
{
    return m_workers->ThumbnailImage(info);
}
bool CShellListCtrl::StartFolderSize(int row)
{
    return m_workers->StartFolderSize(row);
}
void CShellListCtrl::SetAutoRefresh(bool on)
{
    m_workers->SetAutoRefresh(on);
}
bool CShellListCtrl::AutoRefresh() const
{
    return m_workers->AutoRefresh();
}
void CShellListCtrl::StartRenameItem(int row)
{
    m_rename->Begin(row);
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
    QAbstractItemView *view = ActiveView();
    const QModelIndex index = m_model->index(row, 0);
    if (!index.isValid())
        return {};
    const QRect cell = view->visualRect(index);
    if (!cell.isValid())
        return {};
    if (m_layout == LayoutTile) {
        // The tile's check box, icon and lines fill its cell.
        return textOnly ? m_delegate->TileGeometry(view, index).name : cell.adjusted(4, 4, -4, -4);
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
    const QVariant check = index.data(Qt::CheckStateRole);
    if (check.isValid()) {
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        opt.checkState = check.value<Qt::CheckState>();
    }
    const bool top = view == m_listView && m_listView->viewMode() == QListView::IconMode;
    opt.decorationPosition = top ? QStyleOptionViewItem::Top : QStyleOptionViewItem::Left;
    // As the list view lays its items out for the delegate.
    opt.displayAlignment = top ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
    const bool wrap = top && m_listView->wordWrap();
    if (wrap)
        opt.features |= QStyleOptionViewItem::WrapText;
    const QStyle *style = view->style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, view);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    QRect used;
    if (top) {
        used = opt.fontMetrics
                   .boundingRect(text.adjusted(margin, 0, -margin, 0),
                       Qt::AlignCenter | (wrap ? Qt::TextWordWrap : 0), opt.text)
                   .adjusted(-margin, 0, margin, 0)
            & text;
    } else {
        const int width
            = qMin(text.width(), opt.fontMetrics.horizontalAdvance(opt.text) + 2 * margin);
        used = QRect(text.left(), text.top(), qMax(width, 1), text.height());
    }
    if (textOnly)
        return used & cell;
    QRect whole = used | style->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, view);
    if (check.isValid())
        whole |= style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, view);
    return whole & cell;
}

int CShellListCtrl::HitTestLabel(const QPoint &viewportPos) const
{
    const QModelIndex index = ActiveView()->indexAt(viewportPos);
    if (!index.isValid())
        return -1;
    return LabelRect(index.row()).contains(viewportPos) ? index.row() : -1;
}

bool CShellListCtrl::WantsKey(const QKeyEvent *event) const
{
    return !CListKeyTable::CommandOf(CListKeyTable::KeyString(event)).isEmpty();
}

bool CShellListCtrl::PreTranslateKey(QKeyEvent *event)
{
    const QString key = CListKeyTable::KeyString(event);
    const QString command = CListKeyTable::CommandOf(key);
    if (command.isEmpty())
        return false;
    if (command == QLatin1String("Enter"))
        OpenSelection();
    else
        ExecuteCommand(command);
    return CListKeyTable::Consumes(key);
}

bool CShellListCtrl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_details || watched == m_listView) {
        const QEvent::Type type = event->type();
        // Keys the rename box leaves reach the view too; they stay the box's.
        if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || IsRenaming())
            return QWidget::eventFilter(watched, event);
        if (PreTranslateEvent(event))
            return true;
        return type == QEvent::KeyPress
            && CListKeyTable::ViewRepeats(
                CListKeyTable::KeyString(static_cast<QKeyEvent *>(event)));
    }
    const QEvent::Type type = event->type();
    if (watched != ActiveView()->viewport()
        || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
            && type != QEvent::MouseButtonDblClick))
        return QWidget::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        EndRename(true);
        switch (mouse->button()) {
        case Qt::LeftButton:
            m_rename->NotePress(HitTestLabel(mouse->position().toPoint()));
            return OnLeftButtonDown(mouse);
        case Qt::RightButton:
            return OnRightButtonDown(mouse);
        case Qt::MiddleButton:
            return OnMiddleButtonDown(mouse);
        default:
            return false;
        }
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier)
            m_rename->NoteClick(HitTestLabel(mouse->position().toPoint()));
        return false;
    case QEvent::MouseButtonDblClick:
        m_rename->ForgetClick();
        return mouse->button() == Qt::LeftButton && OnDoubleClick(mouse);
    default:
        return QWidget::eventFilter(watched, event);
    }
}

bool CShellListCtrl::OnLeftButtonDown(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Beside the name a details row is empty space, as in the other layouts.
    if (m_layout == LayoutDetails && HitTestLabel(pos) < 0 && m_details->indexAt(pos).isValid()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
        m_details->setFocus(Qt::MouseFocusReason);
        m_details->selectionModel()->clearSelection();
        return true;
    }
    return false;
}

bool CShellListCtrl::OnRightButtonDown(QMouseEvent *event)
{
    QAbstractItemView *view = ActiveView();
    view->setFocus(Qt::MouseFocusReason);
    const int row = HitTestLabel(event->position().toPoint());
    if (row >= 0 && !view->selectionModel()->isRowSelected(row, {})) {
        view->selectionModel()->setCurrentIndex(m_model->index(row, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // The view's own press would select any cell of a row.
    return true;
}

bool CShellListCtrl::OnMiddleButtonDown(QMouseEvent *)
{
    return false;
}

bool CShellListCtrl::OnDoubleClick(QMouseEvent *event)
{
    const int row = HitTestLabel(event->position().toPoint());
    if (row < 0) {
        ExecuteCommand(QStringLiteral("UpOneLevel"));
        return true;
    }
    const QList<int> selected = SelectedRows();
    return OpenItem(selected.isEmpty() ? row : selected.front(), true);
}

void CShellListCtrl::OpenSelection()
{
    const int focused = ActiveView()->currentIndex().row();
    const QList<int> selected = SelectedRows();
    // Many files without an application make one message, not a box each.
    QStringList failures;
    for (int row : selected) {
        if (row == focused || OpenItem(row, false, &failures))
            continue;
        // A folder (or a link to one) goes to the system's folder handler.
        const LISTITEMINFO *info = m_model->At(row);
        if (!info || !m_folderObject)
            continue;
        CItemIdList target = m_folderObject->ChildId(info->item);
        if (CShellExecute::IsShortcut(target)) {
            if (const std::optional<CItemIdList> resolved = CShellExecute::ResolveLink(target))
                target = *resolved;
        }
        CShellError error;
        if (!CShellExecute::OpenFolder(target, &error))
            failures.append(FailureLine(target, CShellErrorText::Message(error)));
    }
    if (focused >= 0 && selected.contains(focused))
        OpenItem(focused, true, &failures);
    if (!failures.isEmpty()) {
        CMessageBox::Show(
            this, Tr("次の項目を開けませんでした。\n") + failures.join(QLatin1Char('\n')));
    }
}

int CShellListCtrl::CheckRename(int row, const QString &newName, QString *error) const
{
    const LISTITEMINFO *info = m_model->At(row);
    QString problem;
    if (!info || !m_folderObject)
        problem = Tr("項目が見つかりません。");
    else if (newName
        == m_folderObject->GetDisplayNameOf(info->item, SHGDN_INFOLDER | SHGDN_FOREDITING))
        return 0;
    else
        problem = CShellErrorText::Message(CShellFolder::CheckNewName(newName));
    if (problem.isEmpty())
        return 1;
    if (error)
        *error = problem;
    return -1;
}

bool CShellListCtrl::RenameItem(int row, const QString &newName, QString *error)
{
    const int check = CheckRename(row, newName, error);
    if (check <= 0)
        return check == 0;
    CShellItem renamed;
    CShellError why;
    if (!m_folderObject->SetNameOf(m_model->At(row)->item, newName, &renamed, &why)) {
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
    return m_rename->IsEditing();
}

QLineEdit *CShellListCtrl::RenameEdit() const
{
    return m_rename->Edit();
}

void CShellListCtrl::EndRename(bool accept)
{
    m_rename->End(accept);
}

int CShellListCtrl::RenameClickDelay()
{
    return CListRename::ClickDelay();
}

bool CShellListCtrl::RenamesOnWorker() const
{
    return EnumeratesOnWorker(m_folder);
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
    m_undo->Start();
}

void CShellListCtrl::ShowProperties()
{
    if (!m_folderObject)
        return;
    // The dialogs open over the list; a tip left up would cover them.
    m_infoTip->Hide();
    // One dialog per item; a few at most, however many are selected.
    constexpr int kMaxDialogs = 8;
    const QList<int> rows = SelectedRows();
    for (qsizetype i = 0; i < rows.size() && i < kMaxDialogs; ++i) {
        if (const LISTITEMINFO *info = m_model->At(rows[i]))
            CPropertiesDialog::ShowFor(m_folderObject->ChildId(info->item), this);
    }
}

void CShellListCtrl::FitColumns()
{
    // The details view measures the painted rows; its widths go to both headers.
    for (int column : std::as_const(m_headerColumns)) {
        m_details->resizeColumnToContents(column);
        m_allViewsHeader->resizeSection(column, m_details->horizontalHeader()->sectionSize(column));
    }
    UpdateViewGeometry();
}
