#include "CListUndo.h"

#include "CShellListCtrl.h"

#include "platform/CMessageBox.h"
#include "platform/CRegisteredMessage.h"
#include "platform/Tr.h"
#include "shellkit/CShellNamespace.h"
#include "shellkit/CUndoJournal.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

QEvent::Type UndoDoneEvent()
{
    static const QEvent::Type type
        = CRegisteredMessage::Register(QStringLiteral("CListUndo::Done"));
    return type;
}

} // namespace

CListUndo::CListUndo(CShellListCtrl *list) : QObject(list), m_list(list)
{ }

CListUndo::~CListUndo()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool CListUndo::Start()
{
    if (m_thread.joinable() || !CUndoJournal::Instance().CanUndo())
        return false;
    m_thread = std::thread([this] {
        m_ok = CUndoJournal::Instance().UndoLast(&m_error);
        QCoreApplication::postEvent(this, new QEvent(UndoDoneEvent()));
    });
    return true;
}

bool CListUndo::event(QEvent *event)
{
    if (event->type() != UndoDoneEvent())
        return QObject::event(event);
    m_thread.join();
    const bool ok = m_ok;
    const QString error = m_error;
    m_error.clear();
    m_list->RefreshItems(false, false, false, true);
    if (!ok)
        CMessageBox::Show(m_list, Tr("元に戻せませんでした。\n") + error);
    return true;
}
