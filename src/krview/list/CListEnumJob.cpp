/*
 * Reads a folder on the shared job pool and sends the outcome back as one event. The job captures
 * copies of the id list, flags and serial and binds a folder object of its own. Items, success and
 * error text travel together, and the serial comes back unchanged so an answer can be matched to
 * its request.
 */
#include "CListEnumJob.h"

#include "platform/CJobPool.h"
#include "platform/CRegisteredMessage.h"
#include "platform/Tr.h"
#include "shellkit/CShellErrorText.h"
#include "shellkit/core/CShellFolder.h"
#include "shellkit/core/CShellNamespace.h"

#include <QCoreApplication>

QEvent::Type CListEnumJob::EventType()
{
    static const QEvent::Type type
        = CRegisteredMessage::Register(QStringLiteral("CShellListCtrl::EnumerateDone"));
    return type;
}

void CListEnumJob::Start(std::shared_ptr<CJobChannel> channel, const CItemIdList &folder,
    quint32 flags, int serial, std::shared_ptr<const CShellCancel> cancel)
{
    (void)EventType(); // registered on the UI thread, before the job runs
    // A server that ignores the cancellation must still not hold up closing
    // the window: nobody waits for the shared pool.
    CJobPool::Shared().Start(std::move(channel),
        [folder, flags, serial, cancel = std::move(cancel)](
            const CJob &) -> std::unique_ptr<QEvent> {
            QList<CShellItem> items;
            CShellError why;
            QString error;
            bool ok = false;
            std::unique_ptr<CShellFolder> bound = CShellFolder::Bind(folder);
            if (bound && !(cancel && cancel->IsCancelled())) {
                bound->SetCancel(cancel);
                ok = bound->EnumObjects(flags, &items, &why);
                error = CShellErrorText::Message(why);
            } else if (!bound) {
                // A bound folder with a cancelled token takes neither branch; the check further
                // down drops it.
                error = Tr("フォルダーが見つかりません。");
            }
            bound.reset();
            // The cancellation may arrive during the enumeration, so a list cut short is dropped
            // here instead of being sent as an answer.
            if (cancel && cancel->IsCancelled())
                return nullptr;
            return std::make_unique<CListEnumEvent>(serial, ok, std::move(items), std::move(error));
        });
}
