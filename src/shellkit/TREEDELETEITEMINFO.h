#pragma once

#include <QString>

// A check asked of the tree's validation worker: does the folder still exist
// and, when asked, does it have subfolders.
struct TREEDELETEITEMINFO
{
    quint64 item = 0;
    // The folder's CShellTreeKey.
    QString path;
    bool checkSubfolders = false;
    bool showHidden = false;
    // The root itself: find the nearest existing folder at or above it.
    bool rootCheck = false;
};
