#pragma once

#include "CItemIdList.h"

#include <QList>
#include <Qt>

class QObject;

// What a drop onto a folder does, shared by the tree and the list: the folder
// decides (move on the same device, copy otherwise), Ctrl copies, Shift moves,
// Ctrl+Shift links. Drop effects equal Qt's actions (copy 1, move 2, link 4).
class CDropEffect
{
public:
    enum TargetKind { NoTarget, FolderTarget, TrashTarget };

    // Where a drop on folder lands: the desktop means its folder (none when
    // it is missing), the trash is a trash, コンピューター and ネットワーク
    // take nothing.
    static TargetKind ResolveTarget(const CItemIdList &folder, CItemIdList *actual);

    // IgnoreAction when the folder takes nothing, when a folder would go into
    // itself or one of its own folders, or when a move would leave every item
    // where it is.
    static Qt::DropAction Choose(const QList<CItemIdList> &sources, const CItemIdList &folder,
        Qt::KeyboardModifiers modifiers, Qt::DropActions allowed);

    // Runs the drop on the file-operation engine; false when nothing started.
    static bool Perform(Qt::DropAction action, const QList<CItemIdList> &sources,
        const CItemIdList &folder, QObject *owner);

    // Both local and on one mounted file system (from the mount table, no I/O).
    static bool SameDevice(const CItemIdList &a, const CItemIdList &b);
};
