#pragma once

#include <QPointer>
#include <QToolBar>
#include <functional>

class CFrameTabs;
class CSpecialFoldersButton;
class QMenu;

// "フォルダ バー": a button per special folder; a click opens the folder in a
// folder tab, the right button offers the other ways to open it.
class CSpecialFoldersBar : public QToolBar
{
    Q_OBJECT
public:
    enum { FirstCommandId = 39001 };

    CSpecialFoldersBar(CFrameTabs *tabs, QWidget *parent);

    // Replaces the buttons with the folders that can be found now.
    void Fill();
    QList<CSpecialFoldersButton *> Buttons() const;

    // Runs the button's menu and its choice (1, 3 or 4; 0 when dismissed).
    void RunMenu(CSpecialFoldersButton *button, const QPoint &globalPos);
    // Test seam: answers the menu instead of showing it (returns the chosen
    // item id, 0 for none).
    using MenuHook = std::function<int(QMenu &menu)>;
    static void SetMenuHookForTest(MenuHook hook);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void OnTriggered(QAction *action);

    QPointer<CFrameTabs> m_tabs;
    bool m_opening = false;
};
