/*
 * Writes the host's calls as text lines into a log shared through a shared_ptr, so a test can
 * still read them after the views are gone. Each line is a kind, a space and the view's name, and
 * Of filters on that form. The log also carries the hooks through which a test scripts command
 * answers, key handling and destruction.
 */
#include "CFakeView.h"

#include <QKeyEvent>

QStringList CFakeViewLog::Of(const QString &kind) const
{
    QStringList found;
    for (const QString &call : calls) {
        // The added space makes the kind match as a whole word; for "init", the line "init v1"
        // yields "v1".
        if (call.startsWith(kind + u' '))
            found.append(call.mid(kind.size() + 1));
    }
    return found;
}

CFakeView::CFakeView(std::shared_ptr<CFakeViewLog> log, QString name)
    : m_log(std::move(log)), m_name(std::move(name))
{
    ++m_log->created;
}

CFakeView::~CFakeView()
{
    ++m_log->destroyed;
    m_log->calls.append(QStringLiteral("destroy ") + m_name);
    // Called last, so the hook already finds this view counted and logged as destroyed.
    if (m_log->destroyHook)
        m_log->destroyHook(m_folder);
}

bool CFakeView::Create(QWidget *parent)
{
    setParent(parent);
    return true;
}

CItemIdList CFakeView::SetFolder(const CItemIdList &folder)
{
    const CItemIdList old = m_folder;
    m_folder = folder;
    return old;
}

int CFakeView::InitializeView()
{
    m_log->calls.append(QStringLiteral("init ") + m_name);
    // Repeated calls are logged too, but only the first returns 1.
    if (m_built)
        return 0;
    m_built = true;
    return 1;
}

int CFakeView::BrowseFolder(const CItemIdList &folder)
{
    m_folder = folder;
    m_log->calls.append(QStringLiteral("browse ") + m_name);
    return 1;
}

int CFakeView::ShowSettingMenu()
{
    m_log->calls.append(QStringLiteral("settings ") + m_name);
    return 1;
}

void CFakeView::ActivateView()
{
    m_log->calls.append(QStringLiteral("activate ") + m_name);
}

void CFakeView::DeactivateView()
{
    m_log->calls.append(QStringLiteral("deactivate ") + m_name);
}

int CFakeView::SearchItems(const QStringList &patterns, int mode)
{
    m_log->calls.append(
        QStringLiteral("search %1 %2 %3").arg(m_name).arg(mode).arg(patterns.join(u'|')));
    return 1;
}

int CFakeView::ExecuteCommand(const QString &command)
{
    m_log->calls.append(QStringLiteral("command ") + m_name + u' ' + command);
    return m_log->answer ? m_log->answer(command) : 0;
}

void CFakeView::keyPressEvent(QKeyEvent *event)
{
    // The hook may close this view: nothing of it is touched afterwards.
    const auto hook = m_log->keyHook;
    // Calls a copy of the hook, which stays valid even if the view and its hold on the log go
    // during the call.
    if (hook && hook(this, event))
        event->accept();
    else
        event->ignore();
}
