#pragma once

#include "shellkit/CPluginView.h"

#include <QStringList>
#include <functional>
#include <memory>

class CFakeView;
class QKeyEvent;

// What the fake views saw, shared by the views and their factory so it
// outlives both.
struct CFakeViewLog
{
    QStringList calls; // "init v1", "activate v1", "deactivate v2", "destroy v1", ...
    // "search v1 <mode> <patterns joined by |>"
    int created = 0;
    int destroyed = 0;
    int Alive() const { return created - destroyed; }
    // The answer of ExecuteCommand (logged as "command v1 View:Copy"); 0
    // without it.
    std::function<int(const QString &command)> answer;
    // Key presses on a view; true takes the key.
    std::function<bool(CFakeView *view, QKeyEvent *event)> keyHook;
    // Runs as a view goes, with its folder (the view plug-in calls the
    // host's CloseView there).
    std::function<void(const CItemIdList &folder)> destroyHook;
    // The calls with this prefix ("init", "activate", ...), in order.
    QStringList Of(const QString &kind) const;
};

// A view that records the host's calls instead of showing a folder.
class CFakeView : public CPluginView
{
public:
    CFakeView(std::shared_ptr<CFakeViewLog> log, QString name);
    ~CFakeView() override;

    QString Name() const { return m_name; }
    bool IsBuilt() const { return m_built; }

    bool Create(QWidget *parent) override;
    int GetViewKind() override { return 0; }
    CItemIdList SetFolder(const CItemIdList &folder) override;
    CItemIdList GetFolder() override { return m_folder; }
    int InitializeView() override;
    int BrowseFolder(const CItemIdList &folder) override;
    int ShowSettingMenu() override;
    void ActivateView() override;
    void DeactivateView() override;
    int ExecuteCommand(const QString &command) override;
    int SearchItems(const QStringList &patterns, int mode) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::shared_ptr<CFakeViewLog> m_log;
    QString m_name;
    CItemIdList m_folder;
    bool m_built = false;
};
