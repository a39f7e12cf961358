/*
 * Keeps the list's records in display order and serves them to Qt views, with rows also reachable
 * by id and by item key. m_rows owns the records, m_idToRow turns an id into its row, m_map turns
 * a key into an id, and m_texts holds cell texts by id. Append, removal, renaming and sorting must
 * keep these in step and wrap each change in the matching Qt signals. Worker results come in by
 * id, so one for a row that has gone finds nothing and is dropped.
 */
#include "CShellListModel.h"

#include "shellkit/core/CShellFolder.h"
#include "shellkit/core/CShellName.h"

#include <algorithm>

// One heap block size smaller per row of a large folder.
static_assert(sizeof(void *) != 8 || sizeof(LISTITEMINFO) <= 88);

namespace {
constexpr int kNameLimit = 255;
constexpr int kRightAlignedType = 2; // state & 0xF: integer
} // namespace

CShellListModel::CShellListModel(const CColDispInfo *columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(columns), m_map([this](int id) {
        // The key table turns an id back into its key through this callback, so a record's item
        // must still be reachable, and still hold its old name, while its key is looked up or
        // removed. An unknown id gives a null string.
        const LISTITEMINFO *info = RecordOfId(id);
        return info ? KeyOf(info->item) : QString();
    })
{ }

CShellListModel::~CShellListModel() = default;

void CShellListModel::Clear()
{
    beginResetModel();
    m_rows.clear();
    m_map.Clear();
    m_texts.Clear();
    m_idToRow.clear();
    // Ids are not reused across folders. After ids 1 to 100 the base becomes 101, so a late worker
    // result for id 40 falls below it and RowOfId answers -1.
    m_idBase = m_nextId;
    endResetModel();
}

void CShellListModel::ColumnsChanged()
{
    // Known texts are stored by model column, so they mean nothing under a new column layout and
    // go with the reset. The count is copied here, and the bounds checks use that copy until the
    // next call.
    beginResetModel();
    m_columnCount = m_columns->Count();
    m_texts.Clear();
    endResetModel();
}

void CShellListModel::Append(
    std::vector<std::unique_ptr<LISTITEMINFO>> records, const QStringList &keys)
{
    if (records.empty())
        return;
    const int first = RowCount();
    // Appended batch by batch while a folder is read: grow by doubling, not
    // to the exact size each time.
    const size_t needed = m_rows.size() + records.size();
    if (needed > m_rows.capacity()) {
        m_rows.reserve(std::max(needed, 2 * m_rows.capacity()));
        m_idToRow.reserve(std::max(needed, 2 * m_idToRow.capacity()));
    }
    m_map.Reserve(size_t(m_map.Size()) + records.size());
    // Count what is really added first: begin/endInsertRows must agree.
    // Each record takes its id when entered, so two equal keys in one batch
    // keep one row; the key table finds the batch's records through m_pending.
    std::vector<std::unique_ptr<LISTITEMINFO>> accepted;
    accepted.reserve(records.size());
    m_pending = &accepted;
    for (size_t i = 0; i < records.size(); ++i) {
        // With m_nextId at 10 and keys a, b, a, the records get 10, 11 and 12. Insert answers 10
        // for the third, so that record is destroyed, id 12 stays free for the next one, and
        // m_nextId ends at 12.
        const int id = m_nextId + int(accepted.size());
        records[i]->id = id;
        accepted.push_back(std::move(records[i]));
        if (m_map.Insert(keys[qsizetype(i)], id) != id)
            accepted.pop_back();
    }
    m_pending = nullptr;
    if (accepted.empty())
        return;
    beginInsertRows({}, first, first + int(accepted.size()) - 1);
    for (auto &r : accepted) {
        // RowCount() is read before the record is added, so it is the row the record is about to
        // take. One entry for each accepted id keeps the size of m_idToRow equal to m_nextId -
        // m_idBase.
        m_idToRow.push_back(RowCount());
        m_rows.push_back(std::move(r));
    }
    m_nextId += int(accepted.size());
    endInsertRows();
}

bool CShellListModel::RemoveRow(int row)
{
    LISTITEMINFO *info = At(row);
    if (!info)
        return false;
    beginRemoveRows({}, row, row);
    Forget(*info);
    m_rows.erase(m_rows.begin() + row);
    // The rows behind the removed one have moved up by one. Their ids are mapped again before
    // endRemoveRows(), because its signal may make listeners look rows up by id.
    RebuildIdIndex(row);
    endRemoveRows();
    return true;
}

bool CShellListModel::Rekey(int row, const CShellItem &item, const QString &key)
{
    LISTITEMINFO *info = At(row);
    if (!info)
        return false;
    const int other = m_map.Find(key);
    if (other && other != info->id) {
        // Left from an item of that name that no longer exists: the rename
        // replaced nothing.
        const int id = info->id;
        RemoveRow(RowOfId(other));
        row = RowOfId(id);
    }
    // The old key is computed from the item still in the record, so the map entry has to go before
    // the item is replaced. The new item must be in place before Insert, as the key table may ask
    // for this id's key.
    m_map.Remove(KeyOf(info->item), info->id);
    info->item = item;
    m_map.Insert(key, info->id);
    m_texts.Forget(info->id);
    info->image = -1;
    info->imageRequested = false;
    RowChanged(row);
    return true;
}

void CShellListModel::Forget(const LISTITEMINFO &info)
{
    m_map.Remove(KeyOf(info.item), info.id);
    m_texts.Forget(info.id);
    // The id keeps its slot, marked -1, so the slots of later ids do not shift.
    m_idToRow[size_t(info.id - m_idBase)] = -1;
}

QString CShellListModel::KeyOf(const CShellItem &item) const
{
    return m_keyOf ? m_keyOf(item) : item.Name();
}

int CShellListModel::RemoveIds(const QList<int> &ids)
{
    std::vector<int> rows;
    rows.reserve(size_t(ids.size()));
    for (int id : ids) {
        const int row = RowOfId(id);
        if (row >= 0)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Contiguous runs from the end, so earlier row numbers stay valid.
    for (size_t end = rows.size(); end > 0;) {
        // Rows 2, 3 and 7 go as 7 to 7 first and then as 2 to 3, which gives two remove signals
        // instead of three.
        size_t begin = end - 1;
        while (begin > 0 && rows[begin - 1] == rows[begin] - 1)
            --begin;
        const int first = rows[begin];
        const int last = rows[end - 1];
        beginRemoveRows({}, first, last);
        for (int row = first; row <= last; ++row)
            Forget(*m_rows[size_t(row)]);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        endRemoveRows();
        end = begin;
    }
    if (!rows.empty())
        RebuildIdIndex(rows.front());
    return int(rows.size());
}

const LISTITEMINFO *CShellListModel::RecordOfId(int id) const
{
    // Records of a batch being appended are not in m_rows yet. Their ids start at m_nextId, so the
    // distance from it is their place in the batch.
    if (m_pending && id >= m_nextId)
        return (*m_pending)[size_t(id - m_nextId)].get();
    return At(RowOfId(id));
}

int CShellListModel::RowOfId(int id) const
{
    // Subtracting in 64 bits cannot overflow. Id 0, which stands for no record, always lies below
    // the base and gives -1.
    const qint64 i = qint64(id) - m_idBase;
    if (i < 0 || i >= qint64(m_idToRow.size()))
        return -1;
    return m_idToRow[size_t(i)];
}

void CShellListModel::RebuildIdIndex(int fromRow)
{
    for (int row = fromRow; row < RowCount(); ++row)
        m_idToRow[size_t(m_rows[size_t(row)]->id - m_idBase)] = row;
}

void CShellListModel::Sort(const Comparator &compare)
{
    // Only plain pointers are sorted. The records stay owned by m_rows until ApplyOrder hands them
    // over in the new order.
    std::vector<LISTITEMINFO *> order;
    order.reserve(m_rows.size());
    for (const auto &r : m_rows)
        order.push_back(r.get());
    std::stable_sort(order.begin(), order.end(),
        [&compare](const LISTITEMINFO *a, const LISTITEMINFO *b) { return compare(*a, *b) < 0; });
    ApplyOrder(order);
}

void CShellListModel::ApplyOrder(const std::vector<LISTITEMINFO *> &order)
{
    Q_ASSERT(order.size() == m_rows.size());
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<int> idsBefore;
    idsBefore.reserve(before.size());
    // Persistent indexes, such as a view's selection, are remembered by record id, since their row
    // numbers mean nothing after the reorder. An index without a record gets 0 and becomes invalid
    // below.
    for (const QModelIndex &i : before)
        idsBefore.append(At(i.row()) ? At(i.row())->id : 0);

    // In place: a second row vector would add to the peak of a large sort.
    for (auto &r : m_rows)
        (void)r.release();
    for (size_t row = 0; row < order.size(); ++row)
        m_rows[row].reset(order[row]);
    RebuildIdIndex(0);

    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = RowOfId(idsBefore[i]);
        after.append(row < 0 ? QModelIndex() : index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool CShellListModel::SetText(int id, int modelColumn, const QString &text)
{
    const int row = RowOfId(id);
    if (row < 0 || modelColumn < 0 || modelColumn >= m_columnCount)
        return false;
    m_texts.SetText(id, modelColumn, text);
    const QModelIndex i = index(row, modelColumn);
    Q_EMIT dataChanged(i, i, {Qt::DisplayRole});
    return true;
}

bool CShellListModel::SetImage(int id, int image, int overlay)
{
    const int row = RowOfId(id);
    if (row < 0)
        return false;
    LISTITEMINFO *info = m_rows[size_t(row)].get();
    info->image = image;
    info->overlay = overlay;
    // Images are drawn in the first column only, so only that cell is announced.
    const QModelIndex i = index(row, 0);
    Q_EMIT dataChanged(i, i, {Qt::DecorationRole});
    return true;
}

void CShellListModel::ResetImages()
{
    for (const auto &r : m_rows) {
        r->image = -1;
        r->imageRequested = false;
    }
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0, 0), index(RowCount() - 1, 0), {Qt::DecorationRole});
}

void CShellListModel::ResetTexts(int row)
{
    // No signal is sent from here; the caller follows with RowChanged when the row has to be
    // repainted.
    if (LISTITEMINFO *info = At(row))
        m_texts.Forget(info->id);
}

void CShellListModel::RowChanged(int row)
{
    if (row >= 0 && row < RowCount() && m_columnCount > 0)
        Q_EMIT dataChanged(index(row, 0), index(row, m_columnCount - 1));
}

QString CShellListModel::NameText(const LISTITEMINFO &info) const
{
    QString name = m_folder ? m_folder->GetDisplayNameOf(info.item, SHGDN_INFOLDER)
                            : CShellName::ForDisplay(info.item.Name());
    if (name.size() > kNameLimit)
        name.truncate(kNameLimit);
    return name;
}

int CShellListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : RowCount();
}

int CShellListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant CShellListModel::data(const QModelIndex &index, int role) const
{
    const LISTITEMINFO *info = At(index.row());
    if (!info || index.column() >= m_columnCount)
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // A null text means none is known yet, while an empty one is a real answer and is returned
        // as it is. Until an answer comes, the first column shows the name from NameText and other
        // columns stay blank.
        if (QString text = m_texts.Text(info->id, column); !text.isNull())
            return text;
        return column == 0 ? QVariant(NameText(*info)) : QVariant(QString());
    case Qt::DecorationRole:
        // Negative image numbers mean there is nothing to draw, so the provider is asked only for
        // 0 and above.
        if (column == 0 && info->image >= 0 && m_imageProvider)
            return m_imageProvider(*info);
        return {};
    case Qt::TextAlignmentRole:
        // Only the low four bits of state hold the type: 0x12 & 0xF is 2, so that column is
        // aligned right whatever its higher bits say.
        if ((m_columns->At(column).state & 0xF) == kRightAlignedType)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::CheckStateRole:
        if (column == 0)
            return info->checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case ItemIdRole:
        return info->id;
    case IsNewRole:
        return int(info->isNew);
    default:
        return {};
    }
}

bool CShellListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    LISTITEMINFO *info = At(index.row());
    // Check marks are all that can be edited through the model. Renaming goes through Rekey,
    // although the first column is flagged as editable.
    if (!info || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    info->checked = value.toInt() == Qt::Checked;
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

void CShellListModel::UpdateChecks(const std::function<bool(bool)> &change)
{
    if (m_rows.empty())
        return;
    for (const auto &row : m_rows)
        row->checked = change(row->checked);
    Q_EMIT dataChanged(index(0, 0), index(RowCount() - 1, 0), {Qt::CheckStateRole});
}

QVariant CShellListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columnCount)
        return {};
    const COLDISPINFO &c = m_columns->At(section);
    if (role == Qt::DisplayRole)
        return c.title;
    if (role == Qt::TextAlignmentRole && (c.state & 0xF) == kRightAlignedType)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags CShellListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
    return f;
}
