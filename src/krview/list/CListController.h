#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class CItemIdList;
class CListRename;
class CShellMenuProvider;
class IListControllerHost;
class IListRenameHost;
class QContextMenuEvent;
class QEvent;
class QKeyEvent;
class QMouseEvent;
class QObject;
class QPoint;

// The list's input: keys through the key table, presses and double clicks
// on the views, hit testing of the name labels, starting renames and the
// commands that are not the display's own. It reaches the list only
// through its host, whose hooks a derived list may override.
class CListController
{
public:
    // The rename's parent is renameParent.
    CListController(IListControllerHost *host, IListRenameHost *renameHost, QObject *renameParent);

    CListRename *Rename() const { return m_rename; }

    // The row whose name label is under a point of the active view's
    // viewport; -1 for none.
    int HitTestLabel(const QPoint &viewportPos) const;
    QRect LabelGeometry(int row, bool textOnly) const;
    // The icon's rectangle in the active view's viewport; empty for none.
    QRect IconGeometry(int row) const;

    bool WantsKey(const QKeyEvent *event) const;
    bool PreTranslateKey(QKeyEvent *event);
    // Events of both views and their viewports; true when they go no further.
    bool FilterViewEvent(QObject *watched, QEvent *event);

    bool LeftButtonDown(QMouseEvent *event);
    bool RightButtonDown(QMouseEvent *event);
    bool DoubleClick(QMouseEvent *event);
    void OpenSelection();

    // A right drag that became something else opens no menu on release.
    void SuppressContextMenu() { m_menuSuppressed = true; }
    // Runs a "new" entry and puts the created item into the rename box.
    bool CreateNew(CShellMenuProvider &provider, int id);

    // Rename, refresh, undo, properties, columns, going up, a new folder and
    // the context menu; false for any other name.
    bool ExecuteCommand(const QString &name);
    bool ExecuteSelectionCommand(const QString &name);

    // One line per item in a message that names several.
    static QString FailureLine(const CItemIdList &item, const QString &reason);

private:
    enum Part { WholeLabel, TextPart, IconPart };
    QRect Geometry(int row, Part part) const;

    bool ViewportMouseEvent(QObject *viewport, QMouseEvent *mouse);
    bool ViewportContextMenu(QObject *viewport, QContextMenuEvent *event);
    void SelectForMenu(const QPoint &pos);

    IListControllerHost *m_host;
    CListRename *m_rename;
    // The label row a press may drag, and where the press was.
    int m_dragRow = -1;
    QPoint m_pressPos;
    // A press on one of several selected items keeps them for a drag; the
    // release without one selects that item alone.
    int m_pendingSingle = -1;
    bool m_rightPressed = false;
    bool m_menuSuppressed = false;
};
