#pragma once

#include <QString>
#include <functional>

class QWidget;

// Connecting and disconnecting network folders from the menu: the address and
// the mount to drop are asked in dialogs, failures shown in message boxes.
class CNetworkMountDialogs
{
public:
    // Asks for an address such as "smb://server/share" or "sftp://host/";
    // on success (or when already mounted) calls done with the address.
    static void Connect(QWidget *owner, std::function<void(const QString &uri)> done);
    // The same for an address given (a command-line argument): checked,
    // mounted with the server's questions in dialogs, failures in a box.
    static void Mount(
        QWidget *owner, const QString &uri, std::function<void(const QString &uri)> done);
    static void Disconnect(QWidget *owner);
};
