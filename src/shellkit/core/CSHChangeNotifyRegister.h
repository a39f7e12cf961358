#pragma once

#include "CItemIdList.h"

#include <QEvent>
#include <QList>
#include <QPointer>
#include <functional>

class QObject;

// One change-notification registration of an owner: one folder, or for the
// tree each listed folder, never recursive. Events (CShellChangeEvent) are
// posted to the owner with the event type given at construction; the
// registration ends with this object. Local folders are watched with inotify
// (renames paired by cookie), others with GIO monitors; mount-table changes
// give drive events. UI thread only.
class CSHChangeNotifyRegister
{
public:
    static constexpr quint32 DefaultEvents = 0x8003FFFF;

    CSHChangeNotifyRegister(QObject *owner, QEvent::Type eventType);
    ~CSHChangeNotifyRegister();
    CSHChangeNotifyRegister(const CSHChangeNotifyRegister &) = delete;
    CSHChangeNotifyRegister &operator=(const CSHChangeNotifyRegister &) = delete;

    // Replaces any earlier registration by one on folder. Fails for an item
    // that cannot be watched (then no events come, and callers carry on).
    bool Register(const CItemIdList &folder, quint32 events = DefaultEvents);
    // Adds or removes one more watched folder (the tree's listed folders).
    bool AddFolder(const CItemIdList &folder);
    void RemoveFolder(const CItemIdList &folder);
    void Deregister();
    bool IsRegistered() const { return !m_folders.isEmpty() || m_drives; }
    // Drive events only (drive bar); combined with folders for the tree.
    void WatchDrives(bool on);
    QList<CItemIdList> Folders() const;

    // Called once per process when the system runs out of watches; the
    // default tells the user in a message box.
    static void SetExhaustedHandler(std::function<void()> handler);
    // Test seam: pretend only n more watches can be made (-1: no limit).
    static void SetWatchLimitForTest(int n);

    // Internal: one watched folder, and delivery from the watch backends.
    struct Watch;
    void Deliver(quint32 code, const CItemIdList &item1, const CItemIdList *item2);

private:
    QPointer<QObject> m_owner;
    QEvent::Type m_type;
    quint32 m_events = DefaultEvents;
    QList<Watch *> m_folders;
    bool m_drives = false;
};
