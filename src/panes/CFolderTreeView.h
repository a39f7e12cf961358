#pragma once

#include "panes/CZDockablePane.h"

// The folder tree pane "フォルダー". Its tree and drive bar come with the
// folder tree's own code; until then the pane is an empty frame.
class CFolderTreeView : public CZDockablePane
{
    Q_OBJECT
public:
    static constexpr int Id = 221;

    explicit CFolderTreeView(QWidget *parent = nullptr);
};
