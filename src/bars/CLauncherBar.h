#pragma once

#include "bars/CItemBar.h"

// "ランチャー バー": programs and documents from "Launcher Bar"/"Launcher";
// a click starts one, files dropped on a button become its arguments,
// non-folders dropped on "追加" join. The favourites pane shows a copy that
// is not editable: no separator, no "追加", no menu, never saved.
class CLauncherBar : public CItemBar
{
    Q_OBJECT
public:
    enum { Id = 59406 };

    explicit CLauncherBar(bool editable, QWidget *parent = nullptr);

    // Starts the item with the items as arguments, without a shell: folders
    // and links to folders are not started, a dangling link stops. False
    // when nothing was started (a failed start was reported).
    static bool Launch(const CItemIdList &item, const QList<CItemIdList> &arguments = {});

protected:
    QString AddTip() const override;
    void OnItemClicked(const CItemIdList &item) override;
    bool AcceptsDrag(const QList<CItemIdList> &items) const override;
    void OnDrop(CItemBarButton *target, const QList<CItemIdList> &items) override;
    bool &ClickGuard() const override;
};
