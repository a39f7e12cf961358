#pragma once

#include "CItemIdList.h"
#include "CShellItem.h"

#include <QList>

class QObject;

// Copy, cut, paste and delete of shell items. Everything here runs on the UI
// thread; the transfers themselves run on the file-operation engine, which
// gets a snapshot of the clipboard taken here.
class CShellClipboard
{
public:
    // Effect marks written with the items.
    enum : quint32 { CopyEffect = 5, CutEffect = 2 };

    static bool CopyToClipboard(const QList<CItemIdList> &items);
    static bool CutToClipboard(const QList<CItemIdList> &items);
    // The same for items of one folder given by their relative items.
    static bool CopyToClipboard(const CItemIdList &parent, const QList<CShellItem> &items);
    static bool CutToClipboard(const CItemIdList &parent, const QList<CShellItem> &items);

    // Queues the clipboard's items for copying (or moving, when they were
    // cut) into target. 1 when queued; 0 without a target or without items.
    // After cut items are pasted the clipboard is emptied, so the cut ends.
    static int PasteFromClipboard(QObject *owner, const CItemIdList *target);

    // To the trash when undo is allowed, else at once after the user agreed
    // (IShellUi; nobody to ask means no).
    // In the background the call returns 1 when queued; otherwise it waits
    // (the window keeps working) and returns whether every item went.
    struct DeleteOptions
    {
        bool allowUndo = true;
        bool inBackground = true;
    };
    static int DeleteItems(
        QObject *owner, const QList<CItemIdList> &items, const DeleteOptions &options);

    // The items' paths as the user reads them, one a line, as plain text
    // (local names that are not UTF-8 shown, not escaped; others as URIs).
    static bool CopyPaths(const QList<CItemIdList> &items);

    // Does the clipboard hold items, and were they cut? For drawing cut items.
    static bool ClipboardHasItems(quint32 *effect = nullptr);

private:
    static bool Place(const QList<CItemIdList> &items, quint32 effect);
};
