#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class CColorTabBar;
class QMenu;
class QStackedWidget;
class QVBoxLayout;

// A strip of folder tabs: a tab bar over (or under) the stack of the tabs'
// windows, with state colours and a marker per tab, a fixed tab width, the
// "FolderTab:" commands and their context menu, wheel and middle-button
// actions, dragging a tab out of the strip and a slowed-down switch while
// data is dragged over the tabs.
class CTabCtrlEx : public QWidget
{
    Q_OBJECT
public:
    explicit CTabCtrlEx(QWidget *parent = nullptr);
    ~CTabCtrlEx() override;

    // The window becomes a child of the strip's stack. Returns the index.
    int InsertTab(QWidget *window, const QString &label, int position = -1);
    // Takes the tab out; its window is not destroyed. False for a bad index.
    bool RemoveTab(int index);
    bool SetActiveTab(int index);
    int GetActiveTab() const;
    QWidget *GetActiveWnd() const { return GetTabWnd(GetActiveTab()); }
    int GetTabsNum() const { return int(m_tabs.size()); }
    QWidget *GetTabWnd(int index) const;
    int GetTabFromWnd(const QWidget *window) const;
    // Labels read back without trailing spaces.
    QString GetTabLabel(int index) const;
    bool SetTabLabel(int index, const QString &label);
    // Re-reads and re-writes every label so a changed width takes effect.
    void ReapplyLabels();

    // Invalid: the default background.
    void SetTabBkColor(int index, const QColor &color);
    QColor GetTabBkColor(int index) const;
    bool IsTabMarked(int index) const;
    void SetTabMarked(int index, bool marked);

    // Invalid colours leave the style's own palette.
    void SetStateColors(const QColor &activeText, const QColor &activeBk,
        const QColor &inactiveText, const QColor &inactiveBk);
    QColor MarkedTextColor() const { return m_markedText; }
    QColor ActiveTextColor() const { return m_activeText; }
    QColor ActiveBkColor() const { return m_activeBk; }
    QColor InactiveTextColor() const { return m_inactiveText; }
    QColor InactiveBkColor() const { return m_inactiveBk; }

    // 0: automatic width.
    void SetFixedTabWidth(int width);
    int GetFixedTabWidth() const;
    void SetLocationTop(bool top);
    bool IsLocationTop() const { return m_top; }

    CColorTabBar *TabBar() const { return m_bar; }
    // The tab under a point in screen coordinates, or -1.
    int TabAt(const QPoint &globalPos) const;

    // 1 when the command was recognised, 0 otherwise (also for index -1).
    int ExecuteCommand(const QString &command);
    int ExecuteCommand(int index, const QString &command);
    // Removes the tab and, when that worked, destroys its window.
    bool CloseTab(int index);

    // The commands of this strip in catalogue order.
    static QStringList CommandNames();

    // The drag-over switch counts pointer rests as events this often.
    static constexpr int kDragTickMs = 50;
    static constexpr int kDragSwitchCount = 15;
    static constexpr int kDragOutDistance = 20;

Q_SIGNALS:
    // Any left or right press on the strip.
    void ActivateRequested();
    // While a tab is dragged out, and at its drop (screen coordinates).
    void TabMoving(const QPoint &globalPos);
    void TabMove(const QPoint &globalPos);
    // The active tab's window changed; -1 when no tab is left.
    void ActiveTabChanged(int index);

public:
    // One entry of a context menu: id, caption, command (null: a title).
    struct MenuItem
    {
        int id;
        const char *caption;
        const char *command;
    };

    // Adds an item unless its caption is empty; the action's data is the id.
    static QAction *AddMenuItem(QMenu &menu, const MenuItem &item);
    static const MenuItem *FindMenuItem(const MenuItem *items, int count, int id);
    // The "close several" sub-menu: the title item, then the four after it.
    static void AddSeveralMenu(QMenu &menu, const MenuItem *items, int count, int titleId);

protected:
    // The commands of this class; derived strips try theirs after these.
    virtual int ExecuteTabCommand(int index, const QString &command);
    // Items appended after the base ones in the context menu.
    virtual void AppendMenuItems(QMenu &menu);
    virtual QString CommandForMenuId(int id) const;
    virtual QString TabToolTip(int index) const;
    // Every mouse move over the tab bar (bar coordinates).
    virtual void OnBarMouseMove(const QPoint &pos);
    virtual void OnTabsChanged();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Tab
    {
        QPointer<QWidget> window;
        QObject *key = nullptr; // identity only, never dereferenced
        QColor background;
        bool marked = false;
    };

    void OnCurrentChanged(int index);
    void OnTabMoved(int from, int to);
    void OnWindowDestroyed(QObject *object);
    void UpdateColors();
    void ShowContextMenu(int index, const QPoint &globalPos);
    void ShowChangeMenu(int index);
    void ActivateNeighbour(int index, int step);
    bool HandleWheel(class QWheelEvent *event);
    void WheelStep(bool up, Qt::KeyboardModifiers keys);
    bool HandleDrag(QEvent *event);
    void DragOver(const QPoint &barPos);
    void StopDragOut();

    CColorTabBar *m_bar = nullptr;
    QStackedWidget *m_stack = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QList<Tab> m_tabs; // in bar order
    QObject *m_lastActiveKey = nullptr; // identity only
    bool m_top = true;

    QColor m_markedText{255, 0, 0};
    QColor m_inactiveText{255, 255, 255};
    QColor m_inactiveBk{120, 120, 130};
    QColor m_activeText{0, 0, 0};
    QColor m_activeBk{174, 174, 0};

    QPoint m_pressPoint;
    bool m_buttonDown = false;
    bool m_dragging = false;
    bool m_dragCursor = false;
    bool m_rightDown = false;
    int m_wheelRest = 0;
    int m_hWheelRest = 0;

    QTimer m_dragTimer;
    QPoint m_dragPos;
};
