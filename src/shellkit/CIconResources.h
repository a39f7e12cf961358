#pragma once

#include <QIcon>

// The program's own icons (the buttons of tabs, panes and bars), built into
// each deliverable as a resource.
class CIconResources
{
public:
    enum IconId {
        Close, // folder tab close button
        ArrowUp, // pending directions of a close-button drag
        ArrowDown,
        ArrowLeft,
        ArrowRight,
        Add, // the bars' "追加" button
        FavoriteOpen, // favourites pane: open the row
        OpenTab, // folder pane and status bar: new tab
        OpenGroupTab, // new group tab
        OpenPlugin, // choose a plug-in
        Update, // show in the current tab
    };

    // Registers the resource once; safe to call again. Static libraries drop
    // a resource nothing refers to, so each deliverable calls this early.
    static void Initialize();
    static QIcon Icon(IconId id);
    static QString Path(IconId id);
};
