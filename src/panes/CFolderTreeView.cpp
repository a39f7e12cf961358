#include "CFolderTreeView.h"

CFolderTreeView::CFolderTreeView(QWidget *parent)
    : CZDockablePane(Id, QStringLiteral("フォルダー"), parent)
{ }
