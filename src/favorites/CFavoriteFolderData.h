#pragma once

#include "favorites/CFavoriteData.h"

// One folder, by its parsing name.
class CFavoriteFolderData : public CFavoriteData
{
public:
    void Open(int mode, bool byMouse) override;
    int GetType() const override { return 1; }
};
