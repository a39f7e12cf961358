#pragma once

#include "CShellError.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <optional>

// The journal of the layer's own file operations, newest last, consumed by
// "View:Undo". Each operation lists what it did as (from, to) byte paths;
// undoing never replaces or deletes anything for good: created items go to
// the trash, moved and renamed ones come back only where nothing is in the
// way. Thread-safe: file-operation workers record from their threads.
class CUndoJournal
{
public:
    enum Kind { Copy, Move, Rename, NewFolder, NewFile, Trash };
    struct Entry
    {
        QByteArray from; // Copy, Move, Rename, Trash: the original path
        QByteArray to; // Copy, Move, Rename, NewFolder, NewFile: the path made
    };
    struct Operation
    {
        Kind kind = Copy;
        QList<Entry> entries;
    };

    static constexpr int MaxDepth = 32;

    static CUndoJournal &Instance();

    void Record(const Operation &op);
    void Record(Kind kind, const QByteArray &from, const QByteArray &to);
    bool CanUndo() const;
    std::optional<Operation> Last() const;
    // Japanese label for the last operation ("元に戻す - 名前の変更"), empty if none.
    QString UndoText() const;
    // Reverts the last operation: what could not be reverted, each error
    // naming its item, empty when all was. Entries not reverted stay in the
    // journal. With nothing to undo, one NothingToUndo.
    QList<CShellError> UndoLast();
    void Clear();

    // Where the home trash keeps files (for restoring and for tests).
    static QByteArray HomeTrashPath();

private:
    bool UndoEntry(Kind kind, const Entry &e, CShellError *error);

    mutable QMutex m_mutex;
    QList<Operation> m_operations;
};
