/*
 * Keeps the main window's geometry and bar state in one QSettings store that each method opens
 * anew. Restore hands restoreState the version number Save wrote; Qt rejects a state saved under
 * another one. Save and Erase end with a sync, so the change is written out before they return.
 */
#include "CWindowLayout.h"

#include <QMainWindow>
#include <QSettings>

namespace {
const QString kGeometry = QStringLiteral("MainFrame/Geometry");
const QString kState = QStringLiteral("MainFrame/State");
// Bumped when the bars or panes change in a way an old state must not
// rearrange.
constexpr int kStateVersion = 1;
} // namespace

void CWindowLayout::Save(const QMainWindow *window)
{
    QSettings store(QStringLiteral("Pallwick"), QStringLiteral("Kestrune"));
    store.setValue(kGeometry, window->saveGeometry());
    store.setValue(kState, window->saveState(kStateVersion));
    store.sync();
}

bool CWindowLayout::Restore(QMainWindow *window)
{
    QSettings store(QStringLiteral("Pallwick"), QStringLiteral("Kestrune"));
    const QByteArray geometry = store.value(kGeometry).toByteArray();
    const QByteArray state = store.value(kState).toByteArray();
    bool restored = !geometry.isEmpty() && window->restoreGeometry(geometry);
    // The call stands left of &&, so the bars are restored even after the geometry failed; the
    // result is true only if both succeeded.
    if (!state.isEmpty())
        restored = window->restoreState(state, kStateVersion) && restored;
    return restored;
}

void CWindowLayout::Erase()
{
    QSettings store(QStringLiteral("Pallwick"), QStringLiteral("Kestrune"));
    // Covers every key but the look, not just the two Save writes.
    for (const QString &key : SavedKeys())
        store.remove(key);
    store.sync();
}

QStringList CWindowLayout::SavedKeys()
{
    QSettings store(QStringLiteral("Pallwick"), QStringLiteral("Kestrune"));
    QStringList keys = store.allKeys();
    keys.removeAll(QStringLiteral("ApplicationLook"));
    return keys;
}
