#pragma once

#include <QString>

class QWidget;

// The frame's shell-browser object as plug-ins see it (GetShellBrowser). It
// lives exactly as long as the main frame; the reference count only counts
// and reaching 0 destroys nothing. The layout of the virtual functions is
// part of the plug-in ABI: add new ones at the end only.
class IShellBrowser
{
public:
    enum ControlId { FCW_STATUS = 1 };

    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;

    // The main frame's window.
    virtual QWidget *GetWindow() = 0;
    // FCW_STATUS gives the status bar; other ids none.
    virtual QWidget *GetControlWindow(int id) = 0;
    // The one status-text call: sets the text of status pane 0, 1 or 2 (an
    // empty text clears it). Other panes change nothing. True when a pane
    // was set.
    virtual bool SetStatusPaneText(int pane, const QString &text) = 0;

protected:
    ~IShellBrowser() = default;
};
