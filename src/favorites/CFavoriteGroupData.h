#pragma once

#include "favorites/CFavoriteData.h"

// A group of folders that open together as the folder tabs of one group tab.
class CFavoriteGroupData : public CFavoriteData
{
public:
    void Open(int mode, bool byMouse) override;
    int GetType() const override { return 0; }
    // A folder child; with overwrite a child of that name is replaced and
    // the new one goes to the end.
    CFavoriteData *CreateChild(const QString &name, bool overwrite) override;
};
