#pragma once

#include "shellkit/core/CItemIdList.h"

#include <QAction>
#include <optional>

// A button of the favourite or launcher bar: an item button carries its
// item, the "追加" button none (the drop place for new items).
class CItemBarButton : public QAction
{
    Q_OBJECT
public:
    // An item button.
    CItemBarButton(const CItemIdList &item, QObject *parent);
    // The "追加" button.
    explicit CItemBarButton(QObject *parent);

    bool IsAddButton() const { return !m_item.has_value(); }
    // Only for item buttons.
    const CItemIdList &Item() const { return *m_item; }
    int CommandId() const { return m_commandId; }
    void SetCommandId(int id) { m_commandId = id; }

private:
    std::optional<CItemIdList> m_item;
    int m_commandId = -1;
};
