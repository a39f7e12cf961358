#pragma once

#include "shellkit/core/CItemIdList.h"
#include "shellkit/core/CShellItem.h"

// A request for one item's image: copies only, the row is named by its id.
struct LISTITEMICONINFO
{
    CItemIdList absolute;
    CShellItem item;
    int id = 0;
};
