#pragma once

#include "shellkit/CMenuCommand.h"

#include <QTimer>
#include <QTreeWidget>

class CFavoriteData;
class CFavoriteManager;
class CFavoriteTreeButton;

// The favourites pane's tree: the store's top level with each group's
// folders beneath, in stored order until sorted here. Items carry their
// record; the tree never owns records. Menus open on the right button's
// release; moves by drag are the tree's own (no QDrag), folders dropped
// from outside (text/uri-list) become top-level favourites.
class CFavoriteTreeCtrl : public QTreeWidget
{
    Q_OBJECT
public:
    enum class Hit { None, Indent, Icon, Label, Right };
    // Pixels above an item's bottom edge that put a drop after it.
    static constexpr int BandHeight = 5;
    // Drag-over calls resting on an icon before it opens or closes.
    static constexpr int HoverCalls = 20;

    explicit CFavoriteTreeCtrl(QWidget *parent = nullptr);

    void SetStore(CFavoriteManager *store) { m_store = store; }
    CFavoriteManager *Store() const { return m_store; }
    // Every item again from the store, collapsed.
    void FillTree();

    // Runs a "Favorite:" command at a screen point; 0 for names that are not
    // the tree's.
    int ExecuteCommand(const QString &command, const QPoint &globalPos);
    const CMenuCommand &MenuCommands() const { return m_menuCommands; }

    CFavoriteData *RecordOf(const QTreeWidgetItem *item) const;
    Hit HitTest(const QPoint &viewportPos, QTreeWidgetItem **item = nullptr) const;
    // The text of the tip for an item's record.
    static QString TipText(const CFavoriteData &record);
    // The tip as shown: the name in bold, then those lines, all escaped.
    static QString TipHtml(const CFavoriteData &record);
    CFavoriteTreeButton *OpenButton() const { return m_button; }
    // The item a drag would drop on (highlighted) or after (the insert mark).
    QTreeWidgetItem *DropHighlight() const { return m_highlight; }
    QTreeWidgetItem *InsertMark() const { return m_insertAfter; }

    // Refuses a name a rename or a move would put beside a record of the
    // same name (the next load would drop one of them).
    static bool NameTakenIn(
        const CFavoriteData &list, const QString &name, const CFavoriteData *except = nullptr);

    // Test seam: the drop target's hover steps while the pointer rests,
    // instead of the timer.
    void HoverStep();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class CFavoriteTreeDelegate;
    QTreeWidgetItem *AddItem(QTreeWidgetItem *parent, int index, CFavoriteData *record);
    void UpdateIcon(QTreeWidgetItem *item);
    void ShowMenu(const QPoint &globalPos);
    void SortChildren(QTreeWidgetItem *target, bool ascending);
    void Move(QTreeWidgetItem *item, int step);
    void ShowButton(const QPoint &viewportPos);
    void HideButton();
    void EndDrag(const QPoint &viewportPos);
    void UpdateDragMarks(const QPoint &viewportPos);
    void ClearDragMarks();
    bool InBand(QTreeWidgetItem *item, const QPoint &viewportPos) const;
    void AutoScroll(const QPoint &viewportPos);
    // Finishes an in-place rename: the name only when it is free.
    void Rename(QTreeWidgetItem *item, const QString &text);

    CFavoriteManager *m_store = nullptr;
    CMenuCommand m_menuCommands;
    CFavoriteTreeButton *m_button = nullptr;
    QIcon m_groupIcon;
    QIcon m_folderIcon;
    QIcon m_defaultGroupIcon;
    QIcon m_defaultFolderIcon;
    // Internal drag.
    QTreeWidgetItem *m_pressed = nullptr;
    QPoint m_pressPos;
    bool m_dragging = false;
    QTreeWidgetItem *m_highlight = nullptr;
    QTreeWidgetItem *m_insertAfter = nullptr;
    int m_slowCounter = 0;
    int m_fastCounter = 0;
    // Drops from outside.
    bool m_acceptable = false;
    QTreeWidgetItem *m_hovered = nullptr;
    int m_hoverCount = 0;
    QPoint m_dragPos;
    QTimer m_restTimer;
};
