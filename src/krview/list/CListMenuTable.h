#pragma once

class CMenuCommand;

// The file list's own menu entries. Ids 220 to 300 and the sort range; shell
// entries keep to 1..199, the derived list's to 700..702, header columns to
// 1000 and up.
class CListMenuTable
{
public:
    enum : int {
        IdIconMenu = 220,
        IdThumbnailMenu = 224,
        IdThumbnailFirst = 225,
        IdThumbnailLast = 232,
        IdColumnMenu = 233,
        IdSelectMenu = 238,
        IdViewMenu = 245,
        IdRefresh = 250,
        IdRename = 251,
        IdUndo = 252,
        IdDelete = 253,
        IdDeleteComplete = 254,
        IdCopy = 255,
        IdCut = 256,
        IdPaste = 257,
        IdArrangeMenu = 300,
        IdSortFirst = 300,
        IdSortLast = 600,
        IdColumnToggleFirst = 1000,
    };

    // Adds the list's entries (id, label, command name) to table.
    static void Fill(CMenuCommand &table);
};
