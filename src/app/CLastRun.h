#pragma once

#include "app/CClosedTabHistory.h"
#include "app/CRestoreFile.h"
#include "app/CTabRestorer.h"

#include <QObject>
#include <QString>

class CMainFrame;
class CMainMenu;

// The frame's memory of open folders and of its layout: the restore file
// written at every orderly exit and restored on request, the history of
// closed folder tabs with its menu, and the switch that decides whether the
// window layout is saved at exit. The status-bar buttons 106, 107 and 109
// run the same commands as the menu items.
class CLastRun : public QObject
{
    Q_OBJECT
public:
    explicit CLastRun(CMainFrame *frame);

    static QString RestoreFilePath();
    static QString ExitQuestionText();

    // The File menu's check mark and closed-tab list.
    void ConnectMenu(CMainMenu *menu);
    // 41021, 41024, 41027 and 40500 to 40599; false for other ids.
    bool OnCommand(int id);

    // Adds the groups of the restore file; with closeCurrentTabs every group
    // tab is closed first.
    void Restore(bool closeCurrentTabs);
    bool IsRestoring() const { return m_running > 0; }

    bool SavesLayout() const { return m_saveLayout; }
    void ToggleSaveLayout();

    CClosedTabHistory &History() { return m_history; }
    // Reopens the folder a closed-tab menu id stands for, by the keys held
    // now with the force flag.
    void Reopen(int id);

    // The open group tabs as the restore file holds them.
    QList<CRestoreFile::Group> CurrentGroups() const;

    // The exit sequence up to the single-instance objects: the question when
    // the switch is off (a termination signal answers No), the restore file,
    // then the layout saved or erased. Runs once; later calls do nothing.
    void OnClose();

    // Test seam: paths, existence and mounts of restores and reopening.
    void SetLocations(CTabRestorer::Locations locations) { m_locations = std::move(locations); }

Q_SIGNALS:
    void SaveLayoutChanged(bool on);
    void RestoreFinished();

private:
    CMainFrame *m_frame;
    CClosedTabHistory m_history;
    CTabRestorer::Locations m_locations;
    CMainMenu *m_menu = nullptr;
    bool m_saveLayout = true;
    bool m_closed = false;
    int m_running = 0;
};
