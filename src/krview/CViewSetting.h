#pragma once

// How one folder is shown; also the default for folders without their own.
struct CViewSetting
{
    int listIcon = 0; // 0 small, 1 large, 2 extra-large icons, 3 thumbnails
    int listView = 1; // 0 icons, 1 details, 2 small icons, 3 list, 4 tiles
    int thumbnailSize = 64;
    bool treeHide = false;
    int treeWidth = 220;

    friend bool operator==(const CViewSetting &, const CViewSetting &) = default;
};
