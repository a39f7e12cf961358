/*
 * Keeps one process-wide hook behind a mutex; the hook runs with that lock held, so it must not
 * set another.
 */
#include "CListShellSettings.h"

#include <QMutex>

namespace {
QMutex g_mutex;
std::function<bool()> g_showAll;
} // namespace

bool CListShellSettings::ShowAllObjects()
{
    QMutexLocker lock(&g_mutex);
    return g_showAll ? g_showAll() : false;
}

void CListShellSettings::SetShowAllObjectsHook(std::function<bool()> hook)
{
    QMutexLocker lock(&g_mutex);
    g_showAll = std::move(hook);
}
