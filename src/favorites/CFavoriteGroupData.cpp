/*
 * Opens a group by passing copies of its children's names and paths, in list order, to the
 * manager's opener in one call, and creates the folder records that a group holds.
 */
#include "CFavoriteGroupData.h"

#include "favorites/CFavoriteFolderData.h"
#include "favorites/CFavoriteManager.h"
#include "favorites/IFavoriteOpener.h"

void CFavoriteGroupData::Open(int mode, bool)
{
    CFavoriteManager *manager = Manager();
    IFavoriteOpener *opener = manager ? manager->Opener() : nullptr;
    if (!opener)
        return;
    QList<IFavoriteOpener::Folder> folders;
    for (int i = 0; i < Count(); ++i)
        folders.append({At(i)->Name(), At(i)->Path()});
    opener->OpenGroup(Name(), folders, mode);
}

CFavoriteData *CFavoriteGroupData::CreateChild(const QString &name, bool overwrite)
{
    if (CFavoriteData *existing = FindByName(name)) {
        if (!overwrite)
            return nullptr;
        // The returned owner is dropped at once, which destroys the old child.
        Take(IndexOf(existing));
    }
    auto folder = std::make_unique<CFavoriteFolderData>();
    folder->SetName(name);
    return Append(std::move(folder));
}
