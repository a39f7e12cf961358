/*
 * Remembers open folders and the window layout from one run to the next. A restore passes the
 * saved groups to a CTabRestorer, which reports its end by a signal; several may run at once and
 * are counted. Reopening turns a closed tab's path back into a folder and mounts it first where
 * needed. At exit OnClose stops the restorers, writes the open tabs and then saves or erases the
 * layout, so it has to run while the frame still has its tabs.
 */
#include "CLastRun.h"

#include "app/CMainFrame.h"
#include "app/CMainMenu.h"
#include "app/CWindowLayout.h"
#include "platform/CKeyState.h"
#include "platform/CMessageBox.h"
#include "platform/CSettingsLocation.h"
#include "platform/Tr.h"
#include "shellkit/CPluginView.h"
#include "shellkit/core/CShellNamespace.h"
#include "tabs/CFrameTabs.h"
#include "tabs/CViewTabCtrl.h"
#include "tabs/CViewTabFrame.h"

#include <QAction>
#include <QDebug>
#include <QMenu>

CLastRun::CLastRun(CMainFrame *frame)
    : QObject(frame), m_frame(frame), m_locations(CTabRestorer::SystemLocations(frame))
{ }

QString CLastRun::RestoreFilePath()
{
    return CSettingsLocation::SettingsPath(CRestoreFile::FileName());
}

QString CLastRun::ExitQuestionText()
{
    return Tr("ウィンドウの位置などの情報を保存しない設定になっています。\n"
              "以前の保存情報もクリアされます。\n\n保存せず終了してよろしいですか？");
}

void CLastRun::ConnectMenu(CMainMenu *menu)
{
    m_menu = menu;
    menu->closedTabs = [this] { return m_history.MenuEntries(); };
    // The menu that holds "アプリケーションの終了(&X)".
    if (QMenu *file = menu->Menu(Tr("ファイル(&F)"))) {
        // The mark is set again at each opening, from the switch and not from what the action
        // holds.
        connect(file, &QMenu::aboutToShow, this,
            [this] { m_menu->Action(41027)->setChecked(m_saveLayout); });
    }
    menu->Action(41027)->setChecked(m_saveLayout);
}

bool CLastRun::OnCommand(int id)
{
    if (id >= CMainMenu::ClosedFirst && id <= CMainMenu::ClosedLast) {
        Reopen(id);
        return true;
    }
    switch (id) {
    case 41021:
        Restore(false);
        return true;
    case 41024:
        Restore(true);
        return true;
    case 41027:
        ToggleSaveLayout();
        return true;
    default:
        return false;
    }
}

void CLastRun::Restore(bool closeCurrentTabs)
{
    CFrameTabs *tabs = m_frame->Tabs();
    if (closeCurrentTabs) {
        for (CViewTabFrame *group : tabs->Groups())
            tabs->CloseGroup(group);
    }
    auto *restorer
        = new CTabRestorer(tabs, m_frame, CRestoreFile::Read(RestoreFilePath()), m_locations, this);
    // Counted before Start, so a restorer that finishes within Start still brings the count back
    // down.
    ++m_running;
    connect(restorer, &CTabRestorer::Finished, this, [this, restorer] {
        --m_running;
        // The restorer is still emitting this signal, so it cannot be deleted on the spot.
        restorer->deleteLater();
        Q_EMIT RestoreFinished();
    });
    restorer->Start();
}

void CLastRun::ToggleSaveLayout()
{
    m_saveLayout = !m_saveLayout;
    if (m_menu)
        m_menu->Action(41027)->setChecked(m_saveLayout);
    Q_EMIT SaveLayoutChanged(m_saveLayout);
}

void CLastRun::Reopen(int id)
{
    const QString path = m_history.PathFor(id);
    if (path.isEmpty())
        return;
    const std::optional<CItemIdList> item = m_locations.parse(path);
    if (!item)
        return;
    // The entry stays in the history.
    QPointer<CMainFrame> frame(m_frame);
    // Read now, because a mount may answer after the user has let go of the keys. For the same
    // reason the lambda holds its own copy of the item and a guarded frame pointer.
    const Qt::KeyboardModifiers keys = CKeyState::Modifiers();
    const auto open = [frame, item = *item, keys] {
        if (frame)
            frame->OpenFolderByModifierKeys(QString(), item, keys, true);
    };
    if (m_locations.needsMount && m_locations.needsMount(*item)) {
        m_locations.mount(*item, [open](bool mounted) {
            if (mounted)
                open();
        });
        return;
    }
    open();
}

QList<CRestoreFile::Group> CLastRun::CurrentGroups() const
{
    QList<CRestoreFile::Group> groups;
    CFrameTabs *tabs = m_frame->Tabs();
    for (CViewTabFrame *group : tabs->Groups()) {
        CRestoreFile::Group entry{tabs->Area()->Label(group), {}};
        const CViewTabCtrl *strip = group->Strip();
        // A tab without a view adds no path, and a group is listed even if its paths stay empty.
        for (int i = 0; i < strip->GetTabsNum(); ++i) {
            if (CPluginView *view = strip->GetView(i))
                entry.paths.append(CShellNamespace::ParsingName(view->GetFolder()));
        }
        groups.append(entry);
    }
    return groups;
}

void CLastRun::OnClose()
{
    if (m_closed)
        return;
    // Set before the question below, which runs an event loop: a second call arriving there
    // returns at once.
    m_closed = true;
    for (CTabRestorer *restorer : findChildren<CTabRestorer *>(Qt::FindDirectChildrenOnly))
        restorer->Stop();
    bool keepLayout = true;
    // Nobody may be there to answer a termination signal: the layout is then
    // saved as usual, which loses nothing.
    if (!m_saveLayout && !m_frame->IsClosingFromSignal()) {
        const QMessageBox::StandardButton answer = CMessageBox::Show(
            m_frame, ExitQuestionText(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
        // Yes means leaving without saving, so the layout is erased; No keeps it. The signal flag
        // is read again because a signal may have closed the box while it waited.
        keepLayout = answer != QMessageBox::Yes || m_frame->IsClosingFromSignal();
    }
    const QString path = RestoreFilePath();
    if (!CRestoreFile::Write(path, CurrentGroups())) {
        if (m_frame->IsClosingFromSignal())
            qWarning().noquote() << "Kestrune: the restore file could not be saved:" << path;
        else
            CMessageBox::Show(m_frame, Tr("前回終了時のタブを保存できませんでした。\n") + path);
    }
    if (keepLayout)
        CWindowLayout::Save(m_frame);
    else
        CWindowLayout::Erase();
}
