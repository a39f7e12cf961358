/*
 * Reads the modifiers through a replaceable hook, or from the window system when none is set.
 */
#include "CKeyState.h"

#include <QGuiApplication>

namespace {
CKeyState::Hook &hook()
{
    static CKeyState::Hook h;
    return h;
}
} // namespace

Qt::KeyboardModifiers CKeyState::Modifiers()
{
    if (hook())
        return hook()();
    return QGuiApplication::queryKeyboardModifiers();
}

void CKeyState::SetHook(Hook hook_)
{
    // An empty hook restores the real query.
    hook() = std::move(hook_);
}
