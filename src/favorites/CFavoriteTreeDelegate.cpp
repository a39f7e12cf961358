/*
 * Hands the text of a finished in-place edit, and the item it belongs to, to the tree's Rename;
 * the model argument goes unused.
 */
#include "CFavoriteTreeDelegate.h"

#include "favorites/CFavoriteTreeCtrl.h"

#include <QLineEdit>

CFavoriteTreeDelegate::CFavoriteTreeDelegate(CFavoriteTreeCtrl *tree)
    : QStyledItemDelegate(tree), m_tree(tree)
{ }

void CFavoriteTreeDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        m_tree->Rename(m_tree->itemFromIndex(index), edit->text());
}
