#pragma once

#include "panes/CZDockablePane.h"

#include <QPointer>

class CFavoriteManager;
class CFavoriteTreeCtrl;

// The favourites pane "お気に入り": the favourites tree and, along one side,
// the read-only copy of the launcher bar.
class CFavoriteView : public CZDockablePane
{
    Q_OBJECT
public:
    static constexpr int Id = 220;
    // Where the launcher bar lies: 0 hidden (and any other value), 1 top,
    // 2 bottom, 3 left, 4 right ("FavoriteWindow"/"LauncheBar").
    enum LauncherPosition { Hidden = 0, Top = 1, Bottom = 2, Left = 3, Right = 4 };

    explicit CFavoriteView(QWidget *parent = nullptr);

    CFavoriteTreeCtrl *Tree() const { return m_tree; }
    void SetStore(CFavoriteManager *store);
    void FillTree();

    // The launcher bar's read-only copy, made by the launcher bar's owner
    // (the pane takes it as a child); null until then.
    void SetLauncherBar(QWidget *bar);
    QWidget *LauncherBar() const { return m_launcherBar; }
    void SetLauncherPosition(int position);
    int LauncherPosition() const { return m_launcherPosition; }

    struct Geometry
    {
        QRect tree;
        QRect bar; // empty: the bar is hidden
    };
    // The rectangles in a client area of that size for a bar with the size
    // hint given (none: no bar yet).
    static Geometry Layout(const QSize &client, int position, const QSize &barHint);

protected:
    void LayoutClient() override;

private:
    CFavoriteTreeCtrl *m_tree = nullptr;
    QPointer<QWidget> m_launcherBar;
    int m_launcherPosition = Hidden;
};
