/*
 * Lets the user pick an application from a searchable list and opens items with it. The static
 * OpenWith runs the dialog modally, then reads the choice back from the same object before it goes
 * out of scope. The current row of the list is the only record of the choice: filtering moves it,
 * the OK button follows it, and ChosenId reads it.
 */
#include "CAppChooserDialog.h"

#include "CShellErrorText.h"
#include "platform/Tr.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CAppChooserDialog::CAppChooserDialog(const QList<CShellExecute::Application> &apps, QWidget *parent)
    : QDialog(parent)
    , m_search(new QLineEdit(this))
    , m_list(new QListWidget(this))
    , m_remember(new QCheckBox(Tr("この種類のファイルを常にこのプログラムで開く"), this))
{
    setWindowTitle(Tr("プログラムから開く"));
    m_search->setPlaceholderText(Tr("検索"));
    m_search->setClearButtonEnabled(true);
    for (const CShellExecute::Application &app : apps) {
        auto *row = new QListWidgetItem(QIcon::fromTheme(app.iconName), app.name, m_list);
        // The id travels with the row, so two applications with the same name stay distinct.
        row->setData(Qt::UserRole, app.id);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    // No row has been chosen yet; the currentItemChanged handler below enables the button.
    ok->setEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Tr("使用するプログラムを選んでください。"), this));
    layout->addWidget(m_search);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_remember);
    layout->addWidget(buttons);
    resize(420, 480);
    connect(m_search, &QLineEdit::textChanged, this, &CAppChooserDialog::Filter);
    connect(m_list, &QListWidget::currentItemChanged, this,
        [ok](QListWidgetItem *current) { ok->setEnabled(current && !current->isHidden()); });
    connect(m_list, &QListWidget::itemActivated, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CAppChooserDialog::Filter(const QString &text)
{
    QListWidgetItem *firstShown = nullptr;
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem *row = m_list->item(i);
        // Spaces around the text are ignored, so " fire " finds "Firefox"; an empty text matches
        // every row.
        const bool shown = row->text().contains(text.trimmed(), Qt::CaseInsensitive);
        row->setHidden(!shown);
        if (shown && !firstShown)
            firstShown = row;
    }
    // Typing and Enter picks the first match.
    if (!m_list->currentItem() || m_list->currentItem()->isHidden())
        m_list->setCurrentItem(firstShown);
}

QString CAppChooserDialog::ChosenId() const
{
    const QListWidgetItem *row = m_list->currentItem();
    // A row hidden by the filter counts as no choice.
    return row && !row->isHidden() ? row->data(Qt::UserRole).toString() : QString();
}

bool CAppChooserDialog::RememberAsDefault() const
{
    return m_remember->isChecked();
}

bool CAppChooserDialog::OpenWith(const QList<CItemIdList> &items, QWidget *parent, QString *error)
{
    // Guards items.front() below. This return and a cancel leave *error untouched, so the caller
    // passes in an empty string to tell them from a failure.
    if (items.isEmpty())
        return false;
    CAppChooserDialog dialog(CShellExecute::AllApplications(), parent);
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenId().isEmpty())
        return false;
    CShellError why;
    // The default is set before the launch, so a failure here returns with nothing opened. Only
    // the first item decides the type.
    if (dialog.RememberAsDefault()
        && !CShellExecute::SetDefaultFor(items.front(), dialog.ChosenId(), &why)) {
        if (error)
            *error = CShellErrorText::Message(why);
        return false;
    }
    if (!CShellExecute::OpenWith(dialog.ChosenId(), items, &why)) {
        if (error)
            *error = CShellErrorText::Message(why);
        return false;
    }
    return true;
}
