#pragma once

#include <Qt>
#include <functional>

// The modifier keys held now. Offscreen and on some compositors the real
// query always answers "none", so tests set the state through the hook.
class CKeyState
{
public:
    static Qt::KeyboardModifiers Modifiers();

    using Hook = std::function<Qt::KeyboardModifiers()>;
    static void SetHook(Hook hook);
};
