/*
 * Reopens saved group tabs one folder at a time and pauses whenever a location must be mounted
 * first. Run is a loop that can be resumed: m_group and m_tab hold the place and m_target the
 * group tab being filled. For a mount it returns, and a queued call enters it again with the
 * answer. A path goes through parse, then a mount if needed, then OpenTab; EndGroup completes the
 * section and moves on. Finish ends the run, whether the groups ran out, the tabs are shutting
 * down or Stop was called.
 */
#include "CTabRestorer.h"

#include "platform/CMessageBox.h"
#include "platform/CMountDialogAsker.h"
#include "platform/CNetworkMount.h"
#include "platform/CWaitCursor.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/ShellDefs.h"
#include "tabs/CFrameTabs.h"
#include "tabs/CViewTabCtrl.h"
#include "tabs/CViewTabFrame.h"

#include <QWidget>

Q_LOGGING_CATEGORY(lcRestore, "kr.restore", QtWarningMsg)

CTabRestorer::Locations CTabRestorer::SystemLocations(QWidget *owner)
{
    Locations locations;
    locations.parse = [](const QString &path) -> std::optional<CItemIdList> {
        std::optional<CItemIdList> item = CShellNamespace::ParseItem(path);
        // A remote location may need its mount before anyone can tell.
        if (item && CShellNamespace::KindOf(*item) != CShellNamespace::Kind::Gio
            && !CShellNamespace::Exists(*item))
            return std::nullopt;
        return item;
    };
    locations.needsMount = [](const CItemIdList &item) {
        return CShellNamespace::KindOf(item) == CShellNamespace::Kind::Gio
            && CNetworkMount::NeedsMount(CShellNamespace::Uri(item));
    };
    // The owner may be destroyed before a mount is asked for, so it is held weakly.
    QPointer<QWidget> asker(owner);
    locations.mount = [asker](const CItemIdList &item, std::function<void(bool)> done) {
        CNetworkMount::Mount(CShellNamespace::Uri(item), std::make_shared<CMountDialogAsker>(asker),
            [done = std::move(done)](const CNetworkMount::Result &result) {
                done(result.code == CNetworkMount::Result::Done);
            });
    };
    return locations;
}

QString CTabRestorer::NotOpenedText(const QString &path)
{
    return QStringLiteral(
        "[%1]を開くことができませんでした。\n\n存在しないパスの可能性があります。")
        .arg(path);
}

CTabRestorer::CTabRestorer(CFrameTabs *tabs, QWidget *owner, QList<CRestoreFile::Group> groups,
    Locations locations, QObject *parent)
    : QObject(parent)
    , m_tabs(tabs)
    , m_owner(owner)
    , m_groups(std::move(groups))
    , m_locations(std::move(locations))
{ }

void CTabRestorer::Start()
{
    Run();
}

void CTabRestorer::Stop()
{
    // Run's loops see this flag when Stop is called from within a message box's event loop.
    // Clearing m_waiting makes a mount answer that arrives later do nothing.
    m_stopped = true;
    m_waiting = false;
    Finish();
}

void CTabRestorer::Run()
{
    CWaitCursor wait;
    while (m_group < m_groups.size()) {
        if (m_stopped || !m_tabs || m_tabs->IsShuttingDown()) {
            Finish();
            return;
        }
        const CRestoreFile::Group &group = m_groups[m_group];
        // A flag of its own, because m_target can be null after the attempt, and coming back from
        // a mount must not make a second group tab for the same section.
        if (!m_targetMade) {
            m_targetMade = true;
            m_target = m_tabs->GroupToOpenInto(group.name);
            if (m_target)
                m_target->setUpdatesEnabled(false);
        }
        // A group tab closed meanwhile takes the rest of its section along.
        // A message box's loop may have let the frame start closing.
        while (!m_stopped && TargetOpen() && m_tab < group.paths.size()) {
            // Advanced before the path is tried, so a resumed Run goes on with the next one: while
            // the second path waits for its mount, m_tab is already 2.
            const QString path = group.paths[m_tab++];
            const std::optional<CItemIdList> item = m_locations.parse(path);
            if (!item) {
                TellNotOpened(path);
                continue;
            }
            if (m_locations.needsMount && m_locations.needsMount(*item)) {
                // Drawn as it is while the server (or the user) answers.
                m_target->setUpdatesEnabled(true);
                m_waiting = true;
                QPointer<CTabRestorer> self(this);
                // The callback keeps its own copies of item and path, since Run may have returned
                // long before the answer comes.
                m_locations.mount(*item, [self, item = *item, path](bool mounted) {
                    // Also an answer given at once goes on from the main loop,
                    // never inside this loop.
                    if (!self)
                        return;
                    QMetaObject::invokeMethod(
                        self,
                        [self, item, path, mounted] {
                            if (!self || !self->m_waiting)
                                return;
                            self->m_waiting = false;
                            // If the group tab was closed during the wait, the folder is dropped
                            // and Run skips the rest of the section.
                            if (self->TargetOpen()) {
                                self->m_target->setUpdatesEnabled(false);
                                // A failed mount opens nothing and shows no message here; Run
                                // simply continues with the next path.
                                if (mounted)
                                    self->OpenTab(item, path);
                            }
                            self->Run();
                        },
                        Qt::QueuedConnection);
                });
                // Leaves without EndGroup, so the place in the section is kept for the next call.
                return;
            }
            OpenTab(*item, path);
        }
        EndGroup();
    }
    Finish();
}

void CTabRestorer::TellNotOpened(const QString &path)
{
    // The box waits for the user: no wait cursor over it.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    CMessageBox::Show(m_owner, NotOpenedText(path), QMessageBox::Ok, QMessageBox::Warning);
    // Takes the arrow off Qt's stack of override cursors, which brings back the one set before;
    // each set needs its restore.
    QGuiApplication::restoreOverrideCursor();
}

bool CTabRestorer::TargetOpen() const
{
    return m_target && m_tabs && m_tabs->Area() && m_tabs->Area()->Contains(m_target);
}

void CTabRestorer::OpenTab(const CItemIdList &item, const QString &path)
{
    if (!TargetOpen())
        return;
    // A path that exists but is no folder is reported with the same text as a missing one.
    if (!(CShellNamespace::GetAttributes(item, SFGAO_FOLDER) & SFGAO_FOLDER)) {
        TellNotOpened(path);
        return;
    }
    // A view that could not be made is only logged; the user gets no message box.
    if (!m_tabs->AddFolderTab(m_target, item, nullptr, false, QString()))
        qCWarning(lcRestore).noquote() << "no view could be made for" << path;
}

void CTabRestorer::EndGroup()
{
    // Done before the check below, so drawing is switched on again even if the group tab has left
    // the area.
    if (m_target)
        m_target->setUpdatesEnabled(true);
    if (TargetOpen()) {
        CViewTabCtrl *strip = m_target->Strip();
        strip->update();
        qCInfo(lcRestore).noquote().nospace()
            << "restore group " << m_groups[m_group].name << " tabs=" << strip->GetTabsNum();
        // When none of the section's paths could be opened, the empty group tab is closed again.
        if (strip->GetTabsNum() == 0 && m_tabs)
            m_tabs->CloseGroup(m_target);
    }
    // Resets the per-section state together, so that Run makes a new target and starts at the
    // first path of the next section.
    m_target = nullptr;
    m_targetMade = false;
    m_tab = 0;
    ++m_group;
}

void CTabRestorer::Finish()
{
    // Stop may have finished the run from inside a message box, and Run then arrives here too;
    // Finished is still emitted once.
    if (m_finished)
        return;
    m_finished = true;
    if (m_tabs && m_tabs->Area())
        m_tabs->Area()->update();
    Q_EMIT Finished();
}
