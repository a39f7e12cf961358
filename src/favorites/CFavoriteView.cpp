#include "CFavoriteView.h"

CFavoriteView::CFavoriteView(QWidget *parent)
    : CZDockablePane(Id, QStringLiteral("お気に入り"), parent)
{ }
