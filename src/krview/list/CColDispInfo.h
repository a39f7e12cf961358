#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <map>
#include <utility>

// One folder column as the list knows it.
struct COLDISPINFO
{
    int column = 0; // folder column number, 0 is the name
    int propertyId = 0;
    QString formatId; // braced upper-case GUID text
    int visible = 0;
    int width = -1; // saved width, -1 when none
    quint32 state = 0; // the folder's default column state
    QString title;
};

// All columns of the shown folder in the order they were added, with four
// lookups kept in step. A record's place in the array is its stable model
// column.
class CColDispInfo
{
public:
    void Clear();
    // Returns the record's model column; a column number added twice replaces
    // the earlier record in the lookups by number.
    int Add(const COLDISPINFO &info);

    int Count() const { return int(m_records.size()); }
    const COLDISPINFO &At(int modelColumn) const { return m_records[modelColumn]; }
    COLDISPINFO &At(int modelColumn) { return m_records[modelColumn]; }

    // nullptr when the folder column is not in the model.
    const COLDISPINFO *FindColumn(int column) const;
    COLDISPINFO *FindColumn(int column);
    int ModelColumnOf(int column) const { return m_byColumn.value(column, -1); }
    // -1 when unknown.
    int PropertyIdOf(int column) const { return m_propertyOf.value(column, -1); }
    // The last column added with that property id; -1 when none.
    int ColumnOfPropertyId(int propertyId) const
    {
        return m_columnOfProperty.value(propertyId, -1);
    }
    int ColumnOfKey(const QString &formatId, int propertyId) const;

    // Every column but the name: the name can never be hidden this way.
    void SetAllVisible(bool visible);

private:
    QList<COLDISPINFO> m_records;
    QHash<int, int> m_byColumn; // folder column -> model column
    QHash<int, int> m_propertyOf; // folder column -> property id
    QHash<int, int> m_columnOfProperty; // property id -> folder column
    std::map<std::pair<QString, int>, int> m_columnOfKey;
};
