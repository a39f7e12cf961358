#pragma once

#include <QHash>
#include <QStringList>

// The texts of the list's rows by list id and model column, and which of
// them were asked for. Only painted rows ever get an entry, so the rows of
// a large folder carry nothing for their texts.
class CRowTextTable
{
public:
    // Null while not known.
    QString Text(int id, int column) const;
    void SetText(int id, int column, const QString &text);
    // Marks the text as asked for; false when it already was. Columns from
    // 64 on are never marked.
    bool MarkRequested(int id, int column);
    void ClearRequest(int id, int column);
    // Cells asked for and not filled are asked for again when painted: their
    // requests were dropped.
    void ForgetPendingRequests();
    // Known texts and requests of the row go: all are asked for again.
    void Forget(int id) { m_rows.remove(id); }
    void Clear() { m_rows.clear(); }
    qsizetype Size() const { return m_rows.size(); }

private:
    struct Row
    {
        QStringList texts;
        quint64 requested = 0;
        quint64 filled = 0; // texts set, null ones included
    };

    QHash<int, Row> m_rows;
};
