#pragma once

#include <QString>

class CGroupTabRow;
class CMainFrame;
class QEvent;
class QKeyEvent;
class QMouseEvent;
class QObject;
class QWheelEvent;
class QWidget;

// The main frame's stage of the application event filter, after the splash
// stage; it sees events of widgets in the frame only, and none while a menu
// or a modal dialog is up.
//  - Shortcut override of a key bound in the store while the focus is in the
//    active view's list: claimed, so the key press reaches the list (which
//    runs the binding) and no menu access key or shortcut takes it.
//  - Tab and Shift+Tab move the focus across the shown docking panes.
//  - The frame's accelerators, for key presses no control took on their way
//    up to the frame.
//  - Middle press on a group header closes that group tab; the mouse's back
//    and forward buttons over the view or the folder pane go back and forward.
//  - Wheel: with the right button held, switches folder tabs (and the list
//    does not scroll); over a row of group headers, the modifier table.
class CFramePreTranslate
{
public:
    explicit CFramePreTranslate(CMainFrame *frame) : m_frame(frame) { }

    // True when the event was consumed.
    bool Filter(QObject *watched, QEvent *event);

    // The accelerator id of a key string (Ctrl+N 57600, Ctrl+C 57634, ...),
    // 0 for other keys.
    static int AcceleratorFor(const QString &keyString);
    // Focus to the next (or previous) shown pane after the one holding the
    // focus; false when the focus is in no pane or no other pane is shown.
    bool CyclePanes(QWidget *focus, bool forward);
    // F6 / Shift+F6: the active view and the shown panes in turn.
    void NextPane(bool forward);

private:
    bool OnShortcutOverride(QWidget *target, QKeyEvent *event);
    bool OnKeyPress(QWidget *target, QKeyEvent *event);
    bool OnMousePress(QWidget *target, QMouseEvent *event);
    bool OnWheel(QWidget *target, QWheelEvent *event);
    bool RunAccelerator(int id);
    // The row whose header bar holds the widget, or null.
    CGroupTabRow *HeaderRowOf(const QWidget *target) const;

    CMainFrame *m_frame;
};
