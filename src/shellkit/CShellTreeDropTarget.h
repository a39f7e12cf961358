#pragma once

#include "shellkit/core/CItemIdList.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <functional>

class QMimeData;
class QScrollBar;

// What the drop target needs of the shell tree. Items are named by the
// tree's own ids (0: none).
class CShellTreeDropHost
{
public:
    enum Part { Nowhere, OnLabel, OnIcon };
    virtual ~CShellTreeDropHost() = default;
    virtual Part HitTest(const QPoint &point, int *item) const = 0;
    virtual CItemIdList ItemFolder(int item) const = 0;
    virtual CItemIdList RootFolder() const = 0;
    virtual void SetDropHighlight(int item) = 0;
    virtual void ToggleExpanded(int item) = 0;
    // The area that scrolls, in the points' coordinates.
    virtual QRect ScrollArea() const = 0;
    virtual QScrollBar *VerticalBar() const = 0;
    virtual QScrollBar *HorizontalBar() const = 0;
    // Receives the completion message of a drop's file operation.
    virtual QObject *Owner() const = 0;
};

// The drop target of the shell tree and of the file list: highlights the folder under the pointer's
// label, expands or collapses a folder whose icon the pointer rests on, scrolls
// near the edges, and hands the drop to the folder (label) or to the tree's
// root (anywhere else). XDND reports moves only while the pointer moves, so a
// timer repeats the last drag-over while it rests.
class CShellTreeDropTarget : public QObject
{
    Q_OBJECT

public:
    enum : int {
        HoverToggleCount = 20, // toggles on the drag-over after this many
        NearBand = 25,
        FarBand = 50,
        RestIntervalMs = 50,
    };
    // Test seam for the menu of a right-button drop (UI thread).
    using DropMenuHook = std::function<Qt::DropAction(Qt::DropActions offered, const QPoint &)>;

    explicit CShellTreeDropTarget(CShellTreeDropHost *host, QObject *parent = nullptr);

    Qt::DropAction DragEnter(const QMimeData *data, const QPoint &point,
        Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, Qt::DropActions possible);
    Qt::DropAction DragOver(const QPoint &point, Qt::KeyboardModifiers modifiers,
        Qt::MouseButtons buttons, Qt::DropActions possible);
    void DragLeave();
    // Returns the effect carried out (IgnoreAction when nothing was dropped).
    Qt::DropAction Drop(const QPoint &point, Qt::KeyboardModifiers modifiers);

    // What the last drag-over found.
    Qt::DropAction LastEffect() const { return m_lastEffect; }
    const CItemIdList &LastFolder() const { return m_lastFolder; }
    bool IsDragging() const { return m_dragging; }
    // The rest timer's work: one more drag-over at the last point.
    void OnRestTimer();

    // Test seam for carrying out a drop (instead of the file-operation engine).
    using PerformHook = std::function<bool(
        Qt::DropAction action, const QList<CItemIdList> &items, const CItemIdList &folder)>;

    static void SetDropMenuHook(DropMenuHook hook);
    static void SetPerformHook(PerformHook hook);
    static void ResetCounters();

private:
    void AutoScroll(const QPoint &point);
    void Clear();

    CShellTreeDropHost *m_host;
    QTimer m_rest;
    bool m_dragging = false;
    QList<CItemIdList> m_items;
    int m_hoverItem = 0;
    int m_hoverCount = 0;
    QPoint m_lastPoint;
    Qt::KeyboardModifiers m_lastModifiers;
    Qt::MouseButtons m_lastButtons;
    Qt::DropActions m_possible;
    Qt::DropAction m_lastEffect = Qt::IgnoreAction;
    CItemIdList m_lastFolder;
    bool m_hasFolder = false;
};
