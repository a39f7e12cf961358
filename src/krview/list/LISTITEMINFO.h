#pragma once

#include "shellkit/core/CShellItem.h"

// One list row's record. Rows are named by id everywhere outside the UI
// thread; the record itself never leaves it.
struct LISTITEMINFO
{
    // A folder has as many of these as files: keep the record small. Its
    // item key is derived from the item and its texts are kept by the model
    // for painted rows only; at 88 bytes it takes a 96-byte heap block.
    CShellItem item;
    int id = 0;
    int overlay = 0;
    // Index into the image list in use; -1 while none is known yet.
    int image = -1;
    bool isNew = false;
    bool imageRequested = false;
    bool checked = false;
};
