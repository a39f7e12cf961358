/*
 * Binds one plug-in library, makes views through it and unloads it. Each call into the plug-in
 * sits in a try block, so a throwing plug-in becomes a failed bind, a null view or a warning.
 */
#include "CViewPlugin.h"

#include <QDebug>

namespace {
template<typename Function>
Function bindSymbol(const CSharedLibrary &module, const char *name)
{
    return reinterpret_cast<Function>(module.Symbol(name));
}
} // namespace

CViewPlugin::CViewPlugin(const QString &name) : m_name(name)
{ }

CViewPlugin::~CViewPlugin()
{
    Unload();
}

bool CViewPlugin::Bind(const QString &absolutePath)
{
    if (!m_module.Open(absolutePath)) {
        qWarning().noquote() << "plug-in not loaded:" << m_module.ErrorString();
        return false;
    }
    // An exception must not leave a plug-in's entry point into the host.
    try {
        m_initialize = bindSymbol<PFN_InitializeDLL>(m_module, "InitializeDLL");
        // Zero means the plug-in refused to start. TerminationDLL is not bound yet, so it is not
        // called after a refusal, but it is called when a later step fails.
        if (!m_initialize || m_initialize() == 0)
            return false;
        // Optional, unlike the other three: a null result does not fail the bind.
        m_terminate = bindSymbol<PFN_TerminationDLL>(m_module, "TerminationDLL");
        m_createView = bindSymbol<PFN_CreateView>(m_module, "CreateView");
        if (!m_createView)
            return false;
        m_getCommands = bindSymbol<PFN_GetCommandStrings>(m_module, "GetCommandStrings");
        if (!m_getCommands)
            return false;
        m_getCommands(&m_commandNames);
    } catch (...) {
        qWarning().noquote() << "plug-in failed while binding:" << m_name;
        return false;
    }
    return true;
}

void CViewPlugin::Unload()
{
    if (m_terminate) {
        try {
            m_terminate();
        } catch (...) {
            qWarning().noquote() << "plug-in failed while terminating:" << m_name;
        }
    }
    // Cleared so that the destructor's second Unload does not terminate the plug-in again, and
    // NewView returns null once the library is closed.
    m_terminate = nullptr;
    m_initialize = nullptr;
    m_createView = nullptr;
    m_getCommands = nullptr;
    m_module.Close();
}

CPluginView *CViewPlugin::NewView() const
{
    if (!m_createView)
        return nullptr;
    try {
        return m_createView();
    } catch (...) {
        return nullptr;
    }
}
