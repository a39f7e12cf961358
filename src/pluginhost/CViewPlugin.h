#pragma once

#include "platform/CSharedLibrary.h"
#include "shellkit/CPluginView.h"

#include <QString>
#include <QStringList>

// The host's record of one view plug-in: its file name, its library and the
// four entry points. Destroying the record unloads the plug-in.
class CViewPlugin
{
public:
    explicit CViewPlugin(const QString &name);
    ~CViewPlugin();
    CViewPlugin(const CViewPlugin &) = delete;
    CViewPlugin &operator=(const CViewPlugin &) = delete;

    // Loads the library and binds its entry points; stops at the first
    // failing step. InitializeDLL runs before anything else is looked up.
    bool Bind(const QString &absolutePath);
    // TerminationDLL when it was bound, then the library is released.
    void Unload();

    const QString &Name() const { return m_name; }
    unsigned CommandId() const { return m_commandId; }
    void SetCommandId(unsigned id) { m_commandId = id; }
    const QStringList &CommandNames() const { return m_commandNames; }

    // A new view without a window, or null.
    CPluginView *NewView() const;

private:
    QString m_name;
    CSharedLibrary m_module;
    unsigned m_commandId = 0;
    QStringList m_commandNames;
    PFN_CreateView m_createView = nullptr;
    PFN_InitializeDLL m_initialize = nullptr;
    PFN_TerminationDLL m_terminate = nullptr;
    PFN_GetCommandStrings m_getCommands = nullptr;
};
