#pragma once

#include "shellkit/core/CShellError.h"

#include <QList>
#include <QStringList>

// The shell core's failures in the words the user reads.
class CShellErrorText
{
public:
    static QString Message(const CShellError &error);
    // "item: message", or the message alone when no item is named.
    static QString Line(const CShellError &error);
    static QStringList Lines(const QList<CShellError> &errors);
    // What an undo left undone (CUndoJournal::UndoLast), empty when nothing.
    static QString UndoMessage(const QList<CShellError> &left);
};
