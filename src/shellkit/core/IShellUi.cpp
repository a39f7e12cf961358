/*
 * Keeps one program-wide interface pointer, null until Set and not owned.
 */
#include "IShellUi.h"

namespace {

IShellUi *g_ui = nullptr;

} // namespace

IShellUi *IShellUi::Get()
{
    return g_ui;
}

void IShellUi::Set(IShellUi *ui)
{
    g_ui = ui;
}
