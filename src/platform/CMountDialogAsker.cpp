/*
 * Asks for credentials, or for one of several choices, in modal dialogs over m_owner that hold the
 * caller until they are closed. AskPassword writes to its answer only after OK; AskQuestion
 * returns an index into the choices, or -1 on cancel.
 */
#include "CMountDialogAsker.h"

#include "platform/Tr.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

bool CMountDialogAsker::AskPassword(const PasswordQuestion &question, PasswordAnswer *answer)
{
    // The dialog lives on the stack and owns its widgets, so both returns free them.
    QDialog dialog(m_owner);
    dialog.setWindowTitle(Tr("ネットワーク ドライブへの接続"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *text = new QLabel(question.message, &dialog);
    // Markup in the message is shown as it stands.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *form = new QFormLayout;
    auto *user = new QLineEdit(question.defaultUser, &dialog);
    auto *domain = new QLineEdit(question.defaultDomain, &dialog);
    auto *password = new QLineEdit(&dialog);
    password->setEchoMode(QLineEdit::Password);
    auto *anonymous = new QCheckBox(Tr("匿名で接続する"), &dialog);
    if (question.needUser)
        form->addRow(Tr("ユーザー名:"), user);
    if (question.needDomain)
        form->addRow(Tr("ドメイン:"), domain);
    if (question.needPassword)
        form->addRow(Tr("パスワード:"), password);
    if (question.anonymousSupported)
        form->addRow(anonymous);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    answer->anonymous = anonymous->isChecked();
    // An anonymous answer leaves the caller's user, domain and password fields as they were.
    if (!answer->anonymous) {
        answer->user = user->text();
        answer->domain = domain->text();
        answer->password = password->text().toUtf8();
    }
    password->clear();
    return true;
}

int CMountDialogAsker::AskQuestion(const QString &message, const QStringList &choices)
{
    bool ok = false;
    // Index 0 is preselected and editing is off, so the user can only pick from the list.
    const QString chosen = QInputDialog::getItem(
        m_owner, Tr("ネットワーク ドライブへの接続"), message, choices, 0, false, &ok);
    return ok ? int(choices.indexOf(chosen)) : -1;
}
