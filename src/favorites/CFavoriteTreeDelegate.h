#pragma once

#include <QStyledItemDelegate>

class CFavoriteTreeCtrl;

// Ends in-place renames through the tree's rule instead of storing the
// edited text as it is.
class CFavoriteTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CFavoriteTreeDelegate(CFavoriteTreeCtrl *tree);

    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    CFavoriteTreeCtrl *m_tree;
};
