#pragma once

#include "platform/IMountAsker.h"

#include <QPointer>
#include <QWidget>

// The server's questions of a mount as dialogs over owner.
class CMountDialogAsker : public IMountAsker
{
public:
    explicit CMountDialogAsker(QWidget *owner) : m_owner(owner) { }
    bool AskPassword(const PasswordQuestion &question, PasswordAnswer *answer) override;
    int AskQuestion(const QString &message, const QStringList &choices) override;

private:
    QPointer<QWidget> m_owner;
};
