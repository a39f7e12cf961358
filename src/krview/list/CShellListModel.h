#pragma once

#include "CColDispInfo.h"
#include "CListKeyIndex.h"
#include "CRowTextTable.h"
#include "LISTITEMINFO.h"

#include <QAbstractTableModel>
#include <functional>
#include <memory>
#include <vector>

class CShellFolder;

// The list's rows in display order, one record each, and every column of the
// folder's column model. Rows are found by list id (worker results) and by
// item key (merges). data() only reads what is known: requests for missing
// texts and images are made by the painting delegate, so a view measuring
// itself never asks for a whole folder.
class CShellListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role { ItemIdRole = Qt::UserRole + 1, IsNewRole };
    using ImageProvider = std::function<QVariant(const LISTITEMINFO &)>;
    // Returns <0, 0 or >0.
    using Comparator = std::function<int(const LISTITEMINFO &, const LISTITEMINFO &)>;

    explicit CShellListModel(const CColDispInfo *columns, QObject *parent = nullptr);
    ~CShellListModel() override;

    void SetFolder(const CShellFolder *folder) { m_folder = folder; }
    void SetImageProvider(ImageProvider provider) { m_imageProvider = std::move(provider); }
    // The key a record is mapped under, from its item; the item's name
    // until set.
    using KeyFunction = std::function<QString(const CShellItem &)>;
    void SetKeyFunction(KeyFunction keyOf) { m_keyOf = std::move(keyOf); }

    // Deletes every record; ids go on from where they were.
    void Clear();
    // Call after the column model changed (with no rows, or all are reset).
    void ColumnsChanged();

    // Takes the records, gives each the next id and enters it under key.
    // A key already in the map (never from one enumeration) is skipped so the
    // map keeps exactly one record per row.
    void Append(std::vector<std::unique_ptr<LISTITEMINFO>> records, const QStringList &keys);
    bool RemoveRow(int row);
    // The row's item was renamed: it takes the new item and is mapped under
    // the new key; its texts and image are asked for again.
    bool Rekey(int row, const CShellItem &item, const QString &key);
    // Removes the rows of these ids in a few batches; returns how many went.
    int RemoveIds(const QList<int> &ids);

    int RowCount() const { return int(m_rows.size()); }
    int MapSize() const { return m_map.Size(); }
    LISTITEMINFO *At(int row) const
    {
        return row >= 0 && row < RowCount() ? m_rows[row].get() : nullptr;
    }
    int RowOfId(int id) const;
    LISTITEMINFO *Find(const QString &key) const { return At(RowOfId(m_map.Find(key))); }
    int NextId() const { return m_nextId; }

    // Stable sort of all rows; the id index and persistent indexes follow.
    void Sort(const Comparator &compare);
    // Reorders rows to the given permutation of the current rows.
    void ApplyOrder(const std::vector<LISTITEMINFO *> &order);

    // Results named by id; false when the id is no longer in the list.
    bool SetText(int id, int modelColumn, const QString &text);
    bool SetImage(int id, int image, int overlay);
    // Every image back to on demand (icon mode changed).
    void ResetImages();
    // The texts of a row are dropped and will be asked for again.
    void ResetTexts(int row);
    // Texts known and asked for, by id; the name column's text is the name
    // cut to 255 characters.
    const CRowTextTable &Texts() const { return m_texts; }
    CRowTextTable &Texts() { return m_texts; }
    void RowChanged(int row);

    // The name as the list shows it before the text worker answers.
    QString NameText(const LISTITEMINFO &info) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    // Every row's check mark from its current one, in one change signal.
    void UpdateChecks(const std::function<bool(bool)> &change);
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void RebuildIdIndex(int fromRow);
    // Drops the record's map entry and id; the caller removes the row.
    void Forget(const LISTITEMINFO &info);
    QString KeyOf(const CShellItem &item) const;
    // Also the records of the batch being appended.
    const LISTITEMINFO *RecordOfId(int id) const;

    const CColDispInfo *m_columns;
    const CShellFolder *m_folder = nullptr;
    ImageProvider m_imageProvider;
    KeyFunction m_keyOf;
    std::vector<std::unique_ptr<LISTITEMINFO>> m_rows;
    CListKeyIndex m_map;
    std::vector<std::unique_ptr<LISTITEMINFO>> *m_pending = nullptr;
    CRowTextTable m_texts;
    // Row of every id from m_idBase on (ids of the shown folder only), -1
    // for ids no longer in the list.
    std::vector<int> m_idToRow;
    int m_idBase = 1;
    int m_nextId = 1;
    int m_columnCount = 0;
};
