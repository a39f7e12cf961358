/*
 * Keeps the texts of each row next to two bit masks, requested and filled, so a cell in the first
 * 64 columns is asked for once until its request is cleared.
 */
#include "CRowTextTable.h"

namespace {

quint64 BitOf(int column)
{
    // Column 3 gives 8; -1 and 64 give 0, as shifting by 64 is undefined.
    return column >= 0 && column < 64 ? quint64(1) << column : 0;
}

} // namespace

QString CRowTextTable::Text(int id, int column) const
{
    const auto it = m_rows.constFind(id);
    return it == m_rows.cend() ? QString() : it->texts.value(column);
}

void CRowTextTable::SetText(int id, int column, const QString &text)
{
    if (column < 0)
        return;
    Row &row = m_rows[id];
    if (row.texts.size() <= column)
        row.texts.resize(column + 1);
    row.texts[column] = text;
    row.filled |= BitOf(column);
}

bool CRowTextTable::MarkRequested(int id, int column)
{
    const quint64 bit = BitOf(column);
    if (!bit)
        return false;
    Row &row = m_rows[id];
    if (row.requested & bit)
        return false;
    row.requested |= bit;
    return true;
}

void CRowTextTable::ClearRequest(int id, int column)
{
    const auto it = m_rows.find(id);
    if (it != m_rows.end())
        it->requested &= ~BitOf(column);
}

void CRowTextTable::ForgetPendingRequests()
{
    // Requested 0110 with filled 0010 leaves 0010.
    for (Row &row : m_rows)
        row.requested &= row.filled;
}
