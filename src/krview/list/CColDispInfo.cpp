/*
 * Appends column records to a list and updates the lookup tables in the same step, so finding a
 * column by number, property id or format key needs no scan.
 */
#include "CColDispInfo.h"

void CColDispInfo::Clear()
{
    m_records.clear();
    m_byColumn.clear();
    m_propertyOf.clear();
    m_columnOfProperty.clear();
    m_columnOfKey.clear();
}

int CColDispInfo::Add(const COLDISPINFO &info)
{
    const int modelColumn = int(m_records.size());
    m_records.append(info);
    // A repeated number moves the lookup on: column 5 added at positions 0 and 3 is found at 3,
    // while the record at 0 stays in the list.
    m_byColumn.insert(info.column, modelColumn);
    m_propertyOf.insert(info.column, info.propertyId);
    m_columnOfProperty.insert(info.propertyId, info.column);
    m_columnOfKey[{info.formatId, info.propertyId}] = info.column;
    return modelColumn;
}

const COLDISPINFO *CColDispInfo::FindColumn(int column) const
{
    const int m = ModelColumnOf(column);
    return m < 0 ? nullptr : &m_records[m];
}

// The pointer leads into m_records, so don't keep it across Add or Clear.
COLDISPINFO *CColDispInfo::FindColumn(int column)
{
    const int m = ModelColumnOf(column);
    return m < 0 ? nullptr : &m_records[m];
}

int CColDispInfo::ColumnOfKey(const QString &formatId, int propertyId) const
{
    const auto it = m_columnOfKey.find({formatId, propertyId});
    return it == m_columnOfKey.end() ? -1 : it->second;
}

void CColDispInfo::SetAllVisible(bool visible)
{
    for (COLDISPINFO &r : m_records) {
        if (r.column != 0)
            r.visible = visible ? 1 : 0;
    }
}
