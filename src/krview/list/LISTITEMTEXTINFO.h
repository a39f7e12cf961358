#pragma once

#include "shellkit/core/CItemIdList.h"
#include "shellkit/core/CShellItem.h"

// A request for one cell's text: copies only, the row is named by its id.
struct LISTITEMTEXTINFO
{
    CItemIdList absolute;
    CShellItem item;
    int column = 0; // folder column number
    int id = 0;
    int subItem = 0; // model column of the cell
};
