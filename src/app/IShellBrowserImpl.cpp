/*
 * Lets plug-ins reach the frame's window, status bar and status panes by forwarding to m_frame,
 * while AddRef and Release merely keep a number.
 */
#include "IShellBrowserImpl.h"

#include "app/CMainFrame.h"

#include <QLabel>
#include <QStatusBar>

Q_LOGGING_CATEGORY(lcHost, "kr.host", QtWarningMsg)

unsigned long IShellBrowserImpl::AddRef()
{
    return ++m_refs;
}

unsigned long IShellBrowserImpl::Release()
{
    if (m_refs > 0)
        --m_refs;
    return m_refs;
}

QWidget *IShellBrowserImpl::GetWindow()
{
    return m_frame;
}

QWidget *IShellBrowserImpl::GetControlWindow(int id)
{
    return id == FCW_STATUS ? m_frame->statusBar() : nullptr;
}

bool IShellBrowserImpl::SetStatusPaneText(int pane, const QString &text)
{
    QLabel *label = m_frame->StatusPane(pane);
    if (!label)
        return false;
    label->clear();
    // A pane shows one line.
    QString line = text;
    // Each break character becomes its own space, so a carriage return and line feed pair shows as
    // two spaces.
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    label->setText(line);
    qCInfo(lcHost).noquote().nospace() << "host SetStatusPaneText " << pane << " \"" << line << '"';
    return true;
}
