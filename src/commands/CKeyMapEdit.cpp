#include "CKeyMapEdit.h"

#include "platform/CKeyTranslator.h"
#include "platform/CRegisteredMessage.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>

CKeyMapEdit::CKeyMapEdit(QWidget *parent) : QLineEdit(parent)
{
    // An input method would take the keys before they can be captured.
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void CKeyMapEdit::SetNotifyWindow(QObject *window)
{
    m_notifyWindow = window;
}

QEvent::Type CKeyMapEdit::NotifyMessage()
{
    static const QEvent::Type type
        = CRegisteredMessage::Register(QStringLiteral("UWM_ON_EDIT_KEY_MAP_NOTIFY"));
    return type;
}

QString CKeyMapEdit::KeyStringOf(const QKeyEvent *event) const
{
    const CKeyTranslator::Key key = CKeyTranslator::Translate(event);
    return m_keyMap.GetKeyString(key.virtualKey, key.shift, key.ctrl, key.alt);
}

bool CKeyMapEdit::WantsKey(const QKeyEvent *event) const
{
    return !KeyStringOf(event).isEmpty();
}

bool CKeyMapEdit::PreTranslateKey(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const QString keyString = KeyStringOf(event);
    if (keyString.isEmpty())
        return false;
    setText(keyString);
    event->accept();
    if (m_notifyWindow) {
        CMessageEvent message(NotifyMessage(), reinterpret_cast<quintptr>(this), 0);
        QCoreApplication::sendEvent(m_notifyWindow, &message);
    }
    Q_EMIT KeyMapNotify(this);
    return true;
}

bool CKeyMapEdit::event(QEvent *event)
{
    // Before QWidget::event, which turns Tab into a focus move.
    if (PreTranslateEvent(event))
        return true;
    // The Menu key first asks for a context menu, then arrives as a key
    // press, which is captured; the menu must not open.
    if (event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}
