#include "CShellListFolder.h"

#include "CListEnumJob.h"
#include "CShellListModel.h"
#include "CShellListWorkers.h"
#include "IListFolderView.h"

#include "platform/CRegisteredMessage.h"
#include "platform/CWildcard.h"
#include "platform/Tr.h"
#include "shellkit/CShellErrorText.h"
#include "shellkit/core/CFileSystemFolder.h"
#include "shellkit/core/CGioFolder.h"
#include "shellkit/core/CNameSortKey.h"
#include "shellkit/core/CSHChangeNotifyRegister.h"
#include "shellkit/core/CShellChangeEvent.h"
#include "shellkit/core/CShellFolder.h"
#include "shellkit/core/CShellName.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/CShellSettings.h"

#include <algorithm>
#include <ranges>
#include <thread>
#include <typeinfo>

namespace {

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

QEvent::Type CShellListFolder::ChangeNotifyEvent()
{
    static const QEvent::Type type
        = CRegisteredMessage::Register(QStringLiteral("CShellListCtrl::ChangeNotify"));
    return type;
}

CShellListFolder::CShellListFolder(IListFolderView *view, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_workers(std::make_unique<CShellListWorkers>(static_cast<IListWorkerSink *>(this)))
    , m_model(new CShellListModel(&m_columns, this))
    , m_notify(std::make_unique<CSHChangeNotifyRegister>(this, ChangeNotifyEvent()))
    , m_channel(CJobChannel::Open(this))
{
    (void)CListEnumJob::EventType();
    m_model->SetKeyFunction([this](const CShellItem &item) { return ItemKey(&item); });
}

CShellListFolder::~CShellListFolder()
{
    Close();
}

void CShellListFolder::Close()
{
    m_workers->Stop();
    CancelWorkerEnumeration();
    m_channel->Close();
}

bool CShellListFolder::HandleEvent(QEvent *e)
{
    if (m_workers->HandleEvent(e))
        return true;
    if (e->type() == CListEnumJob::EventType()) {
        OnEnumerated(static_cast<CListEnumEvent *>(e));
        return true;
    }
    if (e->type() == ChangeNotifyEvent()) {
        m_view->OnShellChangeNotify(*static_cast<CShellChangeEvent *>(e));
        return true;
    }
    return false;
}

bool CShellListFolder::event(QEvent *e)
{
    return HandleEvent(e) || QObject::event(e);
}

void CShellListFolder::SetSortOrder(int column, bool ascending)
{
    m_sortColumn = column;
    m_ascending = ascending;
}

void CShellListFolder::Release()
{
    m_view->StopDirectoryWatcher();
    m_notify->Deregister();
    m_view->ClearWorkerQueues();
    // Answers of enumerations still running are for the old folder.
    CancelWorkerEnumeration();
    ++m_serial;
    m_enumerating = false;
    m_pendingRefresh.reset();

    m_model->Clear();
    m_columns.Clear();
    m_model->ColumnsChanged();
    m_model->SetFolder(nullptr);
    m_folderObject.reset();
    m_folder = CItemIdList();
    m_hasFolder = false;
    m_lastError.clear();
}

bool CShellListFolder::Bind(const CItemIdList &folder)
{
    // Only the root is the desktop; a folder that cannot be bound is an error,
    // never the desktop's items under another folder's name.
    m_folderObject = BindFolderObject(folder);
    if (!m_folderObject) {
        m_lastError = Tr("フォルダーが見つかりません。");
        return false;
    }
    m_folder = folder;
    m_hasFolder = true;
    m_model->SetFolder(m_folderObject.get());
    return true;
}

std::unique_ptr<CShellFolder> CShellListFolder::BindFolderObject(const CItemIdList &folder) const
{
    if (!m_view->EnumeratesOnWorker(folder))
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

quint32 CShellListFolder::EnumFlags() const
{
    quint32 flags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
    if (CShellSettings::ShowAllObjects())
        flags |= SHCONTF_INCLUDEHIDDEN;
    return flags;
}

bool CShellListFolder::Enumerate()
{
    if (m_view->EnumeratesOnWorker(m_folder)) {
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

void CShellListFolder::InsertEnumerated(QList<CShellItem> &items)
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

void CShellListFolder::RegisterChangeNotify()
{
    if (m_hasFolder && !m_notify->IsRegistered())
        m_notify->Register(m_folder, CSHChangeNotifyRegister::DefaultEvents);
}

bool CShellListFolder::UsesNameKeys() const
{
    // A local folder's in-folder parsing name is the entry's name itself.
    return m_folderObject && typeid(*m_folderObject) == typeid(CFileSystemFolder);
}

QString CShellListFolder::ItemKey(const CShellItem *item) const
{
    if (!item || !m_folderObject)
        return {};
    if (UsesNameKeys())
        return item->Name();
    // Exact, never lower-cased: "README" and "readme" are two files here.
    const QString key = m_folderObject->GetDisplayNameOf(*item, SHGDN_INFOLDER | SHGDN_FORPARSING);
    return key.isEmpty() ? item->Name() : key;
}

bool CShellListFolder::PassesFilter(const CShellItem &item) const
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

void CShellListFolder::OnChangesSettled()
{
    try {
        RefreshItems({});
    } catch (...) {
        m_view->ShowFolderMessage(QStringLiteral("ShellList OnShellChange failed"), false);
    }
}

void CShellListFolder::OnFolderGone()
{
    m_view->OnFolderGone();
}

void CShellListFolder::ShowWorkerError(const QString &text)
{
    m_view->ShowFolderMessage(text, true);
}

int CShellListFolder::ModelColumnOf(int folderColumn) const
{
    return m_columns.ModelColumnOf(folderColumn);
}

bool CShellListFolder::IsColumnShown(int modelColumn) const
{
    return m_view->IsColumnShown(modelColumn);
}

bool CShellListFolder::IsRowVisible(int row) const
{
    return m_view->IsRowVisible(row);
}

int CShellListFolder::GetIconMode() const
{
    return m_view->GetIconMode();
}

bool CShellListFolder::ShowsThumbnails() const
{
    return m_view->ShowsThumbnails();
}

int CShellListFolder::SizeColumn() const
{
    return m_view->SizeColumn();
}

bool CShellListFolder::SetItemTextById(int id, int modelColumn, const QString &text)
{
    return m_model->SetText(id, modelColumn, text);
}

int CShellListFolder::DeleteItemsById(const QList<int> &ids)
{
    return m_model->RemoveIds(ids);
}

void CShellListFolder::RefreshItems(const CListRefreshOptions &options)
{
    m_view->SetRedraw(false);
    if (!m_hasFolder || !m_folderObject) {
        m_view->SetRedraw(true);
        return;
    }
    if (m_view->EnumeratesOnWorker(m_folder)) {
        // One answer at a time; a refresh asked for meanwhile runs after it.
        m_pendingRefresh = options;
        if (!m_enumerating)
            StartWorkerEnumeration();
        m_view->SetRedraw(true);
        return;
    }
    MergeState state = BeginMerge(options.noValidation);
    if (!m_folderObject->EnumObjectsInBatches(
            EnumFlags(), [&](QList<CShellItem> &batch) { MergeBatch(batch, state); })) {
        m_view->SetRedraw(true);
        return;
    }
    FinishMerge(state, options);
}

void CShellListFolder::MergeEnumerated(QList<CShellItem> &items, const CListRefreshOptions &options)
{
    MergeState state = BeginMerge(options.noValidation);
    MergeBatch(items, state);
    FinishMerge(state, options);
}

CShellListFolder::MergeState CShellListFolder::BeginMerge(bool noValidation) const
{
    MergeState state;
    if (!noValidation) {
        state.validation.resize(size_t(m_model->RowCount()));
        state.seen.assign(size_t(m_model->RowCount()), false);
    }
    return state;
}

void CShellListFolder::MergeBatch(QList<CShellItem> &batch, MergeState &state)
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

void CShellListFolder::FinishMerge(MergeState &state, const CListRefreshOptions &options)
{
    m_view->SetRedraw(false);
    const int before = m_model->RowCount();
    m_model->Append(std::move(state.added), state.keys);
    const int lastAdded = m_model->RowCount() > before ? m_model->RowCount() - 1 : -1;
    m_view->WakeTextWorker();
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
        m_view->QueueValidation(!options.updateTexts);
        m_preparedValidation.clear();
    }
    m_view->SetRedraw(true);
    if (options.renameNew && lastAdded >= 0) {
        m_view->OnNewRowToName(lastAdded);
    }
    if (options.reSort)
        SortItems();
}

void CShellListFolder::StartWorkerEnumeration()
{
    m_enumerating = true;
    m_enumCancel = std::make_shared<CShellCancel>();
    CListEnumJob::Start(m_channel, m_folder, EnumFlags(), m_serial, m_enumCancel);
}

void CShellListFolder::CancelWorkerEnumeration()
{
    if (m_enumCancel)
        m_enumCancel->Cancel();
    m_enumCancel.reset();
}

void CShellListFolder::OnEnumerated(CListEnumEvent *event)
{
    if (event->Serial() != m_serial)
        return;
    m_enumerating = false;
    m_enumCancel.reset();
    if (!event->Ok()) {
        m_pendingRefresh.reset();
        m_lastError = event->Error();
        m_view->OnEnumerationFinished(false);
        return;
    }
    if (const std::optional<CListRefreshOptions> r = m_pendingRefresh) {
        m_pendingRefresh.reset();
        MergeEnumerated(event->Items(), *r);
    } else {
        m_view->SetRedraw(false);
        InsertEnumerated(event->Items());
        m_view->WakeTextWorker();
        SortItems();
        m_view->SetRedraw(true);
        RegisterChangeNotify();
    }
    m_view->OnEnumerationFinished(true);
}

// ---- sorting ----------------------------------------------------------------

void CShellListFolder::SortItems()
{
    if (!m_folderObject || m_model->RowCount() < 2)
        return;
    m_view->SetRedraw(false);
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
    m_view->SetRedraw(true);
}

bool CShellListFolder::SortAppendedRows(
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
