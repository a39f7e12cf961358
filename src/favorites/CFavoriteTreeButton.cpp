#include "CFavoriteTreeButton.h"

#include "favorites/CFavoriteData.h"
#include "shellkit/CIconResources.h"

CFavoriteTreeButton::CFavoriteTreeButton(QWidget *parent) : CIconButton(parent)
{
    setObjectName(QStringLiteral("FavoriteOpenButton"));
    CIconResources::Initialize();
    SetIcon(CIconResources::Icon(CIconResources::FavoriteOpen));
    setToolTip(QStringLiteral("お気に入りを開く\n左ダブルクリック"));
    resize(16, 16);
    hide();
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The record goes with the button's next hide; opening may hide it.
        if (CFavoriteData *record = m_record)
            record->Open(1, true);
    });
}
