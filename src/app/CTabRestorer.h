#pragma once

#include "app/CRestoreFile.h"
#include "shellkit/core/CItemIdList.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class CFrameTabs;
class CViewTabFrame;
class QWidget;

Q_DECLARE_LOGGING_CATEGORY(lcRestore)

// One restore of the last run's group tabs: each group of the file opens
// into a new group tab, its folder tabs added unactivated, with the group's
// drawing suspended while they come. A path that names nothing is reported
// once and skipped; a group left without a folder tab is closed again. A
// remote location that is not mounted is mounted first, without blocking
// the window; the restore goes on when the mount answers (a failed mount
// skips that tab silently). The group tabs and the frame may go meanwhile.
class CTabRestorer : public QObject
{
    Q_OBJECT
public:
    // How paths become items and remote locations get mounted; tests give
    // their own.
    struct Locations
    {
        std::function<std::optional<CItemIdList>(const QString &path)> parse;
        std::function<bool(const CItemIdList &item)> needsMount;
        // Answers done(true) when the item can be opened now; may answer
        // later from the main loop.
        std::function<void(const CItemIdList &item, std::function<void(bool)> done)> mount;
    };
    // The shell's names and GIO's mounts, the server's questions asked over
    // owner.
    static Locations SystemLocations(QWidget *owner);

    static QString NotOpenedText(const QString &path);

    CTabRestorer(CFrameTabs *tabs, QWidget *owner, QList<CRestoreFile::Group> groups,
        Locations locations, QObject *parent = nullptr);

    // Runs until done or until a mount is awaited.
    void Start();
    // Opens nothing more and asks nothing more: the frame is closing.
    void Stop();
    bool IsFinished() const { return m_finished; }

Q_SIGNALS:
    void Finished();

private:
    void Run();
    // The group tab made for the current section, while it is still open.
    bool TargetOpen() const;
    void OpenTab(const CItemIdList &item, const QString &path);
    void TellNotOpened(const QString &path);
    void EndGroup();
    void Finish();

    QPointer<CFrameTabs> m_tabs;
    QPointer<QWidget> m_owner;
    QList<CRestoreFile::Group> m_groups;
    Locations m_locations;
    qsizetype m_group = 0;
    qsizetype m_tab = 0;
    // The group tab the current section opens into, once made.
    QPointer<CViewTabFrame> m_target;
    bool m_targetMade = false;
    bool m_waiting = false;
    bool m_finished = false;
    bool m_stopped = false;
};
