#pragma once

class QMainWindow;
class QMenu;

// The frame's menu of its bars and panes, shown on a right click on the
// menu bar or a tool bar: the panes, then the tool bars in the frame's
// creation order, each under its Japanese name with a check mark while
// shown. A tool bar is listed only once it holds something: an empty one
// would only open as an empty strip.
class CBarsMenu
{
public:
    // A new menu, a child of the frame; the caller deletes it.
    static QMenu *Create(QMainWindow *frame);
};
