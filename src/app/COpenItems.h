#pragma once

#include "shellkit/core/CItemIdList.h"

#include <QList>
#include <QStringList>

class CMainFrame;

// Items named by text (paths and URIs, as the command line, the hand-over and
// the file-manager D-Bus interface give them) shown in folder tabs.
class COpenItems
{
public:
    enum class Mode {
        // A folder opens as itself; any other item opens its folder with the
        // item selected.
        Folders,
        // Every item opens its folder with the item selected.
        Items,
    };
    struct Target
    {
        CItemIdList folder;
        // Names (last segments) of the items to select in it.
        QStringList select;
        // Index of the first text that named it.
        qsizetype text = 0;
    };

    // One target per folder to open, in the order of the texts. Items to
    // select share the tab of their folder; a folder asked for as itself
    // gets a tab each time. Texts naming no item are left out, and given
    // back in unresolved when asked for.
    static QList<Target> Resolve(
        const QStringList &texts, Mode mode, QStringList *unresolved = nullptr);
    // The start-up rule: the first text's target in a new, active group
    // tab, the rest beside it (in the active group tab when the first text
    // named nothing), each with its items selected. The number opened.
    static int Open(CMainFrame *frame, const QList<Target> &targets);
    // Resolve and Open; a remote address that names nothing yet (a server not
    // mounted) is mounted first, its questions and failures in dialogs, and
    // opened once mounted.
    static void Show(CMainFrame *frame, const QStringList &texts, Mode mode);
    // The window comes forward for a request from outside (a later start,
    // another program).
    static void BringForward(CMainFrame *frame);
};
