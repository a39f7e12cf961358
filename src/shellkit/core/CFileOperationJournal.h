#pragma once

#include <QList>
#include <QString>

// What a finished file operation did, for the undo journal: one entry per
// item that completed, its location before and after (empty after a delete;
// the trash's own records say where a trashed item went).
struct FILEOPERATIONRECORD
{
    enum Kind { Copy, Move, Link, Trash, Delete };
    Kind kind = Copy;
    struct Entry
    {
        QString from; // URI
        QString to; // URI, empty when nothing replaces the item
    };
    QList<Entry> entries;
};

// Where file operations report what they did. The undo journal implements it
// and registers itself; without one nothing is recorded. UI thread only.
class CFileOperationJournal
{
public:
    virtual ~CFileOperationJournal() = default;
    virtual void RecordOperation(const FILEOPERATIONRECORD &record) = 0;

    static void SetJournal(CFileOperationJournal *journal) { Slot() = journal; }
    static CFileOperationJournal *Journal() { return Slot(); }

private:
    static CFileOperationJournal *&Slot()
    {
        static CFileOperationJournal *journal = nullptr;
        return journal;
    }
};
