#pragma once

#include "shellkit/IShellBrowser.h"

#include <QLoggingCategory>

class CMainFrame;

// The plug-ins' calls into the program ("kr.host"; info: one line a call).
Q_DECLARE_LOGGING_CATEGORY(lcHost)

// The frame's shell-browser object: a part of the frame that lives exactly
// as long as it. Its reference count only counts; no count destroys it.
class IShellBrowserImpl final : public IShellBrowser
{
public:
    explicit IShellBrowserImpl(CMainFrame *frame) : m_frame(frame) { }

    unsigned long AddRef() override;
    // Never below 0: a plug-in that releases too often gets 0 back.
    unsigned long Release() override;
    unsigned long RefCount() const { return m_refs; }

    QWidget *GetWindow() override;
    QWidget *GetControlWindow(int id) override;
    bool SetStatusPaneText(int pane, const QString &text) override;

private:
    CMainFrame *m_frame = nullptr;
    unsigned long m_refs = 0;
};
