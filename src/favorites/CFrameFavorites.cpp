/*
 * Ties one favourites store to the tabs that add records, the menu that lists them, the pane that
 * shows them and the opener that opens them. Tab operations arrive through a sink set in the
 * constructor and end by refilling the pane. Menu ids and top-level records are matched by
 * position alone, so SetMenu and OnMenuCommand must count from the same MenuFirst.
 */
#include "CFrameFavorites.h"

#include "app/CMainMenu.h"
#include "favorites/CFavoriteManager.h"
#include "favorites/CFavoriteOpener.h"
#include "favorites/CFavoriteView.h"
#include "tabs/CFrameTabs.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFavorites, "kr.favorites", QtWarningMsg)

namespace {
QStringList Names(const CFavoriteData &list)
{
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names.append(list.At(i)->Name());
    return names;
}
} // namespace

CFrameFavorites::CFrameFavorites(CFrameTabs *tabs, QWidget *frame)
    : QObject(frame), m_store(std::make_unique<CFavoriteManager>()), m_frame(frame)
{
    m_opener = new CFavoriteOpener(tabs, frame, CTabRestorer::SystemLocations(frame), this);
    m_store->SetOpener(m_opener);
    tabs->SetFavoriteSink(
        [this](const QString &name, const QList<CFrameTabs::FavoriteEntry> &entries, bool group) {
            QList<IFavoriteOpener::Folder> folders;
            for (const CFrameTabs::FavoriteEntry &entry : entries)
                folders.append({entry.name, entry.path});
            // A group keeps all its folders, while a single tab stores only the first entry's
            // path; without entries it adds nothing.
            if (group)
                m_store->AddGroupTabToFavorites(name, folders, m_frame);
            else if (!folders.isEmpty())
                m_store->AddFolderTabToFavorites(name, folders.first().path, m_frame);
            // Even a cancelled overwrite may have replaced records the tree shows.
            FillPane();
        });
}

CFrameFavorites::~CFrameFavorites()
{
    // The pane may outlive the store among the frame's children.
    if (m_pane)
        m_pane->SetStore(nullptr);
    m_store->SetOpener(nullptr);
}

void CFrameFavorites::SetMenu(CMainMenu *menu)
{
    // Built from the store at each call, so the menu needs no update when records change.
    menu->favorites = [this] {
        QList<CMainMenu::Entry> entries;
        // Index 97 gets id 40199, the last one; later records stay out of the menu.
        for (int i = 0; i < m_store->Count() && MenuFirst + i <= MenuLast; ++i)
            entries.append({MenuFirst + i, m_store->At(i)->Name()});
        qCInfo(lcFavorites).noquote() << "favorites menu" << Names(*m_store).mid(0, 98).join(u'|');
        return entries;
    };
}

void CFrameFavorites::SetPane(CFavoriteView *pane)
{
    m_pane = pane;
    pane->SetStore(m_store.get());
}

bool CFrameFavorites::OnMenuCommand(int id)
{
    if (id < MenuFirst || id > MenuLast)
        return false;
    // Id 40105 gives index 3, the fourth top-level record.
    if (CFavoriteData *record = m_store->At(id - MenuFirst))
        record->Open(1, false);
    return true;
}

void CFrameFavorites::FillPane()
{
    if (!m_pane)
        return;
    m_pane->FillTree();
    // What the pane shows, for whoever watches from outside.
    qCInfo(lcFavorites).noquote() << "favorites pane" << Names(*m_store).join(u'|');
}

void CFrameFavorites::ApplySettings()
{
    FillPane();
    // Once a run, at start-up.
    if (!m_defaultsOpened) {
        // Set before the opening starts, so a nested call made meanwhile cannot open the defaults
        // twice.
        m_defaultsOpened = true;
        m_store->OpenDefaultFavorites();
    }
}
