#pragma once

#include "shellkit/CIconButton.h"
#include "shellkit/core/CItemIdList.h"

// One of the folder tree's hover buttons: it serves the row under the
// pointer and keeps its own copy of that row's folder until the next row or
// until it is hidden.
class CFolderOpenButton : public CIconButton
{
    Q_OBJECT
public:
    // The kinds of the four buttons, as the open operations name them.
    enum Kind : int {
        OpenTab = -1,
        OpenGroupTab = 1,
        OpenPlugin = 3,
        Update = 4,
    };

    CFolderOpenButton(Kind kind, int controlId, QWidget *parent);

    Kind GetKind() const { return m_kind; }
    int ControlId() const { return m_controlId; }
    void SetItem(const CItemIdList &item) { m_item = item; }
    void ReleaseItem() { m_item = CItemIdList(); }
    const CItemIdList &Item() const { return m_item; }

private:
    Kind m_kind;
    int m_controlId;
    CItemIdList m_item;
};
