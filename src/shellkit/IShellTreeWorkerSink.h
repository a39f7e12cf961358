#pragma once

#include <QString>

struct TREENOTIFYENUMINFO;

// What the tree's workers tell the tree, always on the UI thread. Items are
// node ids; an answer may name a node removed meanwhile.
class IShellTreeWorkerSink
{
public:
    virtual ~IShellTreeWorkerSink() = default;

    virtual void OnListed(const TREENOTIFYENUMINFO &listed) = 0;
    // hasSubfolders: 1 or 0 when asked for, -1 otherwise.
    virtual void OnChecked(quint64 item, bool exists, int hasSubfolders) = 0;
    // The nearest existing folder at or above the root (empty: none).
    virtual void OnRootChecked(quint64 root, const QString &existing) = 0;
    virtual void OnIcon(quint64 item, int iconIndex) = 0;
    // The latest burst of changes has settled.
    virtual void OnSettled() = 0;
    // A worker failed; worker is its name.
    virtual void OnWorkerFailed(const QString &worker) = 0;
};
