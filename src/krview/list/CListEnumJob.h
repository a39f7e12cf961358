#pragma once

#include "CListJob.h"

#include "shellkit/core/CItemIdList.h"
#include "shellkit/core/CShellCancel.h"
#include "shellkit/core/CShellItem.h"

#include <QEvent>
#include <QList>
#include <QString>
#include <memory>

// Enumerates a folder whose calls may block (remote schemes, network file
// systems) on a thread of its own and posts the items to the list when done.
// The thread holds copies only; it reaches the list through a channel the
// list closes when it goes, so a late answer is dropped. The list cancels
// the job when it shows another folder or goes: a slow server then answers
// at once instead of holding the thread.
class CListEnumJob
{
public:
    using Channel = CListJob::Channel;

    static QEvent::Type EventType();
    static void Start(std::shared_ptr<Channel> channel, const CItemIdList &folder, quint32 flags,
        int serial, std::shared_ptr<const CShellCancel> cancel = {});
};

class CListEnumEvent : public QEvent
{
public:
    CListEnumEvent(int serial, bool ok, QList<CShellItem> items, QString error)
        : QEvent(CListEnumJob::EventType())
        , m_serial(serial)
        , m_ok(ok)
        , m_items(std::move(items))
        , m_error(std::move(error))
    { }

    int Serial() const { return m_serial; }
    bool Ok() const { return m_ok; }
    QList<CShellItem> &Items() { return m_items; }
    const QString &Error() const { return m_error; }

private:
    int m_serial;
    bool m_ok;
    QList<CShellItem> m_items;
    QString m_error;
};
