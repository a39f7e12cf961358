#pragma once

#include "shellkit/CShellTreeModel.h"
#include "shellkit/TREEENUMINFO.h"

#include <QList>

// The enumeration worker's answer: the folders of one listing in name order.
struct TREENOTIFYENUMINFO
{
    TREEENUMINFO request;
    QList<CShellTreeModel::Entry> listing;
    bool ok = false;
    // The folder's own attributes when asked for; 0 when unknown.
    quint32 folderAttributes = 0;
};
