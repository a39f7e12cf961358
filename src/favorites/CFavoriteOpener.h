#pragma once

#include "app/CTabRestorer.h"
#include "favorites/IFavoriteOpener.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class CFrameTabs;
class QWidget;

// Opens favourites in the frame's group tabs. A path that names no folder is
// reported once ("[path]を開くことができませんでした。…") and the record
// stays. A remote location that is not mounted is mounted first, without
// blocking the window; the open goes on when the mount answers and a failed
// mount skips the folder silently. The tabs, the owner and the group tab
// being filled may go meanwhile.
class CFavoriteOpener : public QObject, public IFavoriteOpener
{
    Q_OBJECT
public:
    // How paths become items and remote locations get mounted: the restore's
    // (CTabRestorer::SystemLocations) in the program, fakes in tests.
    using Locations = CTabRestorer::Locations;

    CFavoriteOpener(
        CFrameTabs *tabs, QWidget *owner, Locations locations, QObject *parent = nullptr);

    static QString NotOpenedText(const QString &path) { return CTabRestorer::NotOpenedText(path); }

    // By mouse: by the modifier keys held at the call, with force. Else a
    // new folder tab in the active group tab (a new group tab when there is
    // none), activated for a mode other than 0.
    void OpenFolder(const Folder &folder, int mode, bool byMouse) override;
    void OpenGroup(const QString &name, const QList<Folder> &folders, int mode) override;

private:
    struct GroupRun;
    void Continue(const std::shared_ptr<GroupRun> &run);
    void Finish(const std::shared_ptr<GroupRun> &run);
    bool IsFolder(const CItemIdList &item, const QString &path) const;
    // Runs open now, or after the mount the item needs (not at all when it fails).
    void WhenMounted(const CItemIdList &item, std::function<void()> open);

    QPointer<CFrameTabs> m_tabs;
    QPointer<QWidget> m_owner;
    Locations m_locations;
};
