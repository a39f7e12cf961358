#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class CShellTreeCtrl;

// Draws the folder tree's rows by the folders' attributes and clipboard state,
// and runs in-place renaming: the box comes from the tree's hooks and the new
// name goes to the namespace, never into the model as plain text.
class CShellTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    struct Colors
    {
        QColor normal{0, 0, 0};
        QColor encrypted{0, 128, 0};
        QColor compressed{0, 0, 255};
        QColor readOnly{255, 151, 150};
        QColor hidden{150, 150, 150};
        QColor copied{0, 0, 0};
        QColor cut{170, 170, 170};
    };
    struct Look
    {
        QColor text; // invalid: the style's own colour
        bool bold = false;
        bool dimIcon = false; // ghosted, or cut to the clipboard
    };

    // plain: the row is selected, hot or the drop target and keeps the
    // style's colours. clipboardEffect: the drop effect the clipboard holds
    // the folder with (0 when it is not on the clipboard).
    static Look LookOf(const Colors &colors, quint32 attributes, bool driveRoot,
        quint32 clipboardEffect, bool plain);

    explicit CShellTreeDelegate(CShellTreeCtrl *tree);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    CShellTreeCtrl *m_tree;
};
