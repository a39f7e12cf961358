/*
 * Answers D-Bus calls by exporting this object's slots and asking for a well-known name on the
 * session bus. Start exports the object, watches the name's owner and then requests the name. The
 * slots log the call and hand their work to Later, which returns at once and runs it on the frame
 * from the event loop. News of ownership, from the bus's reply and from the watcher, meets in
 * SetOwner and affects only the log.
 */
#include "CFileManagerService.h"

#include "app/CMainFrame.h"
#include "app/COpenItems.h"
#include "platform/CProfile.h"
#include "platform/CSettingsLocation.h"
#include "shellkit/CPropertiesDialog.h"
#include "shellkit/core/CShellNamespace.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>

namespace {
Q_LOGGING_CATEGORY(lcFileManager, "kr.filemanager1", QtWarningMsg)
} // namespace

CFileManagerService::CFileManagerService(CMainFrame *frame) : QObject(frame), m_frame(frame)
{ }

CFileManagerService::~CFileManagerService()
{
    // Nothing to undo when Start was not called or stopped before the object was exported.
    if (!m_registered)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(ObjectPath);
    bus.unregisterService(ServiceName);
}

bool CFileManagerService::ReadReplaceSetting()
{
    int replace = 0;
    CProfile::ReadInt(QStringLiteral("FileManager1"), QStringLiteral("Replace"), QString(),
        CSettingsLocation::SettingsPath(QStringLiteral("Kestrune.ini")), replace);
    return replace != 0;
}

bool CFileManagerService::Start(bool replace)
{
    // Without an address or the runtime folder's bus, D-Bus would start a
    // bus of its own for this display; there is none to be found on.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
        && (runtime.isEmpty() || !QFileInfo(runtime + QStringLiteral("/bus")).exists())) {
        qCInfo(lcFileManager) << "no session bus";
        return false;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface *daemon = bus.isConnected() ? bus.interface() : nullptr;
    if (!daemon) {
        qCInfo(lcFileManager) << "no session bus";
        return false;
    }
    // The object goes up before the name is requested, so a caller that finds the name also finds
    // the object.
    if (!bus.registerObject(ObjectPath, this, QDBusConnection::ExportAllSlots)) {
        qCWarning(lcFileManager) << "cannot register" << ObjectPath;
        return false;
    }
    // Set before the name request, so the destructor also cleans up when that request fails or is
    // still queued.
    m_registered = true;
    // Watching starts before the request, so a name gained later from the queue or lost to another
    // program is noticed; a released name has an empty owner, which does not equal self.
    auto *watcher
        = new QDBusServiceWatcher(ServiceName, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this, self = bus.baseService()](
            const QString &, const QString &, const QString &owner) { SetOwner(owner == self); });
    // Queued behind another owner, the name comes once that one goes; a
    // later file manager that asks to replace may take it from us.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply
        = daemon->registerService(ServiceName,
            replace ? QDBusConnectionInterface::ReplaceExistingService
                    : QDBusConnectionInterface::QueueService,
            QDBusConnectionInterface::AllowReplacement);
    if (!reply.isValid()) {
        qCWarning(lcFileManager).noquote() << "cannot ask for the name:" << reply.error().message();
        return false;
    }
    if (reply.value() == QDBusConnectionInterface::ServiceRegistered)
        SetOwner(true);
    else
        qCInfo(lcFileManager).noquote() << "queued for" << ServiceName << "owned by"
                                        << daemon->serviceOwner(ServiceName).value();
    // True means the bus answered the request; the name may still belong to another program.
    return true;
}

void CFileManagerService::SetOwner(bool owner)
{
    // The reply and the watcher can both report the same gain; the second report stops here.
    if (owner == m_owner)
        return;
    m_owner = owner;
    qCInfo(lcFileManager).noquote() << (owner ? "owns" : "lost") << ServiceName;
}

void CFileManagerService::Later(std::function<void(CMainFrame *)> work)
{
    // With this as the timer's context, the work is dropped if the service is destroyed first; the
    // check inside covers a frame that has gone.
    QTimer::singleShot(0, this, [this, work = std::move(work)] {
        if (!m_frame)
            return;
        COpenItems::BringForward(m_frame);
        work(m_frame);
    });
}

void CFileManagerService::ShowFolders(const QStringList &uris, const QString &startupId)
{
    Q_UNUSED(startupId);
    qCInfo(lcFileManager).noquote() << "ShowFolders" << uris.join(u' ');
    // uris is captured by copy, as the caller's list may be gone when the work runs.
    Later([uris](CMainFrame *frame) { COpenItems::Show(frame, uris, COpenItems::Mode::Folders); });
}

void CFileManagerService::ShowItems(const QStringList &uris, const QString &startupId)
{
    Q_UNUSED(startupId);
    qCInfo(lcFileManager).noquote() << "ShowItems" << uris.join(u' ');
    Later([uris](CMainFrame *frame) { COpenItems::Show(frame, uris, COpenItems::Mode::Items); });
}

void CFileManagerService::ShowItemProperties(const QStringList &uris, const QString &startupId)
{
    Q_UNUSED(startupId);
    qCInfo(lcFileManager).noquote() << "ShowItemProperties" << uris.join(u' ');
    Later([uris](CMainFrame *frame) {
        // A URI that gives no item is passed over and the rest still get their turn.
        for (const QString &uri : uris) {
            const std::optional<CItemIdList> item = CShellNamespace::PathToItem(uri);
            if (item && CPropertiesDialog::ShowFor(*item, frame))
                qCInfo(lcFileManager).noquote()
                    << "properties of" << CShellNamespace::ParsingName(*item);
        }
    });
}
