/*
 * Shows the manager's tool commands as rows and carries out changes to them. Row positions equal
 * manager positions, so a change goes to the manager first and then to the rows, and NewRow reads
 * what it shows from the manager. Adding, updating and deleting touch one row; moves refill the
 * whole list. A successful change also sets the selection and refits the columns.
 */
#include "CToolCommandListCtrl.h"

#include "commands/CToolCommandManager.h"
#include "platform/CFileIconImage.h"

#include <QHeaderView>
#include <QPixmap>

CToolCommandListCtrl::CToolCommandListCtrl(CToolCommandManager &manager, QWidget *parent)
    : QTreeWidget(parent), m_manager(manager)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    setIconSize(QSize(16, 16));
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("名称"), QStringLiteral("コマンド")});
    // Off so that the last column also keeps the width FitColumns gives it.
    header()->setStretchLastSection(false);
}

QString CToolCommandListCtrl::CommandsText(const QStringList &commands)
{
    QStringList shown;
    // Empty names are skipped, so "A", "" and "B" show as A and B with two blanks between.
    for (const QString &command : commands) {
        if (!command.isEmpty())
            shown.append(command);
    }
    return shown.join(QStringLiteral("  "));
}

QTreeWidgetItem *CToolCommandListCtrl::NewRow(int position) const
{
    // The result is used unchecked, so position must be one the manager holds. The row has no
    // parent yet; the caller puts it into the tree.
    const CToolCommand *command = m_manager.GetAt(position);
    auto *row
        = new QTreeWidgetItem(QStringList{command->m_name, CommandsText(command->m_commands)});
    const QImage image = CFileIconImage::Image(command->m_iconFile, command->IconIndexNumber(), 16);
    if (!image.isNull())
        row->setIcon(0, QIcon(QPixmap::fromImage(image)));
    return row;
}

void CToolCommandListCtrl::FillToolCommands()
{
    clear();
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < m_manager.GetSize(); ++i)
        rows.append(NewRow(i));
    addTopLevelItems(rows);
    FitColumns();
}

void CToolCommandListCtrl::AddToolCommand(const QString &name, const QStringList &commands,
    const QString &iconFile, const QString &iconIndex)
{
    m_manager.Add(CToolCommand(name, commands, iconFile, iconIndex));
    addTopLevelItem(NewRow(m_manager.GetSize() - 1));
    SelectRow(m_manager.GetSize() - 1);
    FitColumns();
}

void CToolCommandListCtrl::AddSeparator()
{
    const CToolCommand separator = CToolCommand::Separator();
    AddToolCommand(separator.m_name, separator.m_commands, QString(), QString());
}

bool CToolCommandListCtrl::UpdateToolCommand(int position, const QString &name,
    const QStringList &commands, const QString &iconFile, const QString &iconIndex)
{
    // RemoveAt also serves as the range check: when it refuses, the rows stay untouched.
    if (!m_manager.RemoveAt(position))
        return false;
    // This copies the arguments before the row is taken out. Taking it out can change the current
    // item, and the tool bar page then reloads the very icon fields passed in by reference.
    m_manager.InsertAt(position, CToolCommand(name, commands, iconFile, iconIndex));
    delete takeTopLevelItem(position);
    insertTopLevelItem(position, NewRow(position));
    SelectRow(position);
    FitColumns();
    return true;
}

bool CToolCommandListCtrl::DeleteToolCommand(int position)
{
    if (!m_manager.RemoveAt(position))
        return false;
    delete takeTopLevelItem(position);
    // The row that moved up is selected, or the new last one: after deleting row 2 of 0 to 2, row
    // 1. An emptied list gives -1, which clears the selection.
    SelectRow(position < m_manager.GetSize() ? position : m_manager.GetSize() - 1);
    FitColumns();
    return true;
}

bool CToolCommandListCtrl::MoveUp(int position)
{
    // Also turns away -1, the position of no selection.
    if (position <= 0 || !m_manager.Swap(position, position - 1))
        return false;
    FillToolCommands();
    SelectRow(position - 1);
    return true;
}

bool CToolCommandListCtrl::MoveDown(int position)
{
    if (!m_manager.Swap(position, position + 1))
        return false;
    FillToolCommands();
    SelectRow(position + 1);
    return true;
}

int CToolCommandListCtrl::SelectedPosition() const
{
    const QList<QTreeWidgetItem *> rows = selectedItems();
    return rows.isEmpty() ? -1 : indexOfTopLevelItem(rows.first());
}

void CToolCommandListCtrl::SelectRow(int position)
{
    QTreeWidgetItem *row = topLevelItem(position);
    if (!row) {
        clearSelection();
        return;
    }
    setCurrentItem(row);
    row->setSelected(true);
    scrollToItem(row);
}

void CToolCommandListCtrl::FitColumns()
{
    for (int i = 0; i < columnCount(); ++i)
        resizeColumnToContents(i);
}
