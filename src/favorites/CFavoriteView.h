#pragma once

#include "panes/CZDockablePane.h"

// The favourites pane "お気に入り". Its tree and launcher bar come with the
// favourites' own code; until then the pane is an empty frame.
class CFavoriteView : public CZDockablePane
{
    Q_OBJECT
public:
    static constexpr int Id = 220;

    explicit CFavoriteView(QWidget *parent = nullptr);
};
