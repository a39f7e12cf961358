#pragma once

#include <QEvent>
#include <QString>

// Named private messages: one event type per name for the life of the
// process (of each deliverable; never pass one across the plug-in boundary).
class CRegisteredMessage
{
public:
    static QEvent::Type Register(const QString &name);
};

// A registered message with its two parameters.
class CMessageEvent : public QEvent
{
public:
    CMessageEvent(QEvent::Type type, quintptr wParam = 0, qintptr lParam = 0)
        : QEvent(type), m_wParam(wParam), m_lParam(lParam)
    { }
    quintptr WParam() const { return m_wParam; }
    qintptr LParam() const { return m_lParam; }

private:
    quintptr m_wParam;
    qintptr m_lParam;
};
