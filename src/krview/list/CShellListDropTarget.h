#pragma once

#include "shellkit/CShellTreeDropTarget.h"

#include <QObject>

class CShellListCtrl;
class QEvent;

// The list's drop target: a folder item's label takes the drop into that
// folder, anywhere else (a file's label, empty space) the shown folder. The
// effect, the right-button menu, the buttons of the last drag move and the
// auto-scroll are the shared drop target's.
class CShellListDropTarget : public QObject, private CShellTreeDropHost
{
    Q_OBJECT

public:
    explicit CShellListDropTarget(CShellListCtrl *list);

    // The drag events of either view's viewport; true when taken.
    bool FilterEvent(QObject *watched, QEvent *event);
    CShellTreeDropTarget *Target() { return &m_target; }

private:
    Part HitTest(const QPoint &point, int *item) const override;
    CItemIdList ItemFolder(int item) const override;
    CItemIdList RootFolder() const override;
    void SetDropHighlight(int item) override;
    void ToggleExpanded(int) override { }
    QRect ScrollArea() const override;
    QScrollBar *VerticalBar() const override;
    QScrollBar *HorizontalBar() const override;
    QObject *Owner() const override;

    CShellListCtrl *m_list;
    CShellTreeDropTarget m_target;
};
