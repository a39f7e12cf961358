#pragma once

#include <functional>

// The shell settings the list reads. Until the namespace layer offers the
// desktop's "show hidden files" setting, it comes from a hook; without one
// hidden items stay hidden, as on a fresh desktop.
class CListShellSettings
{
public:
    static bool ShowAllObjects();
    static void SetShowAllObjectsHook(std::function<bool()> hook);
};
