#pragma once

#include "shellkit/core/CItemIdList.h"

#include <QStringList>
#include <QWidget>

// The view every plug-in view implements. The plug-in creates it without a
// parent; the host then calls Create() with the folder tab strip as parent.
// The ten operations after Create keep their order: the ABI depends on it.
// Never qobject_cast a view across the plug-in boundary (each deliverable has
// its own meta-object for this class); keep the pointer CreateView returned.
class CPluginView : public QWidget
{
public:
    CPluginView() = default;

    // A SearchItems mode beyond the three wildcard ones: the patterns are
    // exact item names (the last segment of each item) to select, the first
    // of them focused; views without it answer 1 and select nothing.
    static constexpr int SelectNamesMode = 3;

    virtual bool Create(QWidget *parent) = 0;

    virtual int GetViewKind() = 0;
    virtual CItemIdList SetFolder(const CItemIdList &folder) = 0;
    virtual CItemIdList GetFolder() = 0;
    virtual int InitializeView() = 0;
    virtual int BrowseFolder(const CItemIdList &folder) = 0;
    virtual int ShowSettingMenu() = 0;
    virtual void ActivateView() = 0;
    virtual void DeactivateView() = 0;
    virtual int ExecuteCommand(const QString &command) = 0;
    virtual int SearchItems(const QStringList &patterns, int mode) = 0;
};

// The plug-in's four entry points, looked up by name.
using PFN_InitializeDLL = int (*)();
using PFN_TerminationDLL = int (*)();
using PFN_CreateView = CPluginView *(*)();
using PFN_GetCommandStrings = int (*)(QStringList *names);
