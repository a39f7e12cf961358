/*
 * Shows columns as checkable rows and copies the ticks back into the column records on OK.
 * SetColumns builds the rows and stores each folder column number as the row's user data, by which
 * accept() finds the record again. The CColDispInfo is borrowed, not owned, so it must stay alive
 * until the dialog is finished with it.
 */
#include "CColDetailsDlg.h"

#include "CColDispInfo.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CColDetailsDlg::CColDetailsDlg(QWidget *parent) : QDialog(parent), m_list(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Dialog"));
    resize(330, 445);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    // QDialog::accept is virtual, so this connection runs the override below, which writes the
    // flags before closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
}

void CColDetailsDlg::SetColumns(CColDispInfo *columns)
{
    m_columns = columns;
    m_list->clear();
    if (!columns)
        return;
    for (int i = 0; i < columns->Count(); ++i) {
        const COLDISPINFO &c = columns->At(i);
        if (c.column == 0)
            continue;
        auto *item = new QListWidgetItem(c.title, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(c.visible ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::UserRole, c.column);
    }
}

void CColDetailsDlg::accept()
{
    if (m_columns) {
        for (int i = 0; i < m_list->count(); ++i) {
            const QListWidgetItem *item = m_list->item(i);
            const int column = item->data(Qt::UserRole).toInt();
            if (column == 0)
                continue;
            // A column no longer in the model gives nullptr, and its row is ignored.
            if (COLDISPINFO *c = m_columns->FindColumn(column))
                c->visible = item->checkState() == Qt::Checked ? 1 : 0;
        }
    }
    QDialog::accept();
}
