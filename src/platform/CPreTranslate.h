#pragma once

class QEvent;
class QKeyEvent;

// A control that looks at key presses aimed at it (or at a child) before
// the window's key bindings and accelerators do. The application's key
// filter offers each key press to the focus widget and its parents, nearest
// first; true means the key was handled and goes no further. The controls
// also call it from their own event handling, so they behave the same where
// no such filter runs.
class CPreTranslate
{
public:
    virtual bool PreTranslateKey(QKeyEvent *event) = 0;
    // True when PreTranslateKey would take the key: such keys are claimed
    // in the shortcut-override step so that no shortcut fires for them.
    virtual bool WantsKey(const QKeyEvent *event) const = 0;

protected:
    ~CPreTranslate() = default;
    // For the control's own event(): claims wanted keys at the shortcut
    // override and handles them at the key press; true when consumed.
    bool PreTranslateEvent(QEvent *event);
};
