#pragma once

#include "shellkit/CShellItem.h"

#include "CRowTexts.h"

// One list row's record. Rows are named by id everywhere outside the UI
// thread; the record itself never leaves it.
struct LISTITEMINFO
{
    // A folder has as many of these as files: keep the record small (its
    // item key is derived from the item, not stored).
    CShellItem item;
    int id = 0;
    int overlay = 0;
    // Index into the image list in use; -1 while none is known yet.
    int image = -1;
    bool isNew = false;
    bool imageRequested = false;
    bool checked = false;
    // Texts by model column once known; the name column starts with the
    // name cut to 255 characters.
    CRowTexts texts;
    // One bit per model column whose text was asked for and not yet reset.
    quint64 textRequested = 0;
};
