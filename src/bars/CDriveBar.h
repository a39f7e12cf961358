#pragma once

#include "shellkit/core/CDriveProvider.h"

#include <QHash>
#include <QLoggingCategory>
#include <QToolBar>
#include <cstdio>

class CDriveButton;
class CFrameTabs;
class QMenu;

Q_DECLARE_LOGGING_CATEGORY(lcDriveBar)

// "ドライブ バー": one button per drive of the provider, then a separator and
// one safe-removal button per removal candidate. A click opens the drive
// through the tab operations (or removes it); the context menu opens, removes,
// ejects or unmounts. Both the frame's bar and the folder tree pane's use this
// class over the one shared provider; the owner places and styles it.
class CDriveBar : public QToolBar
{
    Q_OBJECT
public:
    enum MenuId {
        OpenInNewTab = 1,
        OpenInNewGroup = 3,
        OpenWithPlugin = 4,
        SafeRemoval = 5,
        Eject = 6,
        // Ours: a mount that is no removal candidate can still be unmounted.
        Unmount = 7
    };

    // tabs opens the folders (may be null: nothing opens); provider null
    // means the shared one.
    explicit CDriveBar(
        CFrameTabs *tabs, QWidget *parent = nullptr, CDriveProvider *provider = nullptr);

    // The frame's bar takes the place of placeHolder in its main window.
    static CDriveBar *TakePlace(QToolBar *placeHolder, CFrameTabs *tabs);

    // Rebuilds every button from the provider's drives.
    void Refill();
    QList<CDriveButton *> Buttons() const;
    // The context menu of a button, as it would open.
    static void AddMenuItems(QMenu &menu, const CDriveRecord &record, bool safeRemovalButton);

    // Where the eject lines go (standard output unless a test says).
    void SetOutput(std::FILE *output) { m_output = output; }

Q_SIGNALS:
    void Refilled();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void AddButton(const CDriveRecord &record, bool safeRemoval);
    void OnClicked(CDriveButton *button);
    void RunMenuItem(int id, const CDriveRecord &record);
    void RunAction(CDriveProvider::Action action, const CDriveRecord &record);
    void Report(CDriveProvider::Action action, const QString &mountPath,
        const CDriveProvider::Result &result);
    void Write(const QString &line);
    QIcon IconOf(const CDriveRecord &record, bool safeRemoval);
    void LogButtons();

    CFrameTabs *m_tabs = nullptr;
    CDriveProvider *m_provider = nullptr;
    // Mount path to image index: made when a drive is first shown, never
    // refreshed during the run.
    QHash<QString, int> m_iconCache;
    std::FILE *m_output = stdout;
};
