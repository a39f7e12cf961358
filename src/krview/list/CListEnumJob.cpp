#include "CListEnumJob.h"

#include "platform/CRegisteredMessage.h"
#include "platform/Tr.h"
#include "shellkit/CShellFolder.h"
#include "shellkit/CShellNamespace.h"

#include <QCoreApplication>
#include <thread>

QEvent::Type CListEnumJob::EventType()
{
    static const QEvent::Type type
        = CRegisteredMessage::Register(QStringLiteral("CShellListCtrl::EnumerateDone"));
    return type;
}

void CListEnumJob::Start(std::shared_ptr<Channel> channel, const CItemIdList &folder, quint32 flags,
    int serial, std::shared_ptr<const CShellCancel> cancel)
{
    (void)EventType(); // registered on the UI thread, before the thread exists
    // Detached: a server that ignores the cancellation must still not hold up
    // closing the window. The thread owns copies only and the closed channel
    // makes its answer go nowhere.
    std::thread([channel = std::move(channel), folder, flags, serial,
                    cancel = std::move(cancel)]() {
        QList<CShellItem> items;
        QString error;
        bool ok = false;
        std::unique_ptr<CShellFolder> bound = CShellFolder::Bind(folder);
        if (bound && !(cancel && cancel->IsCancelled())) {
            bound->SetCancel(cancel);
            ok = bound->EnumObjects(flags, &items, &error);
        } else if (!bound) {
            error = Tr("フォルダーが見つかりません。");
        }
        bound.reset();
        if (cancel && cancel->IsCancelled())
            return;
        std::lock_guard<std::mutex> lock(channel->mutex);
        if (channel->receiver)
            QCoreApplication::postEvent(channel->receiver,
                new CListEnumEvent(serial, ok, std::move(items), std::move(error)));
    }).detach();
}
