#pragma once

#include "shellkit/CItemIdList.h"
#include "shellkit/CShellItem.h"

// A request for one item's image: copies only, the row is named by its id.
struct LISTITEMICONINFO
{
    CItemIdList absolute;
    CShellItem item;
    int id = 0;
};
