#pragma once

#include <QString>

// A listing asked of the tree's enumeration worker.
struct TREEENUMINFO
{
    // What the tree does once the listing is merged.
    struct After
    {
        bool expand = false;
        bool select = false;
        // The key of a folder below to reveal step by step (empty: none).
        QString target;
    };

    quint64 item = 0;
    // The folder's CShellTreeKey.
    QString path;
    bool showHidden = false;
    After after;
    // The root: no listing of its parent gives its own attributes.
    bool snapshotFolder = false;
};
