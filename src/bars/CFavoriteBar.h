#pragma once

#include "bars/CItemBar.h"

#include <QPointer>

class CFrameTabs;

// "お気に入り バー": folders from "Favorite Bar"/"Favorite"; a click opens
// one in a folder tab by the modifier keys; folders dropped on "追加" join.
class CFavoriteBar : public CItemBar
{
    Q_OBJECT
public:
    enum { Id = 59404 };
    enum OpenMenuId { OpenInNewTab = 4, OpenInNewGroup = 6, OpenChoosingPlugin = 7 };

    // Folders open through the frame's tab operations (none: clicks open nothing).
    explicit CFavoriteBar(CFrameTabs *tabs = nullptr, QWidget *parent = nullptr);

protected:
    QString AddTip() const override;
    void AddOpenMenuItems(QMenu &menu) override;
    void OnOpenMenuCommand(int id, const CItemIdList &item) override;
    void OnItemClicked(const CItemIdList &item) override;
    bool AcceptsDrag(const QList<CItemIdList> &items) const override;
    void OnDrop(CItemBarButton *target, const QList<CItemIdList> &items) override;
    bool &ClickGuard() const override;

private:
    QPointer<CFrameTabs> m_tabs;
};
