/*
 * Keeps a list of properties as top-level tree items, with the name as text in column 0 and the
 * value in an editor widget in column 1. No separate copy of a value is held, so the readers fetch
 * it from the row's editor. The editor's class tells a colour row from an option row. Rows are
 * addressed by their current position.
 */
#include "CPropertyGrid.h"

#include "CColorButton.h"

#include <QComboBox>
#include <QHeaderView>

CPropertyGrid::CPropertyGrid(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::StyledPanel);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // The last section stretches by default in a tree view, which would override the
    // fit-to-contents mode of the value column.
    header()->setStretchLastSection(false);
}

void CPropertyGrid::AddColorProperty(
    const QString &name, const QColor &color, const QString &otherText)
{
    auto *item = new QTreeWidgetItem(this);
    item->setText(0, name);
    item->setToolTip(0, name);
    auto *editor = new CColorButton;
    editor->SetColor(color);
    editor->SetOtherText(otherText);
    // The tree takes ownership of the editor, which was created without a parent.
    setItemWidget(item, 1, editor);
    // Choosing a colour also selects its row, as a click on the name does.
    connect(editor, &CColorButton::clicked, this, [this, item] { setCurrentItem(item); });
}

void CPropertyGrid::AddOptionProperty(
    const QString &name, const QStringList &options, const QString &current)
{
    auto *item = new QTreeWidgetItem(this);
    item->setText(0, name);
    item->setToolTip(0, name);
    auto *editor = new QComboBox;
    editor->addItems(options);
    // Filling the empty box has already selected its first option; an index of -1 for an unknown
    // text clears that again.
    editor->setCurrentIndex(int(options.indexOf(current)));
    setItemWidget(item, 1, editor);
    // This signal comes only from a user's choice, so setting the index in code never moves the
    // selection.
    connect(editor, &QComboBox::activated, this, [this, item] { setCurrentItem(item); });
}

QComboBox *CPropertyGrid::OptionEditor(int index) const
{
    QTreeWidgetItem *item = topLevelItem(index);
    // Null both for an index out of range and for a colour row, whose editor fails the cast.
    return item ? qobject_cast<QComboBox *>(itemWidget(item, 1)) : nullptr;
}

QString CPropertyGrid::PropertyText(int index) const
{
    const QComboBox *editor = OptionEditor(index);
    return editor ? editor->currentText() : QString();
}

QString CPropertyGrid::PropertyName(int index) const
{
    const QTreeWidgetItem *item = topLevelItem(index);
    return item ? item->text(0) : QString();
}

CColorButton *CPropertyGrid::ColorEditor(int index) const
{
    QTreeWidgetItem *item = topLevelItem(index);
    return item ? qobject_cast<CColorButton *>(itemWidget(item, 1)) : nullptr;
}

QColor CPropertyGrid::PropertyColor(int index) const
{
    const CColorButton *editor = ColorEditor(index);
    // An invalid colour stands for a missing row or an option row.
    return editor ? editor->Color() : QColor();
}

int CPropertyGrid::SelectedProperty() const
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.first());
}

void CPropertyGrid::RemoveProperty(int index)
{
    // Later rows move up: after removing 1, the former row 2 answers to 1. An index out of range
    // yields null, and deleting that does nothing.
    delete takeTopLevelItem(index);
}
