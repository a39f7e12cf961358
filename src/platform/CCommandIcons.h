#pragma once

#include <QIcon>

// The frame's own small command icons (restore into new tabs, into a new
// group tab, the program's folder, the layout switch), drawn here so that
// they look the same under every icon theme; the status bar and the folder
// tree's hover buttons share them.
class CCommandIcons
{
public:
    enum Kind { NewTab, NewGroupTab, Plugin, Update };
    static QIcon Icon(Kind kind);
};
