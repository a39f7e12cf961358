/*
 * Opens favourites as tabs: a path is parsed into an item, mounted if necessary, checked to be a
 * folder and then handed to the frame's tabs. A mount may answer after the call has returned, so
 * the rest of the work sits in callbacks that own copies of what they need. A group is opened in
 * steps: Continue works through the folders, leaves when one needs mounting and is called again by
 * the answer, with its progress in a shared GroupRun. The opener, the tabs or the group can go
 * away in between, so they are checked again before use.
 */
#include "CFavoriteOpener.h"

#include "platform/CKeyState.h"
#include "platform/CMessageBox.h"
#include "platform/CWaitCursor.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/ShellDefs.h"
#include "tabs/CFrameTabs.h"
#include "tabs/CViewTabCtrl.h"
#include "tabs/CViewTabFrame.h"

#include <QTimer>

// The progress of one group being opened, kept alive by the callbacks that share it. The group
// pointer turns null when the frame is destroyed, and next is the index of the first folder not
// yet tried.
struct CFavoriteOpener::GroupRun
{
    QPointer<CViewTabFrame> group;
    QList<Folder> folders;
    int mode = 0;
    qsizetype next = 0;
};

CFavoriteOpener::CFavoriteOpener(
    CFrameTabs *tabs, QWidget *owner, Locations locations, QObject *parent)
    : QObject(parent), m_tabs(tabs), m_owner(owner), m_locations(std::move(locations))
{ }

bool CFavoriteOpener::IsFolder(const CItemIdList &item, const QString &path) const
{
    if (CShellNamespace::GetAttributes(item, SFGAO_FOLDER) & SFGAO_FOLDER)
        return true;
    CMessageBox::Show(m_owner, NotOpenedText(path), QMessageBox::Ok, QMessageBox::Warning);
    return false;
}

void CFavoriteOpener::WhenMounted(const CItemIdList &item, std::function<void()> open)
{
    // Without a needsMount function, every item counts as ready and opens within this call.
    if (!m_locations.needsMount || !m_locations.needsMount(item)) {
        open();
        return;
    }
    // The open callback may hold a plain pointer to this object, so it must not run once the
    // opener is gone.
    QPointer<CFavoriteOpener> self(this);
    m_locations.mount(item, [self, open = std::move(open)](bool mounted) {
        if (!self)
            return;
        // Also an answer given at once goes on from the main loop.
        QTimer::singleShot(0, self, [self, open, mounted] {
            if (self && mounted)
                open();
        });
    });
}

void CFavoriteOpener::OpenFolder(const Folder &folder, int mode, bool byMouse)
{
    const std::optional<CItemIdList> item = m_locations.parse(folder.path);
    if (!item) {
        CMessageBox::Show(
            m_owner, NotOpenedText(folder.path), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    // The keys of the click, not of the moment a mount answers.
    const Qt::KeyboardModifiers keys = CKeyState::Modifiers();
    // Everything is captured by value, because the caller's folder may no longer exist when the
    // mount answers.
    WhenMounted(*item, [this, folder, item = *item, mode, byMouse, keys] {
        if (!m_tabs || !IsFolder(item, folder.path))
            return;
        if (byMouse)
            m_tabs->OpenByModifierKeys(folder.name, item, m_owner, true, keys);
        else
            m_tabs->OpenWithOptions(m_owner, item, folder.name, mode != 0, false, false);
    });
}

void CFavoriteOpener::OpenGroup(const QString &name, const QList<Folder> &folders, int mode)
{
    if (!m_tabs)
        return;
    auto run = std::make_shared<GroupRun>();
    run->group = m_tabs->GroupToOpenInto(name);
    run->folders = folders;
    run->mode = mode;
    if (run->group)
        Continue(run);
}

void CFavoriteOpener::Continue(const std::shared_ptr<GroupRun> &run)
{
    CWaitCursor wait;
    // Asked again at every step: a message box runs its own event loop, in which the group can be
    // closed.
    const auto open = [this, run] {
        return run->group && m_tabs && m_tabs->Area() && m_tabs->Area()->Contains(run->group);
    };
    // Holds back painting while tabs are added. A resumed run comes through here too, after
    // painting was turned on for the mount.
    if (open())
        run->group->setUpdatesEnabled(false);
    while (open() && run->next < run->folders.size()) {
        // Advanced before the folder is tried, so a failure is not repeated and a resumed run
        // starts with the following folder.
        const qsizetype index = run->next++;
        const Folder folder = run->folders[index];
        const std::optional<CItemIdList> item = m_locations.parse(folder.path);
        if (!item) {
            CMessageBox::Show(
                m_owner, NotOpenedText(folder.path), QMessageBox::Ok, QMessageBox::Warning);
            continue;
        }
        // Only the folder at index 0 can be activated, and with mode 0 none is.
        const bool activate = index == 0 && run->mode != 0;
        const auto addTab = [this, run, folder, item = *item, activate, open] {
            if (open() && IsFolder(item, folder.path))
                m_tabs->AddFolderTab(run->group, item, nullptr, activate, folder.name);
        };
        if (m_locations.needsMount && m_locations.needsMount(*item)) {
            // Drawn as it is while the server (or the user) answers.
            run->group->setUpdatesEnabled(true);
            QPointer<CFavoriteOpener> self(this);
            m_locations.mount(*item, [self, run, addTab](bool mounted) {
                if (!self)
                    return;
                // Going through the main loop keeps a mount that answers at once from running
                // Continue inside the Continue that asked for it.
                QTimer::singleShot(0, self, [self, run, addTab, mounted] {
                    if (!self)
                        return;
                    if (mounted)
                        addTab();
                    // Runs after addTab, which keeps the tabs in the group's order. A failed mount
                    // only leaves out its own folder.
                    self->Continue(run);
                });
            });
            // Finish is not called yet, because the pending answer carries the run on.
            return;
        }
        addTab();
    }
    Finish(run);
}

void CFavoriteOpener::Finish(const std::shared_ptr<GroupRun> &run)
{
    // Also reached when the group was closed on the way; then there is nothing left to restore.
    if (!run->group || !m_tabs || !m_tabs->Area() || !m_tabs->Area()->Contains(run->group))
        return;
    run->group->setUpdatesEnabled(true);
    run->group->Strip()->update();
    // A group none of whose folders opened is not left behind empty.
    if (run->group->Strip()->GetTabsNum() == 0)
        m_tabs->CloseGroup(run->group);
}
