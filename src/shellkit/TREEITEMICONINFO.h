#pragma once

#include "shellkit/core/CItemIdList.h"
#include "shellkit/core/CShellItem.h"

// An icon asked of the tree's icon worker.
struct TREEITEMICONINFO
{
    quint64 item = 0;
    CItemIdList absolute;
    CShellItem shellItem;
};
