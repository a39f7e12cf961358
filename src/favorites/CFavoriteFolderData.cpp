/*
 * Opens a folder favourite by handing its name and path to the opener of the manager above it.
 */
#include "CFavoriteFolderData.h"

#include "favorites/CFavoriteManager.h"
#include "favorites/IFavoriteOpener.h"

void CFavoriteFolderData::Open(int mode, bool byMouse)
{
    CFavoriteManager *manager = Manager();
    if (IFavoriteOpener *opener = manager ? manager->Opener() : nullptr)
        opener->OpenFolder({Name(), Path()}, mode, byMouse);
}
