#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a server asks while a network folder is mounted, answered by whoever
// mounts it (dialogs in the program, a fake in tests).
class IMountAsker
{
public:
    struct PasswordQuestion
    {
        QString message;
        QString defaultUser;
        QString defaultDomain;
        bool needUser = false;
        bool needDomain = false;
        bool needPassword = false;
        bool anonymousSupported = false;
    };
    struct PasswordAnswer
    {
        bool anonymous = false;
        QString user;
        QString domain;
        // Cleared by the mount once handed to the server.
        QByteArray password;
    };

    virtual ~IMountAsker() = default;
    // False cancels the mount.
    virtual bool AskPassword(const PasswordQuestion &question, PasswordAnswer *answer) = 0;
    // The index of the chosen answer, or -1 to cancel.
    virtual int AskQuestion(const QString &message, const QStringList &choices) = 0;
};
