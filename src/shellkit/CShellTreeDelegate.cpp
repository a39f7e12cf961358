#include "CShellTreeDelegate.h"

#include "platform/CMessageBox.h"
#include "shellkit/CShellTreeCtrl.h"
#include "shellkit/core/CDataObject.h"
#include "shellkit/core/ShellDefs.h"

#include <QLineEdit>

CShellTreeDelegate::CShellTreeDelegate(CShellTreeCtrl *tree)
    : QStyledItemDelegate(tree), m_tree(tree)
{ }

CShellTreeDelegate::Look CShellTreeDelegate::LookOf(
    const Colors &colors, quint32 attributes, bool driveRoot, quint32 clipboardEffect, bool plain)
{
    Look look;
    const bool ghosted = attributes & (SFGAO_GHOSTED | SFGAO_HIDDEN);
    look.dimIcon = ghosted || (clipboardEffect & CDataObject::DROPEFFECT_MOVE);
    if (plain)
        return look;
    look.text = colors.normal;
    if (attributes & SFGAO_COMPRESSED)
        look.text = colors.compressed;
    else if (attributes & SFGAO_ENCRYPTED)
        look.text = colors.encrypted;
    else if (ghosted)
        look.text = colors.hidden;
    else if ((attributes & SFGAO_READONLY) && !driveRoot)
        look.text = colors.readOnly;
    if (clipboardEffect & CDataObject::DROPEFFECT_COPY) {
        look.bold = true;
        look.text = colors.copied;
    } else if (clipboardEffect & CDataObject::DROPEFFECT_MOVE) {
        look.bold = true;
        look.text = colors.cut;
    }
    return look;
}

void CShellTreeDelegate::initStyleOption(
    QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The icon's place is kept before the icon arrives, so rows neither
    // grow nor shift their text under the pointer when it does.
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationSize = m_tree->iconSize();
    const quint64 item = index.internalId();
    // Icons are asked for when a row is first drawn, never from the model.
    m_tree->RequestIcon(item);
    const bool dropTarget = item == m_tree->DropHighlightItem();
    if (dropTarget)
        option->state |= QStyle::State_Selected;
    const bool plain
        = dropTarget || (option->state & (QStyle::State_Selected | QStyle::State_MouseOver));
    const Look look = m_tree->LookOfItem(item, plain);
    if (look.text.isValid())
        option->palette.setColor(QPalette::Text, look.text);
    if (look.bold)
        option->font.setBold(true);
    if (look.dimIcon && !option->icon.isNull())
        option->icon = QIcon(option->icon.pixmap(option->decorationSize, QIcon::Disabled));
}

QWidget *CShellTreeDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    QLineEdit *editor = m_tree->CreateRenameEditor(parent);
    m_tree->OnRenameStart(editor, index.internalId());
    return editor;
}

void CShellTreeDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // Qt calls this again whenever the edited row changes (an icon or a
    // validation arrives); only the first call may fill the box, or what the
    // user typed is lost.
    static const char kFilled[] = "krRenameFilled";
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line || line->property(kFilled).toBool())
        return;
    line->setProperty(kFilled, true);
    line->setText(m_tree->EditingName(index.internalId()));
}

void CShellTreeDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    QString error;
    if (line && !m_tree->RenameItem(index.internalId(), line->text(), &error) && !error.isEmpty())
        CMessageBox::Show(m_tree, error);
}

void CShellTreeDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    m_tree->OnRenameEnd(qobject_cast<QLineEdit *>(editor), index.internalId());
    QStyledItemDelegate::destroyEditor(editor, index);
}
