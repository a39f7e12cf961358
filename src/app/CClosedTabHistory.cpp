/*
 * Keeps closed folders as path text and turns them into items only when needed, so both recording
 * and building the menu test the entries through m_resolve as they are at that moment. Record
 * prunes and reorders the list; MenuEntries leaves it alone, skips what does not resolve and fills
 * the id-to-path table that answers a later menu choice.
 */
#include "CClosedTabHistory.h"

#include "shellkit/core/CShellName.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/ShellDefs.h"

namespace {
// Each close walks the whole history: a slow disk may cost this much per
// entry before the entry is kept unchecked.
constexpr int kCheckTimeoutMs = 100;
} // namespace

CClosedTabHistory::CClosedTabHistory() : m_resolve(&CClosedTabHistory::Resolve)
{ }

std::optional<CItemIdList> CClosedTabHistory::Resolve(const QString &path)
{
    std::optional<CItemIdList> item = CShellNamespace::ParseItem(path);
    if (!item)
        return std::nullopt;
    switch (CShellNamespace::KindOf(*item)) {
    case CShellNamespace::Kind::Local:
    case CShellNamespace::Kind::Drive:
        // Only a definite NotFound drops the folder; a timeout or another error keeps it.
        if (CShellNamespace::CheckExists(*item, kCheckTimeoutMs).code == CShellError::NotFound)
            return std::nullopt;
        return item;
    case CShellNamespace::Kind::None:
        return std::nullopt;
    default:
        return item;
    }
}

void CClosedTabHistory::Record(const CItemIdList &folder)
{
    Record(CShellNamespace::ParsingName(folder));
}

void CClosedTabHistory::Record(const QString &path)
{
    if (path.isEmpty())
        return;
    QStringList kept;
    for (const QString &entry : std::as_const(m_entries)) {
        if (entry != path && m_resolve(entry))
            kept.append(entry);
    }
    kept.append(path);
    m_entries = kept;
}

QList<CMainMenu::Entry> CClosedTabHistory::MenuEntries()
{
    QList<CMainMenu::Entry> entries;
    m_menuPaths.clear();
    int id = CMainMenu::ClosedFirst;
    // Walks from the newest back: with A, B, C stored and B gone, C takes the first id and A the
    // next, without a gap.
    for (qsizetype i = m_entries.size() - 1; i >= 0 && id <= CMainMenu::ClosedLast; --i) {
        const QString &path = m_entries[i];
        const std::optional<CItemIdList> item = m_resolve(path);
        if (!item)
            continue;
        entries.append({id,
            QStringLiteral("%1  -  [ %2 ]")
                .arg(CShellNamespace::DisplayName(*item, SHGDN_NORMAL),
                    CShellName::ForDisplay(path))});
        m_menuPaths.insert(id, path);
        ++id;
    }
    return entries;
}
