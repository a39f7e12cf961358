#pragma once

#include "shellkit/CShellTreeCtrl.h"

#include <array>

class CFolderOpenButton;
class CFolderOpenSwitchButton;
class CFrameTabs;

// The folder pane's shell tree, rooted at the desktop: the five "Folder:"
// commands (at the top of the item menu), the open buttons on the hovered
// row with their switch, and opening by Ctrl, Shift and Alt clicks and the
// middle button. Selecting a folder by itself opens nothing.
class CFolderTreeCtrl : public CShellTreeCtrl
{
    Q_OBJECT
public:
    enum MenuId : int {
        IdOpenTab = 300,
        IdOpenTabBackGround = 301,
        IdOpenTabGroup = 302,
        IdOpenTabFromPlugin = 304,
        IdUpdate = 305,
    };
    struct MenuCommand
    {
        int id;
        const char *text;
        const char *command;
    };
    // In the order the item menu shows them.
    static const std::array<MenuCommand, 5> &MenuCommands();

    explicit CFolderTreeCtrl(CFrameTabs *tabs, QWidget *parent = nullptr);
    ~CFolderTreeCtrl() override;

    bool ExecuteCommand(const QString &command) override;
    bool ExecuteMenuId(int id) override;

    void SetShowButtons(bool show);
    bool IsShowButtons() const { return m_showButtons; }
    // The open buttons in the order new tab, new group tab, plug-in, update.
    const std::array<CFolderOpenButton *, 4> &OpenButtons() const { return m_buttons; }
    CFolderOpenSwitchButton *SwitchButton() const { return m_switch; }
    // The row the buttons serve (0: none).
    quint64 HoverItem() const { return m_hoverItem; }

protected:
    void AddItemMenuItems(QMenu *menu, quint64 item) override;
    bool OnItemMiddlePress(quint64 item, QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void LogRowsSoon();
    void UpdateButtons(const QPoint &point);
    void HideButtons();
    void OnButtonClicked(CFolderOpenButton *button);
    // The drop-highlight item, else the selected one.
    quint64 CommandTarget() const;

    CFrameTabs *m_tabs;
    std::array<CFolderOpenButton *, 4> m_buttons{};
    CFolderOpenSwitchButton *m_switch = nullptr;
    bool m_showButtons = true;
    quint64 m_hoverItem = 0;
    bool m_rowsLogPending = false;
};
